/*
 * Drives XafInput turn by turn against a scripted input system and checks how raw keys, sticks,
 * mouse and touch become key codes, contacts and a pointer. Settings and scripted devices go in
 * before makeInput(), because the constructor reads the configuration and enumerates the
 * joysticks; after that a test alters the device state or calls an on...() handler, and turn()
 * runs the poll that picks it up. The first read of a device fails and merely acquires it, so
 * tests that read devices spend one turn before they expect a value. Pressed and released are
 * differences between two successive turns, hence the exact number of turn() calls matters in
 * nearly every check. The last group swaps in the SDL system with virtual joysticks, which must be
 * torn down after the input object.
 */
#include "runtime/XafInput.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include <SDL.h>

#include "InputTestSupport.h"
#include "core/ErrorManager.h"
#include "platform/SdlInputSystem.h"
#include "runtime/TouchContact.h"
#include "support/LogCapture.h"

using namespace platform;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

namespace {

// The two names differ so that the log checks can tell them apart: pad "A" is enumerated as "A (A
// product)" but taken into use as 'A'.
platform::ScriptedInputSystem::Joystick pad(const std::string& name) {
  platform::ScriptedInputSystem::Joystick joystick;
  joystick.instanceName = name;
  joystick.productName = name + " product";
  return joystick;
}

// First key code of a joystick slot. Offsets 0 to 3 are up, down, left and right, and buttons
// start at 16, so button 31 of slot 1 is slotBase(1) + 47.
constexpr int slotBase(int slot) { return XafInput::JOYSTICK_CODES + XafInput::CODES_PER_JOYSTICK * slot; }

// Counts the input-mode notifications it hears.
class ModeListener : public XafBase {
 public:
  // Nothing hands the listener to XafInput: deriving from XafBase is enough to be found, since
  // setInputMode() notifies the registered objects.
  void onInputModeChange() override { ++heard; }
  int heard = 0;
};

}  // namespace

// ---- Construction and configuration ----------------------------------------------------------------

TEST_F(InputTest, StartsWithDefaultsWrittenToTheConfigurationAndNoJoysticks) {
  LogCapture log;
  XafInput& in = makeInput();

  // The configuration starts without these keys; reading a setting also stores its default, with
  // doubles written to eight decimals.
  EXPECT_EQ(configuration.getString(u"XafInput", u"bTrackKeyboard"), u"Yes");
  EXPECT_EQ(configuration.getString(u"XafInput", u"bTrackJoystick"), u"Yes");
  EXPECT_EQ(configuration.getString(u"XafInput", u"joystickDeadZone"), u"0.20000000");
  EXPECT_EQ(configuration.getString(u"XafInput", u"repeatRate"), u"0.10000000");
  EXPECT_EQ(configuration.getString(u"XafInput", u"repeatDelay"), u"0.25000000");
  EXPECT_EQ(log.texts(), (std::vector<std::string>{
                             "XafInput::XafInput(): Starting...", "XafInput::XafInput(): Grabbing keyboard.",
                             "XafInput::XafInput(): Did not find any joysticks.", "XafInput::XafInput(): Started."}));
  EXPECT_EQ(in.inputMode, 0);
  EXPECT_EQ(in.inputNames.size(), 456u);
  EXPECT_TRUE(in.inputNames[1].empty());
  // -1 marks a button that has not gone down yet, which frame number 0 could not do.
  EXPECT_EQ(in.mouseButtonDownFrame[3], -1);

  // Several turns with a key held let the keyboard be acquired and read, and then show that key
  // codes from 256 up to 447 stay up when no joystick is there to write them.
  devices().keys[DIK_A] = 0x80;
  for (int i = 0; i < 3; ++i) turn();
  EXPECT_TRUE(in.isKeyDown(DIK_A));
  for (int code = 256; code < 448; ++code) EXPECT_FALSE(in.isKeyDown(code)) << code;
}

TEST_F(InputTest, SettingsFromTheConfigurationTurnDevicesOff) {
  // Has to precede makeInput(): the constructor decides from these values whether to create the
  // devices at all.
  configuration.setBool(u"XafInput", u"bTrackKeyboard", false);
  configuration.setBool(u"XafInput", u"bTrackJoystick", false);
  configuration.setDouble(u"XafInput", u"joystickDeadZone", 0.5);
  host.scripted.joysticks = {pad("Pad")};
  LogCapture log;
  XafInput& in = makeInput();

  EXPECT_FALSE(in.bTrackKeyboard);
  EXPECT_DOUBLE_EQ(in.joystickDeadZone, 0.5);
  // The scripted pad is present yet not enumerated, so neither a device nor the "Did not find any
  // joysticks" line appears.
  EXPECT_EQ(in.numJoysticks, 0);
  EXPECT_EQ(devices().liveDevices, 0);
  EXPECT_THAT(log.texts(), Not(Contains("XafInput::XafInput(): Grabbing keyboard.")));
  EXPECT_THAT(log.texts(), Not(Contains("XafInput::XafInput(): Did not find any joysticks.")));
  devices().keys[DIK_A] = 0x80;
  turn();
  turn();
  EXPECT_FALSE(in.isKeyDown(DIK_A));
}

TEST_F(InputTest, FillsJoystickSlotsInOrderAndSkipsFailuresAndExtras) {
  host.scripted.joysticks = {pad("A"), pad("B"), pad("C"), pad("D"), pad("E")};
  LogCapture log;
  XafInput& in = makeInput();
  // Four slots exist, numbered 0 to 3. The fifth pad, E, is turned away with a log line and is not
  // treated as an error.
  EXPECT_EQ(in.numJoysticks, 4);
  EXPECT_EQ(devices().liveDevices, 5);  // keyboard and four joysticks
  EXPECT_THAT(log.texts(), Contains("XafInput::enumerateCallback(): Enumerating joystick: A (A product)"));
  EXPECT_THAT(log.texts(), Contains("XafInput::enumerateCallback(): Using 'D' as joystick 3."));
  EXPECT_THAT(log.texts(), Contains("XafInput::enumerateCallback(): Too many joysticks."));
}

