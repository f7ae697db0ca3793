#pragma once
// The video options: the display size from the graphics device's modes, the frame-rate cap, full
// screen, letterbox (only changeable in full screen), v-sync, the bilinear filter and the
// frame-rate readout. Leaving it for good hands the configuration to the engine with the chosen
// mode's size; the device resets itself only when the size, full screen, letterbox or v-sync
// changed. Being covered by another screen applies nothing.

#include <cstdint>
#include <vector>

#include "core/UString.h"
#include "frontend/OptionsPage.h"

class MenuItemCheckbox;

class ContextAdvancedOptions : public OptionsPage {
 public:
  // Names the device's modes and preselects the last one of the current size (the first mode
  // when none has it), then builds the rows.
  ContextAdvancedOptions();

  // On the final leave, applies the configuration at the chosen mode's size; with no modes at
  // all, at the current size.
  void onDeactivate(bool bFinal) override;
  // The menu's tick, then letterbox is disabled exactly while full screen is off.
  void tickContents(double time, double dt) override;

  // --- fields, in their documented order ---
  std::vector<UString> videoModeNames;  // one per mode of the device, in its order
  std::int32_t selectedMode = 0;        // index into videoModeNames
  MenuItemCheckbox* fullScreen;         // a child
  MenuItemCheckbox* letterbox;          // a child
};
