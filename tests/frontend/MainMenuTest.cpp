// The main menu and its greeting on the headless engine with the game's records: the user data
// saved at each activation, the crash command's modifiers, the greeting's hint and hit box, the
// first player's name dialog, the screens the buttons open, and the ways out (Quit, Escape).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "career/DataFileNames.h"
#include "frontend/ContextCredits.h"
#include "frontend/ContextEnterName.h"
#include "frontend/ContextHallOfFame.h"
#include "frontend/ContextMain.h"
#include "frontend/ContextMainGame.h"
#include "frontend/ContextMessageBox.h"
#include "frontend/ContextOptions.h"
#include "frontend/ContextPlayers.h"
#include "frontend/ContextStartGame.h"
#include "frontend/MenuItemBack.h"
#include "frontend/MenuItemButton.h"
#include "frontend/MenuItemLink.h"
#include "frontend/PlayerGreeting.h"
#include "generated/TextKey.h"
#include "platform/InputTypes.h"
#include "render/ContextBlender.h"
#include "render/ScreenRegistry.h"
#include "render/TextAlignFlags.h"
#include "render/TextLabel.h"
#include "runtime/GameConfiguration.h"
#include "runtime/OwnLinks.h"
#include "runtime/ProfileManager.h"
#include "support/FatalText.h"
#include "support/LogCapture.h"
#include "support/MenuTestSupport.h"

namespace {

using menutest::WidgetTest;

// How often the user data was saved while the capture ran.
long savesIn(const LogCapture& capture) {
  const std::vector<std::string> texts = capture.texts();
  return std::count(texts.begin(), texts.end(), "Global::saveUserData(): Saving.");
}

class MainMenuTest : public WidgetTest {
 protected:
  void SetUp() override {
    world.texts.at(0, CONFIRM) = u"Are you sure?";
    world.texts.at(0, HELLO) = u"Hello, %s!";
    world.texts.at(0, CLICKTOCHANGEPLAYERS) = u"Click here to change players.";
    world.texts.at(0, IOS_CLICKTOCHANGEPLAYERS) = u"Tap here to change players.";
    WidgetTest::SetUp();
    profiles = globals->profileManager;
    setCurrentName(u"Ann");
  }

  // One profile, current, with that name (empty: none yet).
  void setCurrentName(const UString& name) {
    while (profiles->getProfileCount() > 0) profiles->deleteProfile(0);
    if (!name.empty()) profiles->addProfile(name);
    profiles->currentProfile = 0;
  }
  void pressKey(int code) {
    key(code, true);
    step();
    key(code, false);
    step();
  }