TEST_F(InputTest, AJoystickWithoutRangesIsRemovedAndTheNextTakesItsSlot) {
  host.scripted.joysticks = {pad("A"), pad("B")};
  // The failure is keyed by call and not by device, so it hits both pads. A is removed,
  // numJoysticks stays 0, B is tried in the same slot and removed too, which gives two removal
  // messages.
  host.scripted.failures["joystick.SetRangeX"] = E_FAIL;
  LogCapture log;
  XafInput& in = makeInput();
  EXPECT_EQ(in.numJoysticks, 0);
  std::vector<std::string> texts = log.texts();
  // The Y range is still tried after X failed.
  EXPECT_THAT(texts, Contains("XafInput::enumerateCallback(): Error: Can't set range X."));
  EXPECT_THAT(texts, Contains("XafInput::enumerateCallback(): Error: Can't set range Y.").Times(0));
  EXPECT_THAT(texts,
              Contains("XafInput::enumerateCallback(): Joystick initialization failed. Removing joystick...").Times(2));
  // The one device left is the keyboard: a removed joystick must give its device back.
  EXPECT_EQ(devices().liveDevices, 1);
}

TEST_F(InputTest, RangeFailureOfOneAxisOnlyDropsThatJoystick) {
  host.scripted.joysticks = {pad("A")};
  // A failed range drops the joystick and start-up goes on, unlike the cooperative level and data
  // format calls, whose failure ends the program.
  host.scripted.failures["joystick.SetRangeY"] = E_FAIL;
  LogCapture log;
  XafInput& in = makeInput();
  EXPECT_EQ(in.numJoysticks, 0);
  EXPECT_THAT(log.texts(), Contains("XafInput::enumerateCallback(): Error: Can't set range Y."));
  EXPECT_THAT(log.texts(), Contains("XafInput::XafInput(): Did not find any joysticks."));
}

TEST_F(InputTest, FailingSetUpCallsAreFatalWithTheirStatements) {
  // One row for each call that must succeed: the scripted call to fail, the statement text the
  // error has to quote, and the function it has to name. The text is compared literally, so
  // rewording a checked statement in XafInput means changing its row as well.
  struct Case {
    const char* call;
    const char16_t* statement;
    const char16_t* function;
  };
  const Case cases[] = {
      {"CreateKeyboard", u"dxInput->CreateDevice(GUID_SysKeyboard, &keyboardDevice, NULL)", u"XafInput::XafInput"},
      {"keyboard.SetCooperativeLevel",
       u"keyboardDevice->SetCooperativeLevel(xaf->hWindowHandle, DISCL_FOREGROUND | DISCL_NONEXCLUSIVE)",
       u"XafInput::XafInput"},
      {"keyboard.SetDataFormat", u"keyboardDevice->SetDataFormat(&c_dfDIKeyboard)", u"XafInput::XafInput"},
      {"EnumDevices", u"dxInput->EnumDevices(DI8DEVCLASS_GAMECTRL, enumerateCallbackHelper, this, DIEDFL_ATTACHEDONLY)",
       u"XafInput::XafInput"},
      {"CreateDevice", u"dxInput->CreateDevice(devInstance->guidInstance, &(joystickDevice[numJoysticks]), NULL)",
       u"XafInput::enumerateCallback"},
      {"joystick.SetCooperativeLevel",
       u"joystickDevice[numJoysticks]->SetCooperativeLevel(xaf->hWindowHandle, DISCL_FOREGROUND | DISCL_NONEXCLUSIVE)",
       u"XafInput::enumerateCallback"},
      {"joystick.SetDataFormat", u"joystickDevice[numJoysticks]->SetDataFormat(&c_dfDIJoystick)",
       u"XafInput::enumerateCallback"},
  };
  for (const Case& c : cases) {
    // A fresh host per row keeps one failure from leaking into the next. It needs a pad, or the
    // joystick rows would never reach the call that is to fail.
    FakeInputHost failing;
    failing.scripted.joysticks = {pad("A")};
    failing.scripted.failures[c.call] = DIERR_NOTINITIALIZED;
    try {
      XafInput in(failing, configuration);
      // Reached only when the constructor returns normally, that is, when the error was not
      // raised.
      ADD_FAILURE() << c.call << " did not end the program";
    } catch (const FatalError& error) {
      // The text from "File:" on is cut off before comparing, so the check does not depend on
      // where the statement stands in its source file.
      EXPECT_EQ(error.text.substr(0, error.text.find(u"\n File:")),
                u"Error: DIERR_NOTINITIALIZED (0x80070015)\n Statement: " + UString(c.statement) + u"\n Function: " +
                    c.function + u"()")
          << c.call;
    }
  }

  // Here the input system itself cannot be created, which fails before there is a device to
  // script; hence a result on the host and not an entry in failures.
  FakeInputHost noSystem;
  noSystem.createResult = E_FAIL;
  try {
    XafInput in(noSystem, configuration);
    ADD_FAILURE();
  } catch (const FatalError& error) {
    EXPECT_THAT(
        toUtf8(error.text),
        HasSubstr("Error: E_FAIL (0x80004005)\n Statement: DirectInput8Create(xaf->hAppInstance, "
                  "DIRECTINPUT_VERSION, IID_IDirectInput8, (LPVOID*)&dxInput, NULL)\n Function: XafInput::XafInput()"));
  }
}

