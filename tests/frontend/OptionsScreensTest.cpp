// The options menu and the option and control screens on the headless engine with a scripted
// mouse, keyboard and two pads, under application globals that write down every hand-over of the
// configuration to the engine: which screens open which, where and with what size the
// configuration is applied, the video-mode list, the letterbox switch, the language change, and
// the bindings the control screens keep apart.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/BasicLink.h"
#include "core/ObjectRefNode.h"
#include "frontend/ContextAdvancedOptions.h"
#include "frontend/ContextControls.h"
#include "frontend/ContextGameplayOptions.h"
#include "frontend/ContextGraphicsOptions.h"
#include "frontend/ContextHelp.h"
#include "frontend/ContextJoystickOptions.h"
#include "frontend/ContextKeyCapture.h"
#include "frontend/ContextKeyboardOptions.h"
#include "frontend/ContextMouseOptions.h"
#include "frontend/ContextOptions.h"
#include "frontend/ContextPlayerJoystick.h"
#include "frontend/ContextPlayerKeys.h"
#include "frontend/ContextSoundOptions.h"
#include "frontend/ContextTouchOptions.h"
#include "frontend/MenuItemBar.h"
#include "frontend/MenuItemButton.h"
#include "frontend/MenuItemCheckbox.h"
#include "frontend/MenuItemConfigCheckbox.h"
#include "frontend/MenuItemKey.h"
#include "frontend/MenuItemMouseButton.h"
#include "frontend/MenuItemTextChoice.h"
#include "generated/TextKey.h"
#include "platform/AudioTypes.h"
#include "platform/InputTypes.h"
#include "render/MultiLineLabel.h"
#include "render/ScreenRegistry.h"
#include "render/TextLabel.h"
#include "runtime/GameConfiguration.h"
#include "runtime/Shell.h"
#include "runtime/VideoMode.h"
#include "runtime/XafAudio.h"
#include "runtime/XafTimer.h"
#include "support/LogCapture.h"
#include "support/MenuTestSupport.h"

namespace {

using menutest::WidgetTest;
using Call = std::pair<int, int>;  // the width and height of one hand-over

// Application globals that write down each hand-over before making it.
class SpyGlobal : public Global {
 public:
  void applyConfiguration(std::int32_t width, std::int32_t height) override {
    // The size is noted before the base class does the real work, so a test can check both the
    // list of calls and their effects, such as volumes, frame interval and resets. A size of -1,
    // -1 stands for the current one.
    calls.emplace_back(width, height);
    Global::applyConfiguration(width, height);
  }
  std::vector<Call> calls;
};

// Stands in for the network wizard's first page.
class WizardDouble : public Context {
 public:
  WizardDouble() { bAutoDelete = true; }
};
// A plain function, so that its address can serve as the ScreenRegistry factory for the wizard's
// slot.
Context* makeWizardDouble() { return new WizardDouble; }

// Pieces of the table of buttons and the screens they open.
template <typename Screen>
ContextMenu* make() {
  // Returning the base pointer gives each instantiation the same signature, which lets them share
  // one function-pointer column in the table.
  return new Screen;
}
template <typename Screen, MenuItemButton* Screen::*button>
MenuItem* buttonOf(ContextMenu& screen) {
  // The member pointer is a template argument, so the button is picked without a capture and the
  // result is still a plain function. The cast is unchecked: a table row must name the same Screen
  // here as in its make<Screen>.
  return static_cast<Screen&>(screen).*button;
}
template <typename Screen>
bool isA(Context* screen) {
  // A null screen gives false, so a click that opened nothing fails the check instead of crashing
  // it.
  return dynamic_cast<Screen*>(screen) != nullptr;
}
// A player's screen binds that player's entry of each binding pair.
template <std::int32_t player>
bool isPlayerKeys(Context* screen) {
  auto* keys = dynamic_cast<ContextPlayerKeys*>(screen);
  if (!keys) return false;
  // The first key item decides: the function returns from inside the loop at that item. Players
  // count from 1 and the binding pairs from 0, so player 2's screen must start with &keyUp[1]. A
  // screen without key items gives false.
  for (BasicLink* link = keys->firstChild; link; link = link->next)
    if (auto* item = dynamic_cast<MenuItemKey*>(static_cast<XafBase*>(link)))
      return item->binding == &global->gameConfiguration->keyUp[player - 1];
  return false;
}
template <std::int32_t p>
bool isPlayerJoystick(Context* screen) {
  auto* joystick = dynamic_cast<ContextPlayerJoystick*>(screen);
  return joystick && joystick->player == p;
}

// The choice's arrows stand 24 units inside the frame's ends.
constexpr float ARROW_INSET = 24.0f;

// Fixture for the option screens. What the engine needs at start-up goes into world first, then
// the base SetUp builds the engine, and only after that can globals, graphics and the
// configuration be used. Tests open screens on an empty root context, act on them with the mouse
// or keys, and read the configuration, the spy's calls or the engine.
class OptionsScreensTest : public WidgetTest {
 protected:
  OptionsScreensTest() {
    // Set in the constructor, which googletest runs before SetUp, so the factory is in place when
    // the globals are made. The unchecked cast to SpyGlobal in SetUp depends on it.
    world.makeGlobals = [] { return std::unique_ptr<Global>(std::make_unique<SpyGlobal>()); };
  }

