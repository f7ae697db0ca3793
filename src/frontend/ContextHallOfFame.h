#pragma once
// The local high-score table: the game configuration's ten entries, one row each with the
// player's name, the wave reached and the score, over the front end's starfield. The entry the
// last game added pulses in green. The entries are read on every frame, so a reset made on the
// score-options screen shows as soon as this screen is on top again. OK leaves; "More options..."
// opens the score-options screen.

#include <cstdint>

#include "core/UColor.h"
#include "core/UString.h"
#include "frontend/ContextMenu.h"

class MenuItemButton;

class ContextHallOfFame : public ContextMenu {
 public:
  // The pulse of the newest entry runs between these.
  static constexpr UColor PULSE_FROM{0xff80ff00u};
  static constexpr UColor PULSE_TO{0xffc0ff80u};
  // The wave number of a game that was won.
  static constexpr std::int32_t WAVE_WON = 121;

  // What one row shows.
  struct Row {
    UString name;
    UString wave;
    UString score;
    UColor colour;
  };

  ContextHallOfFame();
  ~ContextHallOfFame() override;

  // --- ContextMenu operations replaced ---
  // The menu, the pulse at the screen's clock, and the options button's click.
  void tickContents(double time, double dt) override;
  // The menu, then the ten rows.
  void renderContents() override;

  // Row i (0 the best) as the table shows it now.
  Row getRow(std::int32_t i) const;

  // --- fields, in their documented order ---
  UColor highlightColour{0xffffffffu};
  MenuItemButton* optionsButton;  // a child
};