TEST_F(InputTest, DestructionReleasesEveryDevice) {
  host.scripted.joysticks = {pad("A"), pad("B")};
  makeInput();
  turn();
  input->onMouseButtonDown(10, 10, 0);
  EXPECT_EQ(devices().liveDevices, 3);
  // Destroying the input object must also take down the objects it owns, so that the registry ends
  // up empty.
  input.reset();
  EXPECT_EQ(objects.count(), 0);
}

// ---- Keyboard ----------------------------------------------------------------------------------------

TEST_F(InputTest, AFailedReadAcquiresAndKeepsTheLastKeys) {
  XafInput& in = makeInput();
  devices().keys[DIK_SPACE] = 0x80;
  turn();  // not acquired yet: the read fails and acquires
  EXPECT_FALSE(in.isKeyDown(DIK_SPACE));
  EXPECT_EQ(devices().acquireCount, 1);
  turn();
  EXPECT_TRUE(in.wasKeyPressed(DIK_SPACE));

  // Without focus the read fails and the previous key table is kept. Space therefore still counts
  // as down although the device says it is up, and it gives no new press because the state did not
  // change between the turns.
  devices().bFocused = false;  // the window loses the focus
  devices().keys[DIK_SPACE] = 0;
  turn();
  EXPECT_TRUE(in.isKeyDown(DIK_SPACE));
  EXPECT_FALSE(in.wasKeyPressed(DIK_SPACE));
  devices().bFocused = true;
  // The release shows up one turn late: this turn's read fails and acquires, and the next one
  // reads the key as up.
  turn();  // acquires again
  turn();
  EXPECT_TRUE(in.wasKeyReleased(DIK_SPACE));
  EXPECT_FALSE(in.isKeyDown(DIK_SPACE));
}

TEST_F(InputTest, ModifierStateCombinesShiftControlAndAlt) {
  // The state is a number per combination and not a bit mask: shift is 1, control 2 and alt 3,
  // while control with alt is 4, control with shift 5, shift with alt 6 and all three 7. Left and
  // right keys count the same, so testing single bits of modifierState would give wrong answers.
  struct Case {
    std::vector<std::uint8_t> keys;
    int expected;
  };
  const Case cases[] = {
      {{}, 0},
      {{DIK_LSHIFT}, 1},
      {{DIK_RCONTROL}, 2},
      {{DIK_LMENU}, 3},
      {{DIK_LCONTROL, DIK_RMENU}, 4},
      {{DIK_RCONTROL, DIK_RSHIFT}, 5},
      {{DIK_LSHIFT, DIK_LMENU}, 6},
      {{DIK_LCONTROL, DIK_LMENU, DIK_RSHIFT}, 7},
  };
  XafInput& in = makeInput();
  turn();
  for (const Case& c : cases) {
    // Clears the keys of the previous row, which would otherwise add their modifiers to this one.
    std::fill(std::begin(devices().keys), std::end(devices().keys), 0);
    for (std::uint8_t key : c.keys) devices().keys[key] = 0x80;
    turn();
    EXPECT_EQ(in.modifierState, c.expected);
  }
}

TEST_F(InputTest, KeyRepeatFollowsDelayThenRate) {
  XafInput& in = makeInput();
  turn();
  devices().keys[DIK_DOWN] = 0x80;
  turn();
  EXPECT_EQ(in.getKeyPressed(), DIK_DOWN);
  // Asking must not use the press up: several callers may ask in one turn and need the same
  // answer.
  EXPECT_EQ(in.getKeyPressed(), DIK_DOWN);  // the same answer within the turn

  std::vector<int> repeats;  // turns after the press at which the key repeats
  for (int t = 1; t <= 60; ++t) {
    turn();
    if (in.getKeyPressed() == DIK_DOWN) repeats.push_back(t);
  }
  ASSERT_GE(repeats.size(), 3u);
  // The first repeat after 0.25 s, then one about every 0.1 s (the timer reloads the turn after it ran out).
  EXPECT_NEAR(repeats[0], 15, 1);
  // The spacing is 7 turns and not 6: at about 60 turns a second 0.1 s takes 6 turns, and
  // reloading the timer costs one more. The first repeat comes after 0.25 s, about 15 turns.
  for (std::size_t i = 1; i < repeats.size(); ++i) EXPECT_NEAR(repeats[i] - repeats[i - 1], 7, 1);

  devices().keys[DIK_DOWN] = 0;
  turn();
  turn();
  EXPECT_EQ(in.getKeyPressed(), 0);
}

TEST_F(InputTest, AFreshPressWinsOverTheRepeatingKeyAndCodesOutOfRangeReadUp) {
  XafInput& in = makeInput();
  turn();
  devices().keys[DIK_A] = 0x80;
  turn();
  EXPECT_EQ(in.getKeyPressed(), DIK_A);
  // A stays held and could repeat, but a key that went down in this turn takes precedence.
  devices().keys[DIK_B] = 0x80;
  turn();
  EXPECT_EQ(in.getKeyPressed(), DIK_B);
  // The code table has 456 entries, so 455 is the last valid code. Codes below 0 or from 456 on
  // read as up and do not index outside the table.
  EXPECT_FALSE(in.isKeyDown(-1));
  EXPECT_FALSE(in.isKeyDown(456));
  EXPECT_FALSE(in.wasKeyPressed(1000));
}