  void SetUp() override {
    // The texts are stored before the base SetUp runs. Descriptions are found at the first key
    // plus the option's index, and the bar in the first one marks a line break, which the
    // touchscreen test expects as two labels.
    world.texts.at(0, ENUMCONTROLSMOUSEBUTTON0) = u"Left-click";
    world.texts.at(0, ENUMCONTROLSMOUSEBUTTON0 + 1) = u"Right-click";
    world.texts.at(0, ENUMCONTROLMETHOD0DESC) = u"Your spaceship follows|your finger.";
    world.texts.at(0, ENUMCONTROLMETHOD0DESC + 1) = u"Drag anywhere.";
    world.texts.at(0, ENUMFIRINGMETHOD0DESC) = u"Fires all the time.";
    world.texts.at(0, ENUMFIRINGMETHOD0DESC + 1) = u"Fires while touching.";
    world.texts.at(0, CONTROLSEMERGENCYCOMBO) = u"Ctrl-Alt-X";
    world.texts.at(0, CONTROLSINGAMEMENUHINT) = u"Bring up menu while playing (can't be changed)";
    WidgetTest::SetUp();
    spy = static_cast<SpyGlobal*>(globals);
    options = globals->gameConfiguration;
    // The order matters: tests refer to these modes by index, 0 for 640x480, 1 for 800x600 and 2
    // for 1024x768.
    setVideoModes({{640, 480}, {800, 600}, {1024, 768}});
  }

  void TearDown() override {
    // The flag is a global that outlives the fixture. The language test leaves it set, and without
    // this reset the next test in the process would start with a restart pending.
    bRestartRequested = false;
    WidgetTest::TearDown();
  }

  // The graphics device's mode list, replaced.
  void setVideoModes(const std::vector<Call>& sizes) {
    // The old modes go first, so the list holds exactly the given sizes in the given order; an
    // empty argument leaves no modes at all.
    graphics->videoModes.deleteChildren();
    for (const auto& [w, h] : sizes) graphics->addVideoMode(w, h);
  }

  // Pushes a screen and runs a turn: it is active.
  template <typename T>
  T* open(T* screen) {
    // The type of the argument is kept for the result, so callers can read the screen's own
    // members. The pointer is meant for use until the matching leave(); after that, tests open a
    // fresh screen.
    root->push(screen);
    step();
    return screen;
  }
  // Finishes the top screen; the turn removes it (its final leave).
  void leave() {
    // Needs an open screen, since getTop() is null once the last one has gone. Setting the flag
    // alone removes nothing; the turn that follows does.
    root->getTop()->bFinished = true;
    step();
  }

  // The screen's children of a class, in order.
  template <typename T>
  static std::vector<T*> itemsOf(XafBase& screen) {
    // Looks at direct children only, so nested labels need a second call on their holder. Derived
    // classes match too: itemsOf<MenuItemChoice> also returns bars and text choices, which matters
    // wherever a test picks an item by index.
    std::vector<T*> found;
    for (BasicLink* link = screen.firstChild; link; link = link->next)
      if (auto* item = dynamic_cast<T*>(static_cast<XafBase*>(link))) found.push_back(item);
    return found;
  }
  // The items keyboard navigation reaches, in order.
  static std::vector<XafBase*> navigation(ContextMenu& screen) {
    std::vector<XafBase*> found;
    // This list is separate from the children: an item can be drawn as a child and yet be missing
    // here, and then the keyboard cannot reach it.
    for (BasicLink* link = screen.navigationList.firstChild; link; link = link->next)
      found.push_back(static_cast<ObjectRefNode*>(link)->target.get());
    return found;
  }