  ProfileManager* profiles = nullptr;
};

TEST_F(MainMenuTest, EveryActivationSavesTheUserData) {
  const std::filesystem::path configuration = toUtf8(getConfigurationFilePath());
  const std::filesystem::path profileFile = toUtf8(getProfileFilePath());
  std::filesystem::remove(configuration);
  std::filesystem::remove(profileFile);
  LogCapture capture;
  auto* menu = open<ContextMainGame>();
  EXPECT_TRUE(std::filesystem::exists(configuration));
  EXPECT_TRUE(std::filesystem::exists(profileFile));
  EXPECT_EQ(1, savesIn(capture));

  // A screen over the menu and back: saved again when the menu is on top once more.
  std::filesystem::remove(configuration);
  std::filesystem::remove(profileFile);
  clickItem(*menu->optionsButton);
  ASSERT_NE(nullptr, dynamic_cast<ContextOptions*>(root->getTop()));
  EXPECT_FALSE(std::filesystem::exists(configuration)) << "not while the options are on top";
  pressKey(platform::DIK_ESCAPE);
  ASSERT_EQ(menu, root->getTop());
  EXPECT_TRUE(std::filesystem::exists(configuration));
  EXPECT_TRUE(std::filesystem::exists(profileFile));
  EXPECT_EQ(2, savesIn(capture));
}

TEST_F(MainMenuTest, ControlAltXAloneRaisesTheCrash) {
  struct Case {
    const char* name;
    std::vector<int> held;
    bool bCrash;
  };
  const Case cases[] = {
      {"Control+Alt", {platform::DIK_LCONTROL, platform::DIK_LMENU}, true},
      {"right Control+Alt", {platform::DIK_RCONTROL, platform::DIK_RMENU}, true},
      {"Control+Alt+Shift", {platform::DIK_LCONTROL, platform::DIK_LMENU, platform::DIK_LSHIFT}, false},
      {"Control", {platform::DIK_LCONTROL}, false},
      {"Alt", {platform::DIK_LMENU}, false},
      {"nothing", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* menu = open<ContextMain>();
    for (int code : c.held) key(code, true);
    step();
    key(platform::DIK_X, true);
    const std::string fatal = fatalText([&] { step(); });
    if (c.bCrash)
      EXPECT_EQ(0u,
                fatal.find(
                    "Error: Crash requested.\n Function: ContextMain::tickContents()\n File: ContextMain.cpp\n Line: "))
          << fatal;
    else
      EXPECT_EQ("no fatal error", fatal);
    // Held on, X is no new press.
    EXPECT_EQ("no fatal error", fatalText([&] { step(); }));
    key(platform::DIK_X, false);
    for (int code : c.held) key(code, false);
    step();
    menu->bFinished = true;
    step();
  }
}

TEST_F(MainMenuTest, TheGreetingNamesThePlayerAndItsHintFollowsTheInputMode) {
  auto* menu = open<ContextMain>();
  PlayerGreeting& greeting = *menu->greeting;
  EXPECT_EQ(u"Hello, Ann!", greeting.greetingLabel->text);
  EXPECT_NE(0, greeting.greetingLabel->flags & TEXT_GDI) << "names may hold characters the bitmap font lacks";
  input().setInputMode(INPUT_MODE_MOUSE);
  EXPECT_EQ(u"Click here to change players.", greeting.hintLabel->text);
  input().setInputMode(INPUT_MODE_KEYS);
  EXPECT_EQ(u"Tap here to change players.", greeting.hintLabel->text);
  input().setInputMode(INPUT_MODE_MOUSE);
  EXPECT_EQ(u"Click here to change players.", greeting.hintLabel->text);

  // Keyboard navigation reaches it half the font's height below the label's position.
  const float halfFont = static_cast<float>(globals->fontMedium->fontHeight / 2);
  EXPECT_EQ(menu->worldToPointer(Vector3f(0.0f, 35.0f - halfFont, 0.0f)), greeting.getNavigationPoint(0));
  EXPECT_EQ(NavigableItem::END_OF_POINTS, greeting.getNavigationPoint(1));
}

TEST_F(MainMenuTest, APressOnTheGreetingBoxOpensThePlayers) {
  // The box: x from -100 up to (not including) 100, y above -1 up to 35.
  struct Point {
    float x, y;
    bool bInside;
  };
  const Point edges[] = {{-100.0f, 0.0f, true},   {99.9f, 35.0f, true}, {0.0f, -0.9f, true}, {100.0f, 10.0f, false},
                         {-100.1f, 10.0f, false}, {0.0f, -1.0f, false}, {0.0f, 35.1f, false}};
  auto* menu = open<ContextMain>();
  for (const Point& p : edges)
    EXPECT_EQ(p.bInside, menu->greeting->isHovered(Vector3f(p.x, p.y, 0.0f))) << p.x << ", " << p.y;

  // Real presses, in the menu's coordinates: the colour shows the hover.
  mouseMove(100.0f, 20.0f);
  step();
  EXPECT_EQ(PlayerGreeting::NORMAL_COLOUR, menu->greeting->greetingLabel->color);
  // The window is larger than the logical screen: a pixel is less than a unit.
  for (const Point& p : {Point{100.5f, 20.0f, false}, Point{0.0f, -1.5f, false}}) {
    click(p.x, p.y);
    EXPECT_EQ(menu, root->getTop()) << p.x << ", " << p.y;
  }
  mouseMove(0.0f, 20.0f);
  step();
  EXPECT_EQ(PlayerGreeting::HOVER_COLOUR, menu->greeting->greetingLabel->color);
  click(0.0f, 20.0f);
  EXPECT_NE(nullptr, dynamic_cast<ContextPlayers*>(root->getTop()));
}

TEST_F(MainMenuTest, WithoutANameTheFirstPlayersDialogCoversTheMenuUntilOneIsEntered) {
  setCurrentName(u"");
  auto* menu = open<ContextMainGame>();
  // The fire key that skipped the story is still held and types on: what it types is not the
  // dialog's (the window drops its later repeats).
  input().charTyped(u' ');
  step();
  auto* dialog = dynamic_cast<ContextEnterName*>(root->getTop());
  ASSERT_NE(nullptr, dialog);
  EXPECT_EQ(u"", dialog->name);
  EXPECT_TRUE(globals->gameConfiguration->bProfileNameMissing);
  EXPECT_EQ(menu, dialog->prev) << "one dialog only";
  pressKey(platform::DIK_ESCAPE);
  EXPECT_EQ(dialog, root->getTop()) << "Escape does not close it";

  for (char16_t c : std::u16string_view(u"Zed\r")) type(c);
  step();
  ASSERT_EQ(menu, root->getTop());
  EXPECT_FALSE(globals->gameConfiguration->bProfileNameMissing);
  EXPECT_EQ(u"Hello, Zed!", menu->greeting->greetingLabel->text);
}

TEST_F(MainMenuTest, TheButtonsOpenTheirScreensAndAPlainMenuStartsNothing) {
  struct Case {
    const char* name;
    MenuItemButton* ContextMain::*button;
    bool (*opened)(Context*);
  };
  const Case cases[] = {
      {"hall of fame", &ContextMain::hallOfFameButton,
       [](Context* c) { return dynamic_cast<ContextHallOfFame*>(c) != nullptr; }},
      {"options", &ContextMain::optionsButton, [](Context* c) { return dynamic_cast<ContextOptions*>(c) != nullptr; }},
      {"credits", &ContextMain::creditsButton, [](Context* c) { return dynamic_cast<ContextCredits*>(c) != nullptr; }},
      {"start", &ContextMain::startButton, [](Context* c) { return dynamic_cast<ContextStartGame*>(c) != nullptr; }},
  };
  auto* menu = open<ContextMainGame>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clickItem(*(menu->*c.button));
    EXPECT_TRUE(c.opened(root->getTop()));
    root->getTop()->bFinished = true;
    steps(2);
    ASSERT_EQ(menu, root->getTop());
  }
  menu->bFinished = true;
  step();

  auto* plain = open<ContextMain>();
  clickItem(*plain->startButton);
  EXPECT_EQ(plain, root->getTop());
  EXPECT_FALSE(plain->startButton->bClicked) << "the click is taken";
}

TEST_F(MainMenuTest, QuitEndsWithoutAQuestionAndEscapeAsksFirst) {
  auto* menu = open<ContextMain>();
  pressKey(platform::DIK_ESCAPE);
  auto* box = dynamic_cast<ContextMessageBox*>(root->getTop());
  ASSERT_NE(nullptr, box);
  EXPECT_EQ(u"Are you sure?", box->text);
  clickItem(*box->secondButton);
  step();
  EXPECT_EQ(menu, root->getTop()) << "No keeps the menu";

  pressKey(platform::DIK_ESCAPE);
  box = dynamic_cast<ContextMessageBox*>(root->getTop());
  ASSERT_NE(nullptr, box);
  clickItem(*box->firstButton);
  steps(2);
  EXPECT_EQ(nullptr, root->getTop()) << "Yes ends the menu";

  menu = open<ContextMain>();
  clickItem(*menu->quitButton);
  EXPECT_EQ(nullptr, root->getTop());
  EXPECT_FALSE(root->bFinished);
}

TEST_F(MainMenuTest, TheWebsiteLinkIsAnOwnAddress) {
  auto* menu = open<ContextMain>();
  // While the website's host is the placeholder, the link opens the documentation, as Help does.
  EXPECT_TRUE(isPlaceholderLink(OWN_WEBSITE_URL));
  EXPECT_EQ(readmeLink(), menu->websiteButton->url);
  // The address with its query is one the link hands on once the host is real.
  EXPECT_TRUE(isOwnLink(UString(OWN_WEBSITE_URL) + ContextMain::WEBSITE_QUERY));
  openLink(*menu->websiteButton);
  EXPECT_EQ((std::vector<UString>{readmeLink()}), browser.opened);
  EXPECT_TRUE(root->bQuit);
}

TEST_F(MainMenuTest, TheGameMenuIsTheMainMenuScreen) {
  std::unique_ptr<Context> made(ScreenRegistry::create(ScreenRegistry::MAIN_MENU));
  auto* menu = dynamic_cast<ContextMainGame*>(made.get());
  ASSERT_NE(nullptr, menu);
  EXPECT_TRUE(menu->bAutoDelete && menu->bConfirmExit && menu->bClosable);
  EXPECT_EQ(static_cast<Context*>(globals->backgroundContext), menu->underlay);
  EXPECT_EQ(globals->snowfallContext, menu->overlay);
}

}  // namespace