TEST_F(InputTest, TheFirstPressedCodeIsTheLowestThatWentDownThisTurn) {
  XafInput& in = makeInput();
  struct Case {
    std::vector<int> held;     // down in both turns: not pressed now
    std::vector<int> pressed;  // down only now
    int expected;
  };
  const Case cases[] = {
      {{}, {}, 0},           {{}, {0}, 0},  // code 0 names no key
      {{}, {0, 9}, 9},       {{1}, {}, 0}, {{1}, {2}, 2}, {{}, {7, 8}, 7}, {{8}, {63, 64}, 63}, {{1, 2, 3}, {455}, 455},
      {{}, {300, 197}, 197},
  };
  for (const Case& c : cases) {
    // The tables are written directly and no turn() follows, as a poll would shift the current
    // states into the previous ones and overwrite the set-up.
    in.keyState.fill(0);
    in.previousKeyState.fill(0);
    for (int code : c.held) in.keyState[code] = in.previousKeyState[code] = 0x80;
    // 0x81 has a low bit set besides the high one; the extra bit must not keep the code from
    // counting as down.
    for (int code : c.pressed) in.keyState[code] = 0x81;
    in.previousKeyState[454] = 0x7f;  // only the high bit means down
    EXPECT_EQ(in.firstPressedCode(), c.expected) << c.expected;
  }
}

// ---- Joysticks ---------------------------------------------------------------------------------------

TEST_F(InputTest, JoystickAxesHatsAndButtonsBecomeCodes) {
  host.scripted.joysticks = {pad("A"), pad("B")};
  XafInput& in = makeInput();
  ASSERT_EQ(in.numJoysticks, 2);

  // Raw axes run from -1000 to 1000, and raw y grows downwards while the result grows upwards.
  // What lies beyond the dead zone is stretched to the full range: 600 gives (0.6 - 0.2) / (1 -
  // 0.2) = 0.5, and 100 lies inside the zone and gives 0. Hats are angles in hundredths of a
  // degree, clockwise from up, with 0xFFFFFFFF for centred. Both hats add up: 27000 (left) with
  // 18000 (down) gives (-1, -1).
  struct Case {
    platform::LONG x, y;
    platform::DWORD pov0, pov1;
    float axisX, axisY;  // after the dead zone of 0.2
    float povX, povY;
  };
  const Case cases[] = {
      {100, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0.0f, 0.0f, 0.0f, 0.0f},
      {600, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0.5f, 0.0f, 0.0f, 0.0f},
      {-1000, 600, 0xFFFFFFFFu, 0xFFFFFFFFu, -1.0f, -0.5f, 0.0f, 0.0f},
      {0, 0, 4500, 0xFFFFFFFFu, 0.0f, 0.0f, 1.0f, 1.0f},
      {0, 0, 0, 36000, 0.0f, 0.0f, 0.0f, 1.0f},
      {0, 0, 27000, 18000, 0.0f, 0.0f, -1.0f, -1.0f},
  };
  for (const Case& c : cases) {
    devices().joysticks[1].state.lX = c.x;
    devices().joysticks[1].state.lY = c.y;
    devices().joysticks[1].state.rgdwPOV[0] = c.pov0;
    devices().joysticks[1].state.rgdwPOV[1] = c.pov1;
    turn();
    turn();
    const Vector3f axes = in.getJoystickAxes(1);
    const Vector3f pov = in.getJoystickPOV(1);
    EXPECT_NEAR(axes.x, c.axisX, 1e-6f) << c.x;
    EXPECT_NEAR(axes.y, c.axisY, 1e-6f) << c.y;
    EXPECT_EQ(pov.x, c.povX) << c.pov0;
    EXPECT_EQ(pov.y, c.povY) << c.pov0;
    // The direction codes come from stick and hat together, clamped to one unit and compared
    // strictly with 0.5. The expected values are worked out from the axes just read, so rounding
    // in the dead zone formula cannot make the two sides disagree.
    const float sumX = std::clamp(axes.x + pov.x, -1.0f, 1.0f), sumY = std::clamp(axes.y + pov.y, -1.0f, 1.0f);
    EXPECT_EQ(in.isKeyDown(slotBase(1) + 0), sumY > 0.5f);
    EXPECT_EQ(in.isKeyDown(slotBase(1) + 1), sumY < -0.5f);
    EXPECT_EQ(in.isKeyDown(slotBase(1) + 2), sumX < -0.5f);
    EXPECT_EQ(in.isKeyDown(slotBase(1) + 3), sumX > 0.5f);
  }
  EXPECT_TRUE(in.isKeyDown(slotBase(1) + 2));  // left, from the last case

  devices().joysticks[1].state.rgbButtons[31] = 0x80;
  turn();
  EXPECT_TRUE(in.wasKeyPressed(slotBase(1) + 16 + 31));
  // The same button in slot 0 stays up: slots must not write into each other's range of codes.
  EXPECT_FALSE(in.isKeyDown(slotBase(0) + 16 + 31));
  EXPECT_EQ(in.getJoystickAxes(2), Vector3f());  // slot not in use
  EXPECT_EQ(in.getJoystickPOV(-1), Vector3f());

  // With a dead zone of 1 the remaining range, 1 - 1, is zero. The axis has to read 0 here and not
  // the result of a division by zero.
  in.joystickDeadZone = 1.0;
  EXPECT_EQ(in.getJoystickAxes(1).x, 0.0f);
}

TEST_F(InputTest, AnUnpluggedJoystickKeepsItsCodes) {
  host.scripted.joysticks = {pad("A")};
  XafInput& in = makeInput();
  devices().joysticks[0].state.rgbButtons[0] = 0x80;
  turn();
  turn();
  ASSERT_TRUE(in.isKeyDown(slotBase(0) + 16));
  // The button is let go only after the pad is detached, so the change cannot be read. A failed
  // read leaves the slot's codes as they were, and the button stays down.
  devices().joysticks[0].bAttached = false;
  devices().joysticks[0].state.rgbButtons[0] = 0;
  turn();
  turn();
  EXPECT_TRUE(in.isKeyDown(slotBase(0) + 16));
}

