/*
 * Plays a keyboard and game controllers from memory. Each device keeps a reference to the system
 * that made it, so a read copies what the test last wrote, and changes of focus or attachment
 * reach devices already open. A device is read only between Acquire and the loss of input, after
 * which it has to be acquired again. Devices must be destroyed before the system, whose count
 * their destructors lower.
 */
#include "platform/ScriptedInputSystem.h"

#include <cstring>

namespace platform {

namespace {

class ScriptedDevice : public InputDevice {
 public:
  // joystick < 0 makes the keyboard.
  ScriptedDevice(ScriptedInputSystem& system, int joystick) : system(system), joystick(joystick) {
    ++system.liveDevices;
  }
  ~ScriptedDevice() override { --system.liveDevices; }

  HRESULT SetCooperativeLevel(DWORD flags) override {
    bForeground = (flags & DISCL_FOREGROUND) != 0;
    return system.resultOf(prefix() + "SetCooperativeLevel");
  }
  HRESULT SetDataFormat(DataFormat) override { return system.resultOf(prefix() + "SetDataFormat"); }
  HRESULT SetRange(DWORD axisOffset, LONG, LONG) override {
    if (joystick < 0) return DIERR_UNSUPPORTED;
    // An offset other than DIJOFS_X counts as the Y axis. The limits are dropped, so reads are not
    // scaled to them.
    return system.resultOf(prefix() + (axisOffset == DIJOFS_X ? "SetRangeX" : "SetRangeY"));
  }
  HRESULT Acquire() override {
    // Attachment is not checked here: an unplugged joystick is acquired and counted, and its next
    // read loses it again.
    if (bForeground && !system.bFocused) return DIERR_OTHERAPPHASPRIO;
    bAcquired = true;
    ++system.acquireCount;
    return DI_OK;
  }
  HRESULT Unacquire() override {
    bAcquired = false;
    return DI_OK;
  }
  HRESULT Poll() override { return readable(); }
  HRESULT GetDeviceState(DWORD size, void* data) override {
    if (HRESULT result = readable(); FAILED(result)) return result;
    if (joystick < 0) {
      if (size != 256) return DIERR_INVALIDPARAM;
      std::memcpy(data, system.keys, 256);
      return DI_OK;
    }
    if (size != sizeof(DIJOYSTATE)) return DIERR_INVALIDPARAM;
    std::memcpy(data, &system.joysticks[joystick].state, sizeof(DIJOYSTATE));
    return DI_OK;
  }

 private:
  std::string prefix() const { return joystick < 0 ? "keyboard." : "joystick."; }
  HRESULT readable() {
    if (!bAcquired) return DIERR_NOTACQUIRED;
    // The index is compared with the size before it is used, as the test may have shortened the
    // list since the device was made.
    if ((bForeground && !system.bFocused) || (joystick >= 0 && (joystick >= static_cast<int>(system.joysticks.size()) ||
                                                                !system.joysticks[joystick].bAttached))) {
      // Later reads report DIERR_NOTACQUIRED until Acquire succeeds; getting the focus back is not
      // enough.
      bAcquired = false;
      return DIERR_INPUTLOST;
    }
    return DI_OK;
  }

  ScriptedInputSystem& system;
  int joystick;
  bool bForeground = false;
  bool bAcquired = false;
};

}  // namespace

HRESULT ScriptedInputSystem::resultOf(const std::string& call) const {
  auto found = failures.find(call);
  return found == failures.end() ? DI_OK : found->second;
}

HRESULT ScriptedInputSystem::CreateKeyboard(std::unique_ptr<InputDevice>* device) {
  if (HRESULT result = resultOf("CreateKeyboard"); FAILED(result)) return result;
  *device = std::make_unique<ScriptedDevice>(*this, -1);
  return DI_OK;
}

HRESULT ScriptedInputSystem::EnumDevices(DWORD, const EnumCallback& callback, DWORD) {
  if (HRESULT result = resultOf("EnumDevices"); FAILED(result)) return result;
  for (std::size_t i = 0; i < joysticks.size(); ++i) {
    if (!joysticks[i].bAttached) continue;
    DIDEVICEINSTANCE instance;
    // The position in the full list is the identity CreateDevice looks up, so skipped joysticks
    // keep theirs: with 0 unplugged, the first one reported is 1.
    instance.guidInstance = static_cast<std::int32_t>(i);
    instance.tszInstanceName = joysticks[i].instanceName;
    instance.tszProductName = joysticks[i].productName;
    if (callback(instance) == DIENUM_STOP) break;
  }
  return DI_OK;
}

HRESULT ScriptedInputSystem::CreateDevice(const DIDEVICEINSTANCE& instance, std::unique_ptr<InputDevice>* device) {
  if (HRESULT result = resultOf("CreateDevice"); FAILED(result)) return result;
  if (instance.guidInstance < 0 || instance.guidInstance >= static_cast<std::int32_t>(joysticks.size()))
    return DIERR_DEVICENOTREG;
  *device = std::make_unique<ScriptedDevice>(*this, instance.guidInstance);
  return DI_OK;
}

}  // namespace platform
