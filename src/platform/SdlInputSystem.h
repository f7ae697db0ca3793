#pragma once
// The input devices over SDL2: the keyboard from SDL's keyboard state through the scancode table,
// and game controllers as SDL joysticks (virtual ones included). Devices set to DISCL_FOREGROUND
// can be acquired only while the window has the focus and lose their acquisition with it.
// A key or button pressed and released between two reads still reads as down once: the system
// watches SDL's events and latches every press until the device's next read.

#include <functional>
#include <memory>

#include "platform/InputSystem.h"

namespace platform {

class SdlInputSystem : public InputSystem {
 public:
  // Whether the program's window has the focus; null counts as always (headless use).
  using FocusQuery = std::function<bool()>;

  // Starts SDL's joystick subsystem; without it no controller is enumerated.
  explicit SdlInputSystem(FocusQuery hasFocus = {});
  ~SdlInputSystem() override;
  SdlInputSystem(const SdlInputSystem&) = delete;
  SdlInputSystem& operator=(const SdlInputSystem&) = delete;

  HRESULT CreateKeyboard(std::unique_ptr<InputDevice>* device) override;
  HRESULT EnumDevices(DWORD deviceClass, const EnumCallback& callback, DWORD flags) override;
  HRESULT CreateDevice(const DIDEVICEINSTANCE& instance, std::unique_ptr<InputDevice>* device) override;

  // The presses seen since each device's last read (shared with the devices, which may outlive
  // the system).
  struct Latches;

 private:
  FocusQuery hasFocus;
  bool bJoysticks = false;
  std::shared_ptr<Latches> latches;
};

}  // namespace platform