TEST_F(InputTest, AHeldJoystickButtonIsPressedOnceWithTheKeyboardOff) {
  // With no keyboard to read, the previous key states still have to be carried forward every turn;
  // otherwise the held button would look newly pressed again and again.
  configuration.setBool(u"XafInput", u"bTrackKeyboard", false);
  host.scripted.joysticks = {pad("A")};
  XafInput& in = makeInput();
  devices().joysticks[0].state.rgbButtons[0] = 0x80;
  turn();
  turn();
  EXPECT_TRUE(in.wasKeyPressed(slotBase(0) + 16));
  turn();
  EXPECT_FALSE(in.wasKeyPressed(slotBase(0) + 16));
  EXPECT_TRUE(in.isKeyDown(slotBase(0) + 16));
}

// ---- Mouse, pointer and contacts ----------------------------------------------------------------------

TEST_F(InputTest, AClickBetweenTwoTurnsIsSeenByExactlyOnePollAndMakesOneContact) {
  XafInput& in = makeInput();
  in.centerPointer();
  turn();
  // Both handlers run before a poll sees either, so the press must be remembered separately from
  // the current button state or the click would be lost.
  in.onMouseButtonDown(400, 240, 0);
  in.onMouseButtonUp(400, 240, 0);
  EXPECT_EQ(in.inputMode, INPUT_MODE_MOUSE);

  turn();  // N+1: pressed, and at once released because upFrame is reached
  EXPECT_TRUE(in.wasMouseButtonPressed(0));
  EXPECT_TRUE(in.isContactPressed(0));
  EXPECT_TRUE(in.isAnyContactPressed());
  turn();  // N+2: released and clicked
  EXPECT_TRUE(in.wasMouseButtonReleased(0));
  EXPECT_TRUE(in.isContactReleased(0));
  EXPECT_TRUE(in.getContact(0)->bClicked);
  turn();  // N+3: gone
  EXPECT_EQ(in.getContact(0), nullptr);
  EXPECT_FALSE(in.wasMouseButtonPressed(0));
  EXPECT_FALSE(in.wasMouseButtonPressed(4));
}

TEST_F(InputTest, MovingFurtherThanTwentyPixelsIsNoClick) {
  // One distance on each side of the limit of 20 pixels: 10 still makes a click, 30 turns the
  // contact into a drag.
  for (int distance : {10, 30}) {
    makeInput();
    turn();
    input->onMouseButtonDown(100, 100, 0);
    // The first turn makes the contact pressed and the second makes it plainly down.
    turn();
    turn();
    EXPECT_TRUE(input->isContactDown(0));
    input->onMouseMove(100 + distance, 100);
    turn();
    input->onMouseButtonUp(100 + distance, 100, 0);
    turn();
    ASSERT_TRUE(input->isContactReleased(0));
    EXPECT_EQ(input->getContact(0)->bClicked, distance == 10 ? 1 : 0) << distance;
  }
}

TEST_F(InputTest, ContactVelocityAndPositionFollowTheMoves) {
  XafInput& in = makeInput();
  turn();
  in.onMouseButtonDown(100, 100, 0);
  turn();
  turn();
  // The pointer is kept over the following turns, which relies on XafInput updating the same
  // contact object as long as the button is held.
  TouchContact* contact = in.getContact(0);
  host.time += 0.5;
  in.onMouseMove(150, 100);
  in.onMouseMove(200, 100);  // a second move in the turn keeps the first previous position
  turn();
  // Raw positions are window pixels with y downwards; position has y upwards on a screen 480 high,
  // so raw y 100 becomes 380. The delta spans both moves of the turn, from 100 to 200.
  EXPECT_EQ(contact->previousRawPosition, Vector3f(100, 100, 0));
  EXPECT_EQ(contact->position, Vector3f(200, 380, 0));
  EXPECT_EQ(contact->delta, Vector3f(100, 0, 0));
  EXPECT_GT(contact->velocity.x, 0.0f);
  // Velocity does not drop to zero at the first turn without a move; after eleven still turns it
  // has to be exactly zero.
  for (int i = 0; i < 11; ++i) turn();
  EXPECT_EQ(contact->velocity, Vector3f());
}

TEST_F(InputTest, PointerMapsTheViewportAndIsClampedToTheScreen) {
  // The last two numbers are the bottom and the right edge, in that order: 50 + 480 = 530 and 100
  // + 800 = 900.
  host.mapping = PointerMapping{800, 480, 100, 50, 530, 900};  // a viewport at (100, 50) of 800 × 480
  XafInput& in = makeInput();
  in.centerPointer();
  EXPECT_EQ(in.pointerPosition, Vector3f(400, 240, 0));
  in.onMouseMove(100, 50);  // top-left corner of the viewport
  in.addWheelDelta(120);
  turn();
  // The viewport's top-left corner is x 0 and y 480, since y grows upwards, and the wheel total
  // travels as z. From the centre (400, 240) that makes a delta of (-400, 240, 120).
  EXPECT_EQ(in.pointerPosition, Vector3f(0, 480, 120));
  EXPECT_EQ(in.pointerDelta, Vector3f(-400, 240, 120));
  in.onMouseMove(2000, 2000);  // outside the viewport
  turn();
  EXPECT_EQ(in.pointerPosition.x, 800.0f);
  EXPECT_EQ(in.pointerPosition.y, 0.0f);
}

