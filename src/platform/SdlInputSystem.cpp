/*
 * Implements DirectInput-style keyboard and joystick objects on top of SDL2. A device's state read
 * merges two sources: SDL's current state, and the presses that an event watch has latched since
 * the last read. The system object creates the latches, registers the watch and gives each device
 * a shared pointer to them. A caller sets a device's data format, acquires it, then reads it.
 * Losing the focus ends the acquisition of a foreground device, so the caller must acquire it
 * again.
 */
#include "platform/SdlInputSystem.h"

#include <SDL.h>

#include <bitset>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/KeyScanCodes.h"

namespace platform {

// The mutex guards both members, since the watch can run on a different thread from the one
// reading a device. Buttons are kept per joystick instance ID, the value SDL puts in the event's
// which field.
struct SdlInputSystem::Latches {
  std::mutex mutex;
  std::bitset<SDL_NUM_SCANCODES> keys;
  std::map<SDL_JoystickID, std::bitset<32>> buttons;

  // Called by SDL as each event is queued, on whichever thread queues it.
  static int watch(void* userdata, SDL_Event* event) {
    auto* self = static_cast<Latches*>(userdata);
    if (event->type == SDL_KEYDOWN) {
      const int code = event->key.keysym.scancode;
      // bitset::set throws on an index out of range, and an exception must not travel through
      // SDL's C code.
      if (code < 0 || code >= SDL_NUM_SCANCODES) return 1;
      const std::lock_guard lock(self->mutex);
      self->keys.set(static_cast<std::size_t>(code));
    } else if (event->type == SDL_JOYBUTTONDOWN && event->jbutton.button < 32) {
      const std::lock_guard lock(self->mutex);
      // The first press of a joystick creates its entry here; takeButtons removes it again.
      self->buttons[event->jbutton.which].set(event->jbutton.button);
    }
    // SDL ignores the result of an event watch, so the event reaches the queue either way.
    return 1;
  }
  // Copying and clearing under one lock means a press on another thread lands either in this
  // result or in the next one, never in neither.
  std::bitset<SDL_NUM_SCANCODES> takeKeys() {
    const std::lock_guard lock(mutex);
    std::bitset<SDL_NUM_SCANCODES> taken = keys;
    keys.reset();
    return taken;
  }
  std::bitset<32> takeButtons(SDL_JoystickID joystick) {
    const std::lock_guard lock(mutex);
    auto found = buttons.find(joystick);
    if (found == buttons.end()) return {};
    std::bitset<32> taken = found->second;
    buttons.erase(found);
    return taken;
  }
};

namespace {

using Latches = SdlInputSystem::Latches;

// What both device kinds share: cooperative level, data format and acquisition.
class SdlDevice : public InputDevice {
 public:
  SdlDevice(DataFormat expected, const SdlInputSystem::FocusQuery& hasFocus)
      : expectedFormat(expected), hasFocus(hasFocus) {}

  // Only the foreground choice is stored; exclusive access is checked for contradiction and
  // otherwise has no effect. Flags that name neither foreground nor background count as
  // background.
  HRESULT SetCooperativeLevel(DWORD flags) override {
    if ((flags & DISCL_EXCLUSIVE) && (flags & DISCL_NONEXCLUSIVE)) return DIERR_INVALIDPARAM;
    if ((flags & DISCL_FOREGROUND) && (flags & DISCL_BACKGROUND)) return DIERR_INVALIDPARAM;
    bForeground = (flags & DISCL_FOREGROUND) != 0;
    return DI_OK;
  }
  HRESULT SetDataFormat(DataFormat format) override {
    if (format != expectedFormat) return DIERR_INVALIDPARAM;
    bFormatSet = true;
    return DI_OK;
  }
  // Needs an earlier successful SetDataFormat and, for a foreground device, the focus. Acquiring
  // twice is harmless.
  HRESULT Acquire() override {
    if (!bFormatSet) return DIERR_INVALIDPARAM;
    if (!focused()) return DIERR_OTHERAPPHASPRIO;
    bAcquired = true;
    return DI_OK;
  }
  HRESULT Unacquire() override {
    bAcquired = false;
    return DI_OK;
  }

 protected:
  // The order matters: a background device never asks for the focus, and an empty query is skipped
  // because calling an empty std::function throws.
  bool focused() const { return !bForeground || !hasFocus || hasFocus(); }
  // DI_OK while the device may be read; losing the focus ends the acquisition.
  HRESULT checkAcquired() {
    // After a focus loss the first check returns DIERR_INPUTLOST and later ones DIERR_NOTACQUIRED,
    // until Acquire succeeds.
    if (!bAcquired) return DIERR_NOTACQUIRED;
    if (!focused()) {
      bAcquired = false;
      return DIERR_INPUTLOST;
    }
    return DI_OK;
  }