  // A click on the choice's right (+1) or left (-1) arrow.
  void clickArrow(const MenuItemChoice& choice, int side) {
    // For a choice at x = 0 with a frame 200 wide, the right arrow is clicked at 100 - 24 = 76 and
    // the left one at -76.
    click(choice.position.x + static_cast<float>(side) * (choice.frameWidth() / 2.0f - ARROW_INSET), choice.position.y);
  }
  // Opens the capture box by a click on the key item and presses the key in it.
  void bind(MenuItemKey& item, int code) {
    clickItem(item);
    // A failed ASSERT returns from this helper only, so the calling test goes on with its own
    // checks.
    ASSERT_NE(nullptr, dynamic_cast<ContextKeyCapture*>(root->getTop()));
    // The key is held for one whole turn so that the capture box sees it pressed. The turns after
    // the release let the box close, because callers carry on with the screen below as the top
    // one.
    key(code, true);
    step();
    key(code, false);
    steps(2);
  }

  // Both volumes are read from the audio system, not from the configuration, which is how a test
  // can tell a muted output from a changed setting. Full volume is 10000.
  int sampleVolume() { return engine->pXafAudio->getSystem().getConfig(platform::AUDIO_CONFIG_GVOL_SAMPLE); }
  int musicVolume() { return engine->pXafAudio->getSystem().getConfig(platform::AUDIO_CONFIG_GVOL_MUSIC); }