TEST_F(InputTest, SetMousePositionMovesTheSystemCursorInMouseModeOnly) {
  host.mapping = PointerMapping{800, 480, 0, 0, 960, 1600};  // doubled window
  XafInput& in = makeInput();
  in.centerPointer();
  // Centring places the pointer without touching the system cursor, because no mouse input has
  // arrived yet to switch to mouse mode.
  EXPECT_EQ(host.cursorMoves, 0);
  in.onMouseMove(5, 5);
  turn();
  ASSERT_NE(in.pointerDelta, Vector3f()) << "the move gives the pointer a delta";
  in.setMousePosition(200, 120, 0);
  // Two window pixels per unit, with y turned over: x = 200 * 2 = 400 and y = (480 - 120) * 2 =
  // 720.
  EXPECT_EQ(host.cursorX, 400);
  EXPECT_EQ(host.cursorY, 720);
  // Placing the pointer from code clears the delta, so the jump is not taken for a movement by the
  // user.
  EXPECT_EQ(in.pointerDelta, Vector3f());
  // The next poll keeps the pointer where it was put, as the cursor now is there.
  turn();
  EXPECT_EQ(in.pointerPosition, Vector3f(200, 120, 0));
  EXPECT_EQ(in.pointerDelta, Vector3f());
}

// Whoever asks whether the user has moved the pointer compares it with where code last put it,
// as the next poll reads it back: the cursor stands on whole window pixels.
TEST_F(InputTest, ThePlacedPointerIsWhereTheNextPollReadsItBack) {
  host.mapping = PointerMapping{800, 480, 0, 0, 96, 160};  // a fifth of the screen: 5 units a pixel
  XafInput& in = makeInput();
  in.centerPointer();
  in.onMouseMove(10, 10);
  turn();
  in.setMousePosition(202.4f, 121.0f, 0);  // between window pixels
  // Rounded to the nearest pixel: 202.4 / 5 = 40.48 becomes 40, and (480 - 121) / 5 = 71.8 becomes
  // 72. Read back, that is (200, 120), and the distance has to be measured from there and not from
  // the requested (202.4, 121).
  EXPECT_EQ(host.cursorX, 40);
  EXPECT_EQ(host.cursorY, 72);
  turn();
  EXPECT_EQ(in.pointerPosition, Vector3f(200, 120, 0));
  EXPECT_EQ(in.pointerDistanceSquaredFromPlaced(), 0.0f);
  in.onMouseMove(41, 72);  // one pixel to the right
  turn();
  // One pixel is 5 units, so the squared distance is 25.
  EXPECT_FLOAT_EQ(in.pointerDistanceSquaredFromPlaced(), 25.0f);

  // Without the cursor the point itself, kept on the screen as the pointer is.
  in.setInputMode(INPUT_MODE_KEYS);
  in.setMousePosition(900, -5, 0);
  turn();
  EXPECT_EQ(in.pointerPosition, Vector3f(800, 0, 0));
  EXPECT_EQ(in.pointerDistanceSquaredFromPlaced(), 0.0f);
}

TEST_F(InputTest, InputModeChangesNotifyEveryObjectOnce) {
  XafInput& in = makeInput();
  ModeListener listener;
  LogCapture log;
  in.setInputMode(INPUT_MODE_KEYS);
  EXPECT_EQ(listener.heard, 1);
  EXPECT_EQ(host.cursorHides, 1);
  EXPECT_THAT(log.texts(), Contains("XafInput::setInputMode(): Setting input mode to 2"));
  EXPECT_THAT(log.texts(),
              Contains("XafInput::setInputMode(): Notifying " + std::to_string(objects.count()) + " objects."));

  // Setting the mode that is already active must return early: no second notification and not even
  // a log line.
  const std::size_t lines = log.texts().size();
  in.setInputMode(INPUT_MODE_KEYS);
  EXPECT_EQ(listener.heard, 1);
  EXPECT_EQ(log.texts().size(), lines);

  host.bRelease = false;  // the debug lock open: the cursor stays
  in.setInputMode(INPUT_MODE_MOUSE);
  EXPECT_EQ(host.cursorHides, 1);
  EXPECT_EQ(listener.heard, 2);
}

TEST_F(InputTest, PausingDropsContactsAndMouseButtons) {
  XafInput& in = makeInput();
  turn();
  in.onMouseButtonDown(10, 10, 0);
  in.onMouseButtonDown(10, 10, 1);
  turn();
  ASSERT_NE(in.getContact(0), nullptr);
  // Not every mode change drops the contacts: the change from 1 to 2 keeps them, the one to 3 does
  // not.
  in.onXAFmodeChange(2, 1);
  EXPECT_NE(in.getContact(0), nullptr);
  in.onXAFmodeChange(3, 2);
  EXPECT_EQ(in.getContact(0), nullptr);
  EXPECT_EQ(in.mouseButtons[0], 0);
  EXPECT_EQ(in.pendingMouseButtons[1], 1);  // the pending states stay
}

TEST_F(InputTest, ASimulatedClickIsPressedThenReleasedThenGone) {
  XafInput& in = makeInput();
  in.centerPointer();
  turn();
  // Press and release come from a single call, yet they are spread over two polls just like a real
  // click, so code that watches contacts needs no special case.
  in.simulateClick();
  turn();
  EXPECT_TRUE(in.isContactPressed(0));
  EXPECT_EQ(in.getContact(0)->position, Vector3f(400, 240, 0));
  turn();
  EXPECT_TRUE(in.isContactReleased(0));
  EXPECT_TRUE(in.getContact(0)->bClicked);
  turn();
  EXPECT_EQ(in.getContact(0), nullptr);
}

