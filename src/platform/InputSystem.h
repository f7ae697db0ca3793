#pragma once
// The input devices as the engine drives them, in DirectInput 8's shape: a system that creates the
// keyboard and enumerates and creates game controllers, and devices that take a cooperative level
// and a data format, are acquired, polled and read. SdlInputSystem is the real one over SDL2;
// ScriptedInputSystem is its headless twin for tests.

#include <functional>
#include <memory>

#include "platform/InputTypes.h"

namespace platform {

class InputDevice {
 public:
  virtual ~InputDevice() = default;

  virtual HRESULT SetCooperativeLevel(DWORD flags) = 0;
  virtual HRESULT SetDataFormat(DataFormat format) = 0;
  // DIPROP_RANGE of the axis at this offset of DIJOYSTATE (DIJOFS_X, DIJOFS_Y, ...).
  virtual HRESULT SetRange(DWORD axisOffset, LONG minimum, LONG maximum) = 0;
  virtual HRESULT Acquire() = 0;
  virtual HRESULT Unacquire() = 0;
  virtual HRESULT Poll() = 0;
  // 256 key bytes for the keyboard, one DIJOYSTATE for a joystick; DIERR_NOTACQUIRED or
  // DIERR_INPUTLOST until the device is acquired (again).
  virtual HRESULT GetDeviceState(DWORD size, void* data) = 0;
};

class InputSystem {
 public:
  // Asked once per attached controller; returns DIENUM_CONTINUE or DIENUM_STOP.
  using EnumCallback = std::function<bool(const DIDEVICEINSTANCE& instance)>;

  virtual ~InputSystem() = default;

  virtual HRESULT CreateKeyboard(std::unique_ptr<InputDevice>* device) = 0;
  // Attached game controllers in the system's order.
  virtual HRESULT EnumDevices(DWORD deviceClass, const EnumCallback& callback, DWORD flags) = 0;
  virtual HRESULT CreateDevice(const DIDEVICEINSTANCE& instance, std::unique_ptr<InputDevice>* device) = 0;
};

}  // namespace platform