  // Both pointers are borrowed: spy is the same object as globals, and options is its
  // configuration. They are valid only after SetUp.
  SpyGlobal* spy = nullptr;
  GameConfiguration* options = nullptr;
};

TEST_F(OptionsScreensTest, EachButtonOpensItsScreenAndItsParentReturnsWhenItCloses) {
  // The registry is shared by the whole process, so the factory that was there is kept and put
  // back at the end. The loop uses EXPECT and not ASSERT, so a failed check does not skip that.
  const ScreenRegistry::Factory before = ScreenRegistry::fill(ScreenRegistry::NETWORK_WIZARD, &makeWizardDouble);
  struct Case {
    const char* what;
    ContextMenu* (*makeParent)();
    MenuItem* (*button)(ContextMenu&);
    bool (*opened)(Context*);
  };
  const Case cases[] = {
      {"gameplay", &make<ContextOptions>, &buttonOf<ContextOptions, &ContextOptions::gameplay>,
       &isA<ContextGameplayOptions>},
      {"controls", &make<ContextOptions>, &buttonOf<ContextOptions, &ContextOptions::controls>, &isA<ContextControls>},
      {"graphics", &make<ContextOptions>, &buttonOf<ContextOptions, &ContextOptions::graphics>,
       &isA<ContextGraphicsOptions>},
      {"sound", &make<ContextOptions>, &buttonOf<ContextOptions, &ContextOptions::sound>, &isA<ContextSoundOptions>},
      {"network wizard", &make<ContextOptions>, &buttonOf<ContextOptions, &ContextOptions::networkWizard>,
       &isA<WizardDouble>},
      {"help", &make<ContextOptions>, &buttonOf<ContextOptions, &ContextOptions::help>, &isA<ContextHelp>},
      {"advanced", &make<ContextGraphicsOptions>, &buttonOf<ContextGraphicsOptions, &ContextGraphicsOptions::advanced>,
       &isA<ContextAdvancedOptions>},
      {"touchscreen", &make<ContextControls>, &buttonOf<ContextControls, &ContextControls::touch>,
       &isA<ContextTouchOptions>},
      {"keyboard", &make<ContextControls>, &buttonOf<ContextControls, &ContextControls::keyboard>,
       &isA<ContextKeyboardOptions>},
      {"mouse", &make<ContextControls>, &buttonOf<ContextControls, &ContextControls::mouse>, &isA<ContextMouseOptions>},
      {"joystick", &make<ContextControls>, &buttonOf<ContextControls, &ContextControls::joystick>,
       &isA<ContextJoystickOptions>},
      {"player 1 keys", &make<ContextKeyboardOptions>,
       &buttonOf<ContextKeyboardOptions, &ContextKeyboardOptions::player1>, &isPlayerKeys<1>},
      {"player 2 keys", &make<ContextKeyboardOptions>,
       &buttonOf<ContextKeyboardOptions, &ContextKeyboardOptions::player2>, &isPlayerKeys<2>},
      {"player 1 joystick", &make<ContextJoystickOptions>,
       &buttonOf<ContextJoystickOptions, &ContextJoystickOptions::player1>, &isPlayerJoystick<1>},
      {"player 2 joystick", &make<ContextJoystickOptions>,
       &buttonOf<ContextJoystickOptions, &ContextJoystickOptions::player2>, &isPlayerJoystick<2>},
  };
  // Each row starts and ends with an empty root context. The parent stays below the opened screen,
  // and its pointer is compared after the close to show that the same object came back.
  for (const Case& c : cases) {
    ContextMenu* parent = open(c.makeParent());
    clickItem(*c.button(*parent));
    EXPECT_TRUE(c.opened(root->getTop())) << c.what;
    EXPECT_FALSE(c.button(*parent)->bClicked) << c.what << ": the click is taken";
    leave();
    EXPECT_EQ(parent, root->getTop()) << c.what;
    // A click flag left set would make the parent open the screen again once it is on top. Two
    // idle turns give it the chance to do so.
    steps(2);
    EXPECT_EQ(parent, root->getTop()) << c.what << ": opened once";
    leave();
    EXPECT_EQ(nullptr, root->getTop()) << c.what;
  }
  ScreenRegistry::fill(ScreenRegistry::NETWORK_WIZARD, before);
}

TEST_F(OptionsScreensTest, LanguageForgetsTheChoiceAndAsksForARestartOnlyWhileTheLanguageIsOpen) {
  // Any value other than -1 will do here; it makes the reset to -1 visible.
  engine->defaultLanguage = 3;
  auto* menu = open(new ContextOptions);
  ASSERT_NE(nullptr, menu->language);
  EXPECT_EQ(8u, navigation(*menu).size());
  clickItem(*menu->language);
  EXPECT_EQ(-1, engine->defaultLanguage);
  // No shell runs in this test to act on the flag, so it stays set and the engine lives on until
  // TearDown.
  EXPECT_TRUE(bRestartRequested);
  EXPECT_EQ(menu, root->getTop()) << "no question, no screen: the shell ends this engine";
  leave();

  // A language fixed by the static configuration: no Language button; Help and Back stay at the bottom.
  engine->singleLanguage = 0;
  menu = open(new ContextOptions);
  EXPECT_EQ(nullptr, menu->language);
  const std::vector<XafBase*> reached = navigation(*menu);
  // One fewer than the eight above, with Language gone: Help is at index 5 and Back at 6, the
  // last.
  ASSERT_EQ(7u, reached.size());
  EXPECT_EQ(menu->help, reached[5]);
  EXPECT_FLOAT_EQ(static_cast<float>(-menu->cornerY), menu->help->position.y);
  EXPECT_FLOAT_EQ(static_cast<float>(-menu->cornerY), static_cast<MenuItem*>(reached[6])->position.y);
  EXPECT_FLOAT_EQ(-2.0f * 50.0f, menu->networkWizard->position.y);
}

TEST_F(OptionsScreensTest, OnlyTheSoundAdvancedAndJoystickScreensApplyAndOnlyWhenLeftForGood) {
  // 800x600 is in the mode list, so the advanced screen preselects it and hands over that size
  // instead of -1, -1.
  graphics->videoModeWidth = 800;
  graphics->videoModeHeight = 600;
  struct Case {
    const char* what;
    // A std::function, because each lambda returns its own screen type; a plain function pointer
    // would not accept the conversion to ContextMenu*.
    std::function<ContextMenu*()> makeScreen;
    std::vector<Call> onLeave;
  };
  const Case cases[] = {
      {"options", [] { return new ContextOptions; }, {}},
      {"gameplay", [] { return new ContextGameplayOptions; }, {}},
      {"graphics", [] { return new ContextGraphicsOptions; }, {}},
      {"advanced, at the preselected mode's size", [] { return new ContextAdvancedOptions; }, {{800, 600}}},
      {"sound, at the current size", [] { return new ContextSoundOptions; }, {{-1, -1}}},
      {"controls", [] { return new ContextControls; }, {}},
      {"touchscreen", [] { return new ContextTouchOptions; }, {}},
      {"keyboard", [] { return new ContextKeyboardOptions; }, {}},
      {"player keys", [] { return new ContextPlayerKeys(1); }, {}},
      {"mouse", [] { return new ContextMouseOptions; }, {}},
      {"joystick", [] { return new ContextJoystickOptions; }, {{-1, -1}}},
      {"player joystick", [] { return new ContextPlayerJoystick(2); }, {}},
  };
  for (const Case& c : cases) {
    ContextMenu* screen = open(c.makeScreen());
    // Cleared after opening, so only hand-overs made by covering, uncovering and leaving are
    // counted.
    spy->calls.clear();
    // Covered by another screen and uncovered again: nothing is handed over.
    open(new ContextGameplayOptions);
    // The covering screen is the gameplay one because it hands over nothing when left, as its own
    // row checks. A cover that applied the configuration would add a call that is not the tested
    // screen's.
    leave();
    ASSERT_EQ(screen, root->getTop()) << c.what;
    EXPECT_EQ((std::vector<Call>{}), spy->calls) << c.what;
    leave();
    EXPECT_EQ(c.onLeave, spy->calls) << c.what;
  }
}

TEST_F(OptionsScreensTest, BarsAndMuteApplyOnEachClickAndMuteKeepsEverythingSilent) {
  auto* screen = open(new ContextSoundOptions);
  const std::vector<MenuItemBar*> bars = itemsOf<MenuItemBar>(*screen);
  const std::vector<MenuItemConfigCheckbox*> mute = itemsOf<MenuItemConfigCheckbox>(*screen);
  ASSERT_EQ(2u, bars.size());
  ASSERT_EQ(1u, mute.size());
  spy->calls.clear();

  clickArrow(*bars[0], -1);
  EXPECT_EQ(23, options->soundVolume);
  EXPECT_EQ((std::vector<Call>{{-1, -1}}), spy->calls);
  // 10000 * 23 / 24 is 9583.3, cut to 9583.
  EXPECT_EQ(9583, sampleVolume()) << "heard at once: 23 / 24 of full volume";

  clickItem(*mute[0]);
  EXPECT_TRUE(options->bMuteAudio);
  // The list is not cleared between clicks, so the count grows by one with each: 1 after the bar,
  // 2 after mute, 3 after the music bar.
  EXPECT_EQ(2u, spy->calls.size());
  EXPECT_EQ(0, sampleVolume());
  EXPECT_EQ(0, musicVolume());

  clickArrow(*bars[1], 1);
  EXPECT_EQ(16, options->musicVolume) << "the stored volume changes";
  EXPECT_EQ(3u, spy->calls.size());
  EXPECT_EQ(0, musicVolume()) << "but everything stays silent";

  clickItem(*mute[0]);
  EXPECT_FALSE(options->bMuteAudio);
  // Unmuting brings back the volume changed during the silence, not the one from before it: 10000
  // * 16 / 24 is 6666.7, cut to 6666.
  EXPECT_EQ(6666, musicVolume()) << "16 / 24 of full volume";
}

TEST_F(OptionsScreensTest, TheAdvancedScreenPreselectsTheCurrentSizeOrTheFirstMode) {
  struct Case {
    int width, height;
    int selected;
  };
  // 1024x768 and 640x480 are found in the list at 2 and 0. 1280x1024 is not listed and -1 x -1 is
  // no real size, so both fall back to 0.
  const Case cases[] = {{1024, 768, 2}, {640, 480, 0}, {1280, 1024, 0}, {-1, -1, 0}};
  for (const Case& c : cases) {
    graphics->videoModeWidth = c.width;
    graphics->videoModeHeight = c.height;
    auto* screen = open(new ContextAdvancedOptions);
    EXPECT_EQ(c.selected, screen->selectedMode) << c.width;
    ASSERT_EQ(3u, screen->videoModeNames.size());
    EXPECT_EQ(VideoMode(800, 600).describe(), screen->videoModeNames[1]);
    auto* modes = itemsOf<MenuItemTextChoice>(*screen).at(0);
    EXPECT_EQ(screen->videoModeNames[std::size_t(c.selected)], modes->getValueText());
    leave();
  }
}

TEST_F(OptionsScreensTest, LeavingTheAdvancedScreenResetsTheDeviceOnlyForAChange) {
  LogCapture log;
  auto resets = [&log] {
    // The texts are kept in one local vector so that begin and end belong to the same range. The
    // count covers the log since the test began, hence 0 after the first leave and 1 in total
    // after the second.
    const std::vector<std::string> texts = log.texts();
    return std::count_if(texts.begin(), texts.end(),
                         [](const std::string& text) { return text.ends_with("Restarting to apply configuration."); });
  };
  graphics->videoModeWidth = 800;
  graphics->videoModeHeight = 600;
  options->maxFps = 30;

  // The current mode and no other change: applied without a reset.
  auto* screen = open(new ContextAdvancedOptions);
  // Text choices are choices too, so index 0 here is the mode list and index 1 the frame rate cap.
  auto* fps = itemsOf<MenuItemChoice>(*screen).at(1);
  clickArrow(*fps, -1);
  EXPECT_EQ(25, options->maxFps);
  clickArrow(*fps, -1);
  EXPECT_EQ(25, options->maxFps) << "the lowest cap";
  spy->calls.clear();
  leave();
  EXPECT_EQ((std::vector<Call>{{800, 600}}), spy->calls);
  EXPECT_EQ(0, resets());
  // The new cap took effect without a reset: 1 / 25 = 0.04 seconds per frame.
  EXPECT_DOUBLE_EQ(0.04, engine->timer->frameInterval);

  // The next mode up: the device resets for the new size.
  screen = open(new ContextAdvancedOptions);
  clickArrow(*itemsOf<MenuItemTextChoice>(*screen).at(0), 1);
  EXPECT_EQ(2, screen->selectedMode);
  spy->calls.clear();
  leave();
  EXPECT_EQ((std::vector<Call>{{1024, 768}}), spy->calls);
  EXPECT_EQ(1, resets());
  EXPECT_EQ(1024, graphics->videoModeWidth);
}

TEST_F(OptionsScreensTest, WithoutVideoModesTheAdvancedScreenAppliesAtTheCurrentSize) {
  setVideoModes({});
  auto* screen = open(new ContextAdvancedOptions);
  EXPECT_TRUE(screen->videoModeNames.empty());
  auto* modes = itemsOf<MenuItemTextChoice>(*screen).at(0);
  // With no names there is no index to move to in either direction, so both arrows are tried.
  clickArrow(*modes, 1);
  clickArrow(*modes, -1);
  EXPECT_EQ(UString(), modes->getValueText());
  spy->calls.clear();
  leave();
  // With no mode to take a size from, the hand-over falls back to -1, -1.
  EXPECT_EQ((std::vector<Call>{{-1, -1}}), spy->calls);
}

TEST_F(OptionsScreensTest, LetterboxIsDisabledWhileFullScreenIsOff) {
  options->bFullScreen = false;
  auto* screen = open(new ContextAdvancedOptions);
  EXPECT_TRUE(screen->letterbox->bDisabled);
  clickItem(*screen->letterbox);
  EXPECT_TRUE(options->bLetterbox) << "a disabled box ignores the click";

  clickItem(*screen->fullScreen);
  ASSERT_TRUE(options->bFullScreen);
  // One more turn lets the letterbox item follow the switch before its state is checked.
  step();
  EXPECT_FALSE(screen->letterbox->bDisabled);
  EXPECT_TRUE(options->bLetterbox) << "the switch leaves the value alone";
  clickItem(*screen->letterbox);
  EXPECT_FALSE(options->bLetterbox);
}

TEST_F(OptionsScreensTest, ACapturedKeyIsTakenFromEveryOtherBinding) {
  // Player 1's "Move up" on W, player 2's default "Move up".
  auto* keys = open(new ContextPlayerKeys(1));
  bind(*itemsOf<MenuItemKey>(*keys).at(0), platform::DIK_W);
  EXPECT_EQ(platform::DIK_W, options->keyUp[0]);
  // W was player 2's default, and 0 means no key. The other player's binding is cleared although
  // that player's screen is not open.
  EXPECT_EQ(0, options->keyUp[1]);
  leave();
  keys = open(new ContextPlayerKeys(2));
  MenuItemKey* up2 = itemsOf<MenuItemKey>(*keys).at(0);
  EXPECT_EQ(&options->keyUp[1], up2->binding);
  EXPECT_EQ(UString(), up2->getValueText()) << "player 2's row shows an empty name";
  leave();

  // The chat key on the left arrow clears player 1's "Move left".
  auto* keyboard = open(new ContextKeyboardOptions);
  MenuItemKey* chat = itemsOf<MenuItemKey>(*keyboard).at(0);
  EXPECT_EQ(&options->keyChat, chat->binding);
  bind(*chat, platform::DIK_LEFT);
  EXPECT_EQ(platform::DIK_LEFT, options->keyChat);
  EXPECT_EQ(0, options->keyLeft[0]);
}

TEST_F(OptionsScreensTest, TheFixedKeyboardRowsAreOutOfReachAndShowTheirKeys) {
  auto* screen = open(new ContextKeyboardOptions);
  std::vector<MenuItem*> fixed;
  for (MenuItem* item : itemsOf<MenuItem>(*screen))
    if (typeid(*item) == typeid(MenuItem)) fixed.push_back(item);
  ASSERT_EQ(2u, fixed.size());
  const std::vector<XafBase*> reached = navigation(*screen);
  EXPECT_EQ(5u, reached.size()) << "sensitivity, chat, the two players and Back";
  for (MenuItem* row : fixed) {
    EXPECT_TRUE(row->bDisabled);
    EXPECT_EQ(reached.end(), std::find(reached.begin(), reached.end(), row));
    clickItem(*row);
    EXPECT_EQ(screen, root->getTop());
    EXPECT_FALSE(row->bClicked);
  }
  EXPECT_EQ(u"Bring up menu while playing (can't be changed)", fixed[0]->disabledHint);

  std::vector<UString> values;
  for (TextLabel* label : itemsOf<TextLabel>(*screen))
    if (label->color.argb == 0xff800000u) values.push_back(label->text);
  EXPECT_EQ((std::vector<UString>{input().inputNames[1], u"Ctrl-Alt-X"}), values);
  // The comparison above would also hold if the input's name were empty on both sides, so the name
  // itself is checked.
  EXPECT_FALSE(values[0].empty());
}

TEST_F(OptionsScreensTest, PlayersLeaveTheJoystickScreenOnDifferentJoysticks) {
  struct Case {
    const char* what;
    int player;  // whose screen
    int p1, p2;  // joystick indices before
    int p1After, p2After;
  };
  // Indices count from 0 and the names in the texts from 1. The click moves the screen's own
  // player one joystick on; if the other player is already there, that one moves to the next,
  // wrapping after the fourth. In the second row player 1 goes from 2 to 3, so player 2 goes from
  // 3 to (3 + 1) % 4 = 0.
  const Case cases[] = {
      {"player 1 takes joystick 2: player 2 moves to 3", 1, 0, 1, 1, 2},
      {"player 1 takes joystick 4: player 2 moves to 1", 1, 2, 3, 3, 0},
      {"player 2 takes joystick 2: player 1 moves to 3", 2, 1, 0, 2, 1},
      {"different joysticks stay", 1, 0, 2, 1, 2},
  };
  for (const Case& c : cases) {
    options->joystickNumber = {c.p1, c.p2};
    auto* screen = open(new ContextPlayerJoystick(c.player));
    EXPECT_EQ((std::vector<UString>{u"(1) Pad 1", u"(2) Pad 2", u"(3) --", u"(4) --"}), screen->joystickNames);
    clickArrow(*itemsOf<MenuItemTextChoice>(*screen).at(0), 1);
    // The result is read after leaving, when the two players must no longer share a joystick.
    leave();
    EXPECT_EQ(c.p1After, options->joystickNumber[0]) << c.what;
    EXPECT_EQ(c.p2After, options->joystickNumber[1]) << c.what;
  }
}

TEST_F(OptionsScreensTest, TheJoystickScreenBindsThePlayersButtons) {
  auto* screen = open(new ContextPlayerJoystick(2));
  const std::vector<MenuItemKey*> rows = itemsOf<MenuItemKey>(*screen);
  ASSERT_EQ(3u, rows.size());
  EXPECT_EQ(&options->joystickFire[1], rows[0]->binding);
  EXPECT_EQ(&options->joystickMissile[1], rows[1]->binding);
  EXPECT_EQ(&options->joystickMenu[1], rows[2]->binding);
  // Any code binds anywhere: a key on a joystick screen, taken from player 1's fire key.
  bind(*rows[0], platform::DIK_SPACE);
  EXPECT_EQ(platform::DIK_SPACE, options->joystickFire[1]);
  EXPECT_EQ(0, options->keyFire[0]);
}

TEST_F(OptionsScreensTest, TheDeadZoneAppliesOnEachClickAndOnLeaving) {
  auto* screen = open(new ContextJoystickOptions);
  MenuItemBar* bar = itemsOf<MenuItemBar>(*screen).at(0);
  options->joystickDeadZone = 1;
  clickArrow(*bar, -1);
  EXPECT_EQ(0, options->joystickDeadZone);
  EXPECT_DOUBLE_EQ(0.0, input().joystickDeadZone) << "the raw axis";
  // A value that came without a click reaches the input on leaving.
  options->joystickDeadZone = 24;
  leave();
  // The stored 24 becomes 0.5 in the input, as the stored 0 became 0.0 above.
  EXPECT_DOUBLE_EQ(0.5, input().joystickDeadZone);
}

TEST_F(OptionsScreensTest, FireTakingMissilesButtonGivesMissileFiresOldOne) {
  auto* screen = open(new ContextMouseOptions);
  const std::vector<MenuItemMouseButton*> selectors = itemsOf<MenuItemMouseButton>(*screen);
  ASSERT_EQ(2u, selectors.size());
  EXPECT_EQ(&options->mouseFireButton, selectors[0]->value);
  clickArrow(*selectors[0], 1);
  // Fire starts on button 0 and missile on 1. Unlike a captured key, which leaves the other
  // binding at 0 for none, a taken mouse button is swapped, so both actions keep one.
  EXPECT_EQ(1, options->mouseFireButton);
  EXPECT_EQ(0, options->mouseMissileButton);
  EXPECT_EQ(u"Right-click", selectors[0]->getValueText());
  EXPECT_EQ(u"Left-click", selectors[1]->getValueText());
}

TEST_F(OptionsScreensTest, TouchDescriptionsFollowEachClickAndBreakAtTheBar) {
  // The lines of each description block, top block first.
  auto descriptions = [](ContextTouchOptions& screen) {
    std::vector<std::vector<UString>> blocks;
    for (MultiLineLabel* block : itemsOf<MultiLineLabel>(*screen.descriptionHolder)) {
      // An empty entry is added before the lines are read, so a block without lines still counts
      // and would show up in the comparison.
      blocks.emplace_back();
      for (TextLabel* line : itemsOf<TextLabel>(*block)) blocks.back().push_back(line->text);
    }
    return blocks;
  };
  auto* screen = open(new ContextTouchOptions);
  using Blocks = std::vector<std::vector<UString>>;
  // The screen starts with control method 1 and firing mode 0, control method on top.
  EXPECT_EQ((Blocks{{u"Drag anywhere."}, {u"Fires all the time."}}), descriptions(*screen));

  clickArrow(*screen->controlMethod, -1);
  EXPECT_EQ(0, options->controlMethod);
  EXPECT_EQ((Blocks{{u"Your spaceship follows", u"your finger."}, {u"Fires all the time."}}), descriptions(*screen));

  clickArrow(*screen->firingMode, 1);
  EXPECT_EQ(1, options->firingMode);
  EXPECT_EQ((Blocks{{u"Your spaceship follows", u"your finger."}, {u"Fires while touching."}}), descriptions(*screen));
  // The blocks are fetched again after the clicks, so the positions checked are those of the
  // blocks the holder has now.
  const std::vector<MultiLineLabel*> blocks = itemsOf<MultiLineLabel>(*screen->descriptionHolder);
  ASSERT_EQ(2u, blocks.size());
  EXPECT_FLOAT_EQ(95.0f, blocks[0]->position.y);
  EXPECT_FLOAT_EQ(-30.0f, blocks[1]->position.y);
}

}  // namespace