TEST_F(InputTest, TouchPointsMakeTheirOwnContacts) {
  XafInput& in = makeInput();
  in.onMouseMove(0, 0);
  turn();
  in.onTouchDown(5, 100, 100);
  EXPECT_EQ(in.inputMode, INPUT_MODE_KEYS);
  // Touch contacts are looked up by id or by index. Indexes follow the order of arrival and move
  // down when an earlier contact goes, so only the id is fit for keeping over several turns.
  in.onTouchDown(7, 300, 100);
  turn();
  EXPECT_EQ(in.getContactById(5), in.getContact(0));
  EXPECT_EQ(in.getContactById(7), in.getContact(1));
  EXPECT_EQ(in.pointerPosition, Vector3f(100, 380, 0));  // the first contact leads the pointer

  in.getContact(1)->userTag = 3;
  EXPECT_EQ(in.countContactsWithTag3(), 1);
  in.onTouchMove(5, 120, 100);
  in.onTouchDown(7, 500, 100);  // the id comes again: the old contact is released
  turn();
  EXPECT_FLOAT_EQ(in.getContact(0)->position.x, 120.0f);
  // The replaced contact keeps index 1 for the turn in which it is released, so the new one gets
  // index 2, while the id already leads to the new one.
  EXPECT_TRUE(in.isContactReleased(1));
  EXPECT_EQ(in.getContactById(7), in.getContact(2));
  in.onTouchUp(5, 120, 100);
  turn();
  EXPECT_TRUE(in.isAnyContactReleased());
  turn();
  // Both older contacts are gone by now, and the one with id 7 has moved from index 2 to index 0.
  EXPECT_EQ(in.getContact(0), in.getContactById(7));
  EXPECT_EQ(in.getContact(1), nullptr);
  EXPECT_EQ(in.getFirstContactUserObject(), nullptr);
}

TEST_F(InputTest, TheTypedCharacterWaitsUntilCleared) {
  XafInput& in = makeInput();
  in.charTyped(u'x');
  // A turn must not drop the character; whoever handles it clears it.
  turn();
  EXPECT_EQ(in.typedChar, u'x');
  in.clearTypedChar();
  EXPECT_EQ(in.typedChar, 0);
  // The keypad's Enter types Return's character as an extended key, until cleared too.
  in.handleWindowMessage({.message = WM_CHAR, .character = 13, .extendedKey = true});
  EXPECT_EQ(in.typedChar, 13);
  EXPECT_TRUE(in.bTypedCharExtended);
  in.clearTypedChar();
  EXPECT_FALSE(in.bTypedCharExtended);
  in.handleWindowMessage({.message = WM_CHAR, .character = 13});
  EXPECT_FALSE(in.bTypedCharExtended);
}

// ---- The SDL system with a virtual joystick ----------------------------------------------------------

TEST_F(InputTest, ReadsAVirtualJoystickThroughSdl) {
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) GTEST_SKIP() << SDL_GetError();
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 1);
  ASSERT_GE(index, 0);
  // The test opens the joystick for itself, as the calls that set virtual axes and buttons need a
  // handle.
  SDL_Joystick* handle = SDL_JoystickOpen(index);
  host.makeSystem = [] { return std::make_unique<SdlInputSystem>(); };
  configuration.setBool(u"XafInput", u"bTrackKeyboard", false);
  {
    LogCapture log;
    XafInput& in = makeInput();
    EXPECT_EQ(in.numJoysticks, 1);
    EXPECT_THAT(log.texts(), Contains(testing::StartsWith("XafInput::enumerateCallback(): Using '")));
    // SDL's y axis is negative upwards, so the lowest value has to come out as +1.
    SDL_JoystickSetVirtualAxis(handle, 1, -32768);  // stick pushed up
    SDL_JoystickSetVirtualButton(handle, 2, 1);
    turn();  // acquires
    turn();
    EXPECT_EQ(in.getJoystickAxes(0), Vector3f(0, 1, 0));
    EXPECT_TRUE(in.isKeyDown(slotBase(0) + 0));
    EXPECT_TRUE(in.wasKeyPressed(slotBase(0) + 16 + 2));
    // The input object has to release its joystick before the handle is closed and the subsystem
    // is shut down.
    input.reset();
  }
  SDL_JoystickClose(handle);
  SDL_JoystickDetachVirtual(index);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