  DataFormat expectedFormat;
  SdlInputSystem::FocusQuery hasFocus;
  bool bForeground = false;
  bool bFormatSet = false;
  bool bAcquired = false;
};

class SdlKeyboard : public SdlDevice {
 public:
  SdlKeyboard(const SdlInputSystem::FocusQuery& hasFocus, std::shared_ptr<Latches> latches)
      : SdlDevice(c_dfDIKeyboard, hasFocus), latches(std::move(latches)) {}

  HRESULT SetRange(DWORD, LONG, LONG) override { return DIERR_UNSUPPORTED; }
  HRESULT Poll() override { return DI_OK; }
  HRESULT GetDeviceState(DWORD size, void* data) override {
    // The arguments are checked before the latches are taken, so a rejected call loses no presses.
    if (size != 256 || !data) return DIERR_INVALIDPARAM;
    // Presses made while the device could not be read are dropped with it.
    const std::bitset<SDL_NUM_SCANCODES> pressed = latches->takeKeys();
    if (HRESULT result = checkAcquired(); FAILED(result)) return result;
    int numKeys = 0;
    // SDL refreshes this array when events are pumped, which this method doesn't do; the caller's
    // event loop has to.
    const Uint8* current = SDL_GetKeyboardState(&numKeys);
    Uint8 state[SDL_NUM_SCANCODES] = {};
    // A key tapped between two reads is up in current but set in pressed, so it reads 1 now and 0
    // next time. The numKeys test guards against an SDL array shorter than SDL_NUM_SCANCODES.
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code)
      state[code] = (code < numKeys && current[code]) || pressed.test(static_cast<std::size_t>(code)) ? 1 : 0;
    KeyScanCodes::fillKeyState(state, SDL_NUM_SCANCODES, static_cast<std::uint8_t*>(data));
    return DI_OK;
  }

 private:
  std::shared_ptr<Latches> latches;
};

// Owns the SDL_Joystick handle passed to the constructor and closes it on destruction.
class SdlJoystick : public SdlDevice {
 public:
  SdlJoystick(SDL_Joystick* joystick, const SdlInputSystem::FocusQuery& hasFocus, std::shared_ptr<Latches> latches)
      : SdlDevice(c_dfDIJoystick, hasFocus), joystick(joystick), latches(std::move(latches)) {
    for (Range& range : ranges) range = {0, 65535};
  }
  ~SdlJoystick() override { SDL_JoystickClose(joystick); }

  HRESULT SetRange(DWORD axisOffset, LONG minimum, LONG maximum) override {
    // The offset is in bytes, four to an axis: offset 8 selects ranges[2], which GetDeviceState
    // applies to lZ. Offsets of 32 and above are rejected, as is an empty or reversed range.
    if (axisOffset % 4 != 0 || axisOffset / 4 >= numAxes || minimum >= maximum) return DIERR_INVALIDPARAM;
    ranges[axisOffset / 4] = {minimum, maximum};
    return DI_OK;
  }
  HRESULT Poll() override {
    if (HRESULT result = checkAcquired(); FAILED(result)) return result;
    // Refreshes the values GetDeviceState reads; that method does not update SDL itself.
    SDL_JoystickUpdate();
    return DI_OK;
  }
  HRESULT GetDeviceState(DWORD size, void* data) override {
    if (size != sizeof(DIJOYSTATE) || !data) return DIERR_INVALIDPARAM;
    // Taken before the acquisition check, so presses made without the focus do not show up after
    // the device is acquired again.
    const std::bitset<32> pressed = latches->takeButtons(SDL_JoystickInstanceID(joystick));
    if (HRESULT result = checkAcquired(); FAILED(result)) return result;
    // An unplugged controller ends the acquisition with the same result as a lost focus.
    if (!SDL_JoystickGetAttached(joystick)) {
      bAcquired = false;
      return DIERR_INPUTLOST;
    }
    // Filled locally and copied at the end, so the caller's buffer stays untouched on failure.
    DIJOYSTATE state;
    // The order must match the offsets SetRange accepts, because entry i is scaled with ranges[i].
    LONG* axes[numAxes] = {&state.lX,  &state.lY,  &state.lZ,           &state.lRx,
                           &state.lRy, &state.lRz, &state.rglSlider[0], &state.rglSlider[1]};
    const int sdlAxes = SDL_JoystickNumAxes(joystick);
    // An axis the controller lacks counts as at rest: with the default range 0 to 65535 it reads
    // 32768, the centre 32767.5 rounded.
    for (int i = 0; i < static_cast<int>(numAxes); ++i)
      *axes[i] = scaleAxis(i < sdlAxes ? SDL_JoystickGetAxis(joystick, i) : 0, ranges[i]);
    const int hats = SDL_JoystickNumHats(joystick);
    for (int i = 0; i < 4 && i < hats; ++i) state.rgdwPOV[i] = hatToPOV(SDL_JoystickGetHat(joystick, i));
    const int buttons = SDL_JoystickNumButtons(joystick);
    for (int i = 0; i < 32 && i < buttons; ++i)
      state.rgbButtons[i] = SDL_JoystickGetButton(joystick, i) || pressed.test(static_cast<std::size_t>(i)) ? 0x80 : 0;
    std::memcpy(data, &state, sizeof state);
    return DI_OK;
  }

