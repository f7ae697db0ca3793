#pragma once
// The headless input system for tests: a keyboard and game controllers whose states the test
// writes, a focus flag in place of the window's, and any set-up call made to fail.

#include <map>
#include <string>
#include <vector>

#include "platform/InputSystem.h"

namespace platform {

class ScriptedInputSystem : public InputSystem {
 public:
  struct Joystick {
    std::string instanceName;
    std::string productName;
    // What a read reports (axes as the test writes them, whatever range was set).
    DIJOYSTATE state;
    bool bAttached = true;
  };

  HRESULT CreateKeyboard(std::unique_ptr<InputDevice>* device) override;
  HRESULT EnumDevices(DWORD deviceClass, const EnumCallback& callback, DWORD flags) override;
  HRESULT CreateDevice(const DIDEVICEINSTANCE& instance, std::unique_ptr<InputDevice>* device) override;

  // The result a call returns instead of DI_OK. Names: "CreateKeyboard", "EnumDevices",
  // "CreateDevice", and "keyboard." or "joystick." before "SetCooperativeLevel", "SetDataFormat",
  // "SetRangeX", "SetRangeY".
  HRESULT resultOf(const std::string& call) const;

  // 256 bytes the keyboard reports (bit 7 down).
  BYTE keys[256] = {};
  std::vector<Joystick> joysticks;
  // Foreground devices are read only while set; clearing it makes the next read fail.
  bool bFocused = true;
  std::map<std::string, HRESULT> failures;
  // Devices alive, and successful Acquire calls over all devices.
  int liveDevices = 0;
  int acquireCount = 0;
};

}  // namespace platform