// A tap shorter than a turn: the press and the release both arrive between two polls, and the
// next turn still sees one press, then the release.
TEST_F(InputTest, APressAndReleaseBetweenTwoTurnsCountsAsOnePress) {
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) GTEST_SKIP() << SDL_GetError();
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 1);
  ASSERT_GE(index, 0);
  SDL_Joystick* handle = SDL_JoystickOpen(index);
  host.makeSystem = [] { return std::make_unique<SdlInputSystem>(); };
  XafInput& in = makeInput();
  ASSERT_EQ(in.numJoysticks, 1);
  turn();  // the first reads acquire the devices
  turn();

  // SDL_PushEvent() only queues the event and leaves SDL's keyboard state table alone, so the tap
  // can be noticed only by reading the events.
  const auto pushKey = [](Uint32 type) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = SDL_SCANCODE_SPACE;
    SDL_PushEvent(&event);
  };
  const auto setButton = [&](Uint8 down) {
    SDL_JoystickSetVirtualButton(handle, 3, down);
    // Needed after each change: without an update in between, setting 1 and then 0 would leave the
    // virtual button as it was, and SDL would never report a press.
    SDL_JoystickUpdate();  // as the window's event pump does between two turns
  };
  struct Case {
    const char* what;
    std::function<void()> tap;
    std::function<bool()> pressed, released;
  };
  // Button 3 of slot 0, at offset 16 + 3 = 19.
  const int button = slotBase(0) + 16 + 3;
  const Case cases[] = {
      {"a key",
       [&] {
         pushKey(SDL_KEYDOWN);
         pushKey(SDL_KEYUP);
       },
       [&] { return in.wasKeyPressed(DIK_SPACE); }, [&] { return in.wasKeyReleased(DIK_SPACE); }},
      {"a mouse button",
       [&] {
         in.handleWindowMessage({.message = WM_LBUTTONDOWN, .x = 30, .y = 40});
         in.handleWindowMessage({.message = WM_LBUTTONUP, .x = 30, .y = 40});
       },
       [&] { return in.wasMouseButtonPressed(0); }, [&] { return in.wasMouseButtonReleased(0); }},
      {"a joystick button",
       [&] {
         setButton(1);
         setButton(0);
       },
       [&] { return in.wasKeyPressed(button); }, [&] { return in.wasKeyReleased(button); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.tap();
    turn();
    EXPECT_TRUE(c.pressed());
    // The release is held back by one turn, so that the press and the release are each visible in
    // a turn of their own.
    turn();
    EXPECT_FALSE(c.pressed());
    EXPECT_TRUE(c.released());
    turn();
    EXPECT_FALSE(c.released());
  }
  input.reset();
  // Events still queued, such as those of the virtual joystick, would otherwise reach a later test
  // that uses SDL.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_JoystickClose(handle);
  SDL_JoystickDetachVirtual(index);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

TEST_F(InputTest, JoystickNamesShowTheDeviceInEachSlotAndDashesForAFreeOne) {
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) GTEST_SKIP() << SDL_GetError();
  std::vector<int> attached;
  for (const char* name : {"Left Pad", "Right Pad"}) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 2;
    desc.nbuttons = 4;
    desc.name = name;
    attached.push_back(SDL_JoystickAttachVirtualEx(&desc));
    ASSERT_GE(attached.back(), 0) << SDL_GetError();
  }
  host.makeSystem = [] { return std::make_unique<SdlInputSystem>(); };
  XafInput& in = makeInput();
  ASSERT_EQ(in.numJoysticks, 2);
  // Names are numbered from 1 while slots count from 0. A free slot shows dashes, and an index
  // beyond the four slots gives an empty string.
  EXPECT_EQ(u"(1) Left Pad", in.getJoystickName(0));
  EXPECT_EQ(u"(2) Right Pad", in.getJoystickName(1));
  EXPECT_EQ(u"(3) --", in.getJoystickName(2));
  EXPECT_EQ(u"(4) --", in.getJoystickName(3));
  EXPECT_EQ(u"", in.getJoystickName(4));
  input.reset();
  // Detached from the last to the first, because removing a joystick shifts the device indexes of
  // those behind it.
  for (auto index = attached.rbegin(); index != attached.rend(); ++index) SDL_JoystickDetachVirtual(*index);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

TEST_F(InputTest, WindowMessagesReachTheirOperations) {
  XafInput& in = makeInput();
  in.centerPointer();
  turn();
  WindowMessage fromTouch{.message = WM_LBUTTONDOWN, .x = 50, .y = 60, .extraInfo = MI_WP_SIGNATURE | MI_WP_TOUCH};
  in.handleWindowMessage(fromTouch);
  EXPECT_EQ(in.inputMode, INPUT_MODE_KEYS);  // made from touch: nothing pressed
  EXPECT_EQ(in.getContact(0), nullptr);

  WindowMessage touch{.message = WM_TOUCH};
  // Touch coordinates are hundredths of a pixel on the whole screen. 112099 / 100 gives 1120 with
  // the fraction cut off, and less the window's origin of 1000 that is 120; for y, 580 - 500 = 80.
  touch.touch = {(1000 + 120) * 100 + 99, (500 + 80) * 100, 9, TOUCHEVENTF_DOWN};
  in.handleWindowMessage(touch);
  // Found without a turn in between: a touch makes its contact as the message is handled, whereas
  // a mouse button waits for the next poll.
  ASSERT_NE(in.getContactById(9), nullptr);
  EXPECT_EQ(in.getContactById(9)->rawPosition, Vector3f(120, 80, 0));
  touch.touch.dwFlags = TOUCHEVENTF_UP;
  in.handleWindowMessage(touch);
  EXPECT_EQ(in.getContactById(9), nullptr);  // released: its id is gone

  in.handleWindowMessage({.message = WM_CHAR, .character = u'k'});
  in.handleWindowMessage({.message = WM_MOUSEWHEEL, .wheelDelta = -WHEEL_DELTA});
  in.handleWindowMessage({.message = WM_MOUSEMOVE, .x = 30, .y = 40});
  in.handleWindowMessage({.message = WM_RBUTTONDOWN, .x = 30, .y = 40});
  EXPECT_EQ(in.typedChar, u'k');
  EXPECT_EQ(in.wheelTotal, -WHEEL_DELTA);
  // Real mouse messages, which lack the touch signature, switch back to mouse mode.
  EXPECT_EQ(in.inputMode, INPUT_MODE_MOUSE);
  turn();
  EXPECT_TRUE(in.wasMouseButtonPressed(1));
  EXPECT_FLOAT_EQ(in.pointerPosition.x, 30.0f);
  // Turned over on the 480 high screen: 480 - 40 = 440.
  EXPECT_FLOAT_EQ(in.pointerPosition.y, 440.0f);
  EXPECT_EQ(in.pointerPosition.z, -WHEEL_DELTA);
  in.handleWindowMessage({.message = WM_RBUTTONUP, .x = 30, .y = 40});
  turn();
  EXPECT_TRUE(in.wasMouseButtonReleased(1));
}