 private:
  static constexpr DWORD numAxes = 8;
  struct Range {
    LONG minimum, maximum;
  };

  // SDL's -32768..32767 onto the range, the rest position on the range's centre.
  static LONG scaleAxis(Sint16 value, const Range& range) {
    // Computed in double because the difference of two extreme LONG limits could overflow. For
    // -1000 to 1000 the centre is 0 and half is 1000, so -32768 gives -1000 and 16384 gives 500.
    const double centre = (static_cast<double>(range.minimum) + range.maximum) / 2.0;
    const double half = (static_cast<double>(range.maximum) - range.minimum) / 2.0;
    // The negative side has one step more, so each side has its own divisor and both ends of the
    // range are reached exactly.
    const double unit = value < 0 ? value / 32768.0 : value / 32767.0;
    return static_cast<LONG>(std::lround(centre + unit * half));
  }
  // Hundredths of a degree clockwise from north; -1 centred.
  static DWORD hatToPOV(Uint8 hat) {
    // Each eighth of a turn adds 4500, so right-down, the third step, is 13500. The centred hat
    // and combinations not listed take the default.
    switch (hat) {
      case SDL_HAT_UP:
        return 0;
      case SDL_HAT_RIGHTUP:
        return 4500;
      case SDL_HAT_RIGHT:
        return 9000;
      case SDL_HAT_RIGHTDOWN:
        return 13500;
      case SDL_HAT_DOWN:
        return 18000;
      case SDL_HAT_LEFTDOWN:
        return 22500;
      case SDL_HAT_LEFT:
        return 27000;
      case SDL_HAT_LEFTUP:
        return 31500;
      default:
        return 0xFFFFFFFFu;
    }
  }

  SDL_Joystick* joystick;
  std::shared_ptr<Latches> latches;
  Range ranges[numAxes];
};

}  // namespace

SdlInputSystem::SdlInputSystem(FocusQuery hasFocus)
    : hasFocus(std::move(hasFocus)), latches(std::make_shared<Latches>()) {
  // Remembered so that the destructor quits the subsystem only if this call started it.
  bJoysticks = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
  // SDL keeps the raw pointer, so the latches must exist before this call and outlast the
  // registration.
  SDL_AddEventWatch(&Latches::watch, latches.get());
}

SdlInputSystem::~SdlInputSystem() {
  // Must name the same function and pointer as the registration. Devices that outlive the system
  // keep the latches alive but receive no new presses.
  SDL_DelEventWatch(&Latches::watch, latches.get());
  if (bJoysticks) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

HRESULT SdlInputSystem::CreateKeyboard(std::unique_ptr<InputDevice>* device) {
  if (!device) return DIERR_INVALIDPARAM;
  *device = std::make_unique<SdlKeyboard>(hasFocus, latches);
  return DI_OK;
}

HRESULT SdlInputSystem::EnumDevices(DWORD deviceClass, const EnumCallback& callback, DWORD) {
  if (deviceClass != DI8DEVCLASS_GAMECTRL || !callback) return DIERR_INVALIDPARAM;
  // Without the joystick subsystem the enumeration succeeds with no devices.
  if (!bJoysticks) return DI_OK;
  SDL_JoystickUpdate();
  const int count = SDL_NumJoysticks();
  for (int index = 0; index < count; ++index) {
    DIDEVICEINSTANCE instance;
    // The instance ID identifies the controller, since its index can change as others are plugged
    // in or removed. CreateDevice looks the index up again from this ID.
    instance.guidInstance = SDL_JoystickGetDeviceInstanceID(index);
    const char* name = SDL_JoystickNameForIndex(index);
    instance.tszInstanceName = name ? name : "Joystick";
    instance.tszProductName = instance.tszInstanceName;
    if (callback(instance) == DIENUM_STOP) break;
  }
  return DI_OK;
}

HRESULT SdlInputSystem::CreateDevice(const DIDEVICEINSTANCE& instance, std::unique_ptr<InputDevice>* device) {
  if (!device) return DIERR_INVALIDPARAM;
  if (!bJoysticks) return DIERR_DEVICENOTREG;
  const int count = SDL_NumJoysticks();
  for (int index = 0; index < count; ++index) {
    if (SDL_JoystickGetDeviceInstanceID(index) != instance.guidInstance) continue;
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    // The controller is present but would not open, unlike DIERR_DEVICENOTREG, which means it was
    // not found.
    if (!joystick) return E_FAIL;
    *device = std::make_unique<SdlJoystick>(joystick, hasFocus, latches);
    return DI_OK;
  }
  return DIERR_DEVICENOTREG;
}

}  // namespace platform
