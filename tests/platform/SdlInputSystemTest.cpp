/*
 * Moves a virtual SDL joystick and reads it back through DirectInput-style calls, so that axis
 * scaling, hats, buttons, focus and unplugging can be checked without hardware. The fixture
 * attaches the joystick and keeps its own SDL handle for moving it, while openFirst reaches the
 * same joystick through the system under test. A device is then given its data format, acquired
 * and read, and the tests compare the result codes as well as the values.
 */
#include "platform/SdlInputSystem.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

// SDL's virtual joystick attached for the test's lifetime; the test is skipped when SDL's
// joystick subsystem cannot start.
class VirtualJoystickTest : public testing::Test {
 protected:
  void SetUp() override {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) GTEST_SKIP() << SDL_GetError();
    bStarted = true;
    deviceIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 40, 2);
    ASSERT_GE(deviceIndex, 0) << SDL_GetError();
    joystick = SDL_JoystickOpen(deviceIndex);  // the handle through which the test moves it
    ASSERT_NE(joystick, nullptr);
  }
  // GoogleTest calls this after a skipped or failed SetUp as well, so a step is undone only if its
  // field says it happened. The subsystem goes last because the other two calls need it.
  void TearDown() override {
    if (joystick) SDL_JoystickClose(joystick);
    if (deviceIndex >= 0) SDL_JoystickDetachVirtual(deviceIndex);
    if (bStarted) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }

  // Expects the virtual joystick to be the only attached game controller. The result is null if
  // none was found, so callers assert on it before use.
  std::unique_ptr<InputDevice> openFirst(SdlInputSystem& system) {
    std::vector<DIDEVICEINSTANCE> found;
    EXPECT_EQ(system.EnumDevices(
                  DI8DEVCLASS_GAMECTRL,
                  [&](const DIDEVICEINSTANCE& instance) {
                    found.push_back(instance);
                    return DIENUM_CONTINUE;
                  },
                  DIEDFL_ATTACHEDONLY),
              DI_OK);
    EXPECT_EQ(found.size(), 1u);
    std::unique_ptr<InputDevice> device;
    if (found.empty()) return device;
    EXPECT_EQ(system.CreateDevice(found[0], &device), DI_OK);
    return device;
  }

  bool bStarted = false;
  int deviceIndex = -1;
  SDL_Joystick* joystick = nullptr;
};

}  // namespace

TEST_F(VirtualJoystickTest, ReportsAxesHatsAndButtonsInTheJoystickLayout) {
  SdlInputSystem system;
  std::unique_ptr<InputDevice> device = openFirst(system);
  ASSERT_NE(device, nullptr);
  ASSERT_EQ(device->SetCooperativeLevel(DISCL_FOREGROUND | DISCL_NONEXCLUSIVE), DI_OK);
  ASSERT_EQ(device->SetDataFormat(c_dfDIJoystick), DI_OK);
  ASSERT_EQ(device->SetRange(DIJOFS_X, -1000, 1000), DI_OK);
  ASSERT_EQ(device->SetRange(DIJOFS_Y, -1000, 1000), DI_OK);

  DIJOYSTATE state;
  EXPECT_EQ(device->GetDeviceState(sizeof state, &state), DIERR_NOTACQUIRED);
  ASSERT_EQ(device->Acquire(), DI_OK);

  SDL_JoystickSetVirtualAxis(joystick, 0, 32767);
  SDL_JoystickSetVirtualAxis(joystick, 1, -32768);
  SDL_JoystickSetVirtualAxis(joystick, 2, 0);
  SDL_JoystickSetVirtualHat(joystick, 1, SDL_HAT_RIGHTDOWN);
  SDL_JoystickSetVirtualButton(joystick, 0, 1);
  SDL_JoystickSetVirtualButton(joystick, 31, 1);
  SDL_JoystickSetVirtualButton(joystick, 35, 1);  // beyond the 32 the layout holds
  ASSERT_EQ(device->Poll(), DI_OK);
  ASSERT_EQ(device->GetDeviceState(sizeof state, &state), DI_OK);
  // The raw span -32768..32767 maps onto the range set above, so full deflection lands exactly on
  // 1000 and -1000.
  EXPECT_EQ(state.lX, 1000);
  EXPECT_EQ(state.lY, -1000);
  EXPECT_EQ(state.lZ, 32768);  // the default range 0..65535, at rest in its centre
  // A centred hat reads as all bits set. Right and down together is 135 degrees, given in
  // hundredths as 13500.
  EXPECT_EQ(state.rgdwPOV[0], 0xFFFFFFFFu);
  EXPECT_EQ(state.rgdwPOV[1], 13500u);
  EXPECT_EQ(state.rgbButtons[0], 0x80);
  EXPECT_EQ(state.rgbButtons[1], 0);
  EXPECT_EQ(state.rgbButtons[31], 0x80);

  SDL_JoystickSetVirtualAxis(joystick, 0, 3277);
  ASSERT_EQ(device->Poll(), DI_OK);
  ASSERT_EQ(device->GetDeviceState(sizeof state, &state), DI_OK);
  // 3277 is a tenth of 32767, hence a tenth of the way from the centre to 1000.
  EXPECT_EQ(state.lX, 100);
}

TEST_F(VirtualJoystickTest, ForegroundDevicesFollowTheWindowFocus) {
  bool focused = false;
  SdlInputSystem system([&] { return focused; });
  std::unique_ptr<InputDevice> device = openFirst(system);
  ASSERT_NE(device, nullptr);
  device->SetCooperativeLevel(DISCL_FOREGROUND | DISCL_NONEXCLUSIVE);
  device->SetDataFormat(c_dfDIJoystick);
  EXPECT_EQ(device->Acquire(), DIERR_OTHERAPPHASPRIO);
  focused = true;
  EXPECT_EQ(device->Acquire(), DI_OK);
  DIJOYSTATE state;
  EXPECT_EQ(device->GetDeviceState(sizeof state, &state), DI_OK);
  focused = false;
  EXPECT_EQ(device->GetDeviceState(sizeof state, &state), DIERR_INPUTLOST);
  focused = true;
  // Losing the focus dropped the acquisition, so its return alone is not enough: Acquire must be
  // called again.
  EXPECT_EQ(device->GetDeviceState(sizeof state, &state), DIERR_NOTACQUIRED);
  // The wrong size is reported although the device is also not acquired, so the size check comes
  // first.
  EXPECT_EQ(device->GetDeviceState(12, &state), DIERR_INVALIDPARAM);
}

TEST_F(VirtualJoystickTest, ADetachedJoystickIsLost) {
  SdlInputSystem system;
  std::unique_ptr<InputDevice> device = openFirst(system);
  ASSERT_NE(device, nullptr);
  device->SetDataFormat(c_dfDIJoystick);
  ASSERT_EQ(device->Acquire(), DI_OK);
  SDL_JoystickClose(joystick);
  // Cleared, like deviceIndex below, so that TearDown does not close or detach a second time.
  joystick = nullptr;
  SDL_JoystickDetachVirtual(deviceIndex);
  deviceIndex = -1;
  SDL_JoystickUpdate();
  DIJOYSTATE state;
  EXPECT_EQ(device->GetDeviceState(sizeof state, &state), DIERR_INPUTLOST);
}
