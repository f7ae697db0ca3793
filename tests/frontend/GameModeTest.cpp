// The game-mode and game-settings screens on the headless engine, driven by clicks and typing,
// with doubles registered for the career, network-wizard and net-manager screens: where each of
// the six modes leads, the check for a master server, the keyword that enables Next, the
// advanced options of a public Internet game and the difficulty limit.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ErrorManager.h"
#include "frontend/ContextGameSettings.h"
#include "frontend/ContextHelp.h"
#include "frontend/ContextMessageBox.h"
#include "frontend/ContextStartGame.h"
#include "frontend/GameButton.h"
#include "frontend/KeywordEntryItem.h"
#include "frontend/MenuItemCheckbox.h"
#include "frontend/MenuItemRadio.h"
#include "frontend/MenuItemTextChoice.h"
#include "frontend/WidgetHelpers.h"
#include "generated/TextKey.h"
#include "render/FontQuad.h"
#include "render/GameGlobal.h"
#include "render/ScreenRegistry.h"
#include "runtime/GameConfiguration.h"
#include "runtime/ProfileManager.h"
#include "runtime/TextTable.h"
#include "support/LogCapture.h"
#include "support/MenuTestSupport.h"
#include "support/RootContextTestSupport.h"

namespace {

using menutest::WidgetTest;
using roottest::RecordingScreen;

// Each test opens a game-mode or settings screen on the root context's stack, clicks its controls
// and reads off which screen then stands on top. SetUp swaps two registry factories for recording
// doubles and brings the shared configuration and profile list to a known start, and TearDown puts
// the factories back. topScreen turns the top of the stack into a short string, so a table of
// cases can hold its expectation as plain text. The fixture is built once per test, not once per
// case, so tests that loop over cases end each pass with closeAll to start the next on an empty
// stack.
class GameModeTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // fill hands back the factory that was registered before; it has to be kept, because the
    // registry outlives the test.
    savedWizard = ScreenRegistry::fill(ScreenRegistry::NETWORK_WIZARD, &roottest::makeRecordingScreen<"wizard">);
    savedCareer = ScreenRegistry::fill(ScreenRegistry::CAREER, &roottest::makeRecordingScreen<"career">);
    options = globals->gameConfiguration;
    // Every test starts with no network, no master server and no keyword, and sets just what it
    // needs before it opens a screen.
    options->bNetworkSetUp = false;
    options->masterServer = NetAddress();
    options->gameKeyword.store(u"");
    profiles = globals->profileManager;
    while (profiles->getProfileCount() > 0) profiles->deleteProfile(0);
    // The loop above deletes index 0 until the count is zero, so Ann is the only profile from here
    // on.
    profiles->addProfile(u"Ann");
  }
  void TearDown() override {
    ScreenRegistry::fill(ScreenRegistry::NETWORK_WIZARD, savedWizard);
    ScreenRegistry::fill(ScreenRegistry::CAREER, savedCareer);
    WidgetTest::TearDown();
  }

  // The radio of a mode, in the order they were added.
  static MenuItemRadio* radio(ContextStartGame& screen, int i) {
    // n goes up only for children that are radios, since the cast is tested before n++ runs.
    // Labels and buttons in between use up no index: i = 2 gives the third radio wherever it
    // stands. With fewer radios the result is null.
    int n = 0;
    for (BasicLink* child = screen.firstChild; child; child = child->next)
      if (auto* item = dynamic_cast<MenuItemRadio*>(child); item && n++ == i) return item;
    return nullptr;
  }
  // Gives the first direct child of the type or of a class derived from it, or null. An item
  // inside a group is not found this way, as the walk does not go down into children.
  template <typename Item>
  static Item* findItem(Context& screen) {
    for (BasicLink* child = screen.firstChild; child; child = child->next)
      if (auto* item = dynamic_cast<Item*>(child)) return item;
    return nullptr;
  }
  // What stands on top of the stack now, in the words of the table below.
  std::string topScreen() const {
    // An empty stack gives a null top; both casts then give null too and the answer is "other".
    Context* top = root->getTop();
    if (auto* settings = dynamic_cast<ContextGameSettings*>(top))
      return "settings " + std::to_string(settings->gameType) + " " + std::to_string(settings->bFriendsGame);
    // The net manager's double is named by three numbers: game type, friends flag and the choice
    // to ignore ongoing games. "net manager 3 0 1" is thus a public Internet game with that box
    // ticked.
    if (auto* recording = dynamic_cast<RecordingScreen*>(top)) return recording->name;
    return "other";
  }
  // Finishes every screen on the stack.
  void closeAll() {
    // Ends only because a step takes a finished screen off the stack; the screen below then
    // becomes the top and gets its turn.
    while (Context* top = root->getTop()) {
      top->bFinished = true;
      step();
    }
  }

  ScreenRegistry::Factory savedWizard = nullptr;
  ScreenRegistry::Factory savedCareer = nullptr;
  // As a member it exists before SetUp runs and until after TearDown, so neither has to mention
  // it.
  roottest::FilledSeam<NetManagerScreenSeam> netManagerSeam{&roottest::makeNetManagerDouble};
  // Borrowed from the globals, like profiles below; the fixture deletes neither.
  GameConfiguration* options = nullptr;
  ProfileManager* profiles = nullptr;
};

TEST_F(GameModeTest, EachModeLeadsToItsNextScreenWithTheLoggedGameType) {
  struct Case {
    int selection;
    bool bNetworkSetUp;
    // Written just as topScreen words it.
    const char* next;
    const char* logged;            // game type, friends flag
    // Left empty where Next opens no wizard; the loop tests its first character to skip the wizard
    // part.
    const char* afterWizard = "";  // where a wizard that set the network up leads on to
  };
  // Selections 3 and 4 share game type 3 and differ in the friends flag alone, so after the wizard
  // one expects "settings 3 1" and the other "settings 3 0". From selection 5 on the two numbers
  // part as well: it logs game type 4.
  const Case cases[] = {
      {0, false, "career", "0, bFriendsGame=0"},  // solo needs no network
      {0, true, "career", "0, bFriendsGame=0"},
      {1, false, "settings 1 0", "1, bFriendsGame=0"},
      {2, false, "wizard", "2, bFriendsGame=0", "settings 2 0"},
      {2, true, "settings 2 0", "2, bFriendsGame=0"},
      {3, false, "wizard", "3, bFriendsGame=1", "settings 3 1"},
      {3, true, "settings 3 1", "3, bFriendsGame=1"},
      {4, false, "wizard", "3, bFriendsGame=0", "settings 3 0"},
      {4, true, "settings 3 0", "3, bFriendsGame=0"},
      {5, false, "net manager 4 0 0", "4, bFriendsGame=0"},  // playback skips the settings
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.selection << ", network set up " << c.bNetworkSetUp);
    options->bNetworkSetUp = c.bNetworkSetUp;
    auto* screen = open<ContextStartGame>();
    EXPECT_EQ(0, screen->selection) << "solo is chosen at first";
    clickItem(*radio(*screen, c.selection));
    ASSERT_EQ(c.selection, screen->selection);
    // Capturing starts after the radio's click, so the lines counted below come from Next and what
    // follows it.
    LogCapture log;
    clickItem(*screen->nextButton);
    EXPECT_EQ(c.next, topScreen());
    // The root context also names the screen that comes on top.
    std::vector<std::string> lines;
    for (const std::string& line : log.texts())
      if (line.starts_with("ContextStartGame")) lines.push_back(line);
    // Exactly one line: a screen that started its successor twice would fail here even if the
    // right one ended up on top.
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(std::string("ContextStartGame::tickContents(): Starting net manager for gametype ") + c.logged, lines[0]);
    if (c.selection == 5) {
      EXPECT_EQ(root->getTop(), gameGlobal()->netManager) << "kept as the globals' net manager";
    }

    // The game-mode screen stays below what it opened, with the choice kept; a wizard cancelled
    // leads nowhere.
    root->getTop()->bFinished = true;
    step();
    EXPECT_EQ(screen, root->getTop());
    EXPECT_EQ(c.selection, screen->selection);
    // A second step catches a screen that goes on by itself one frame late, after it has come back
    // to the top.
    step();
    EXPECT_EQ(screen, root->getTop());
    if (*c.afterWizard) {
      // A wizard finished has set the network up: the chosen mode goes on without a second Next.
      clickItem(*screen->nextButton);
      ASSERT_EQ("wizard", topScreen());
      // The double sets up nothing, so the test writes the flag in its place, and does so before
      // the wizard finishes. This flag is the one difference from the cancelled wizard above.
      options->bNetworkSetUp = true;
      root->getTop()->bFinished = true;
      step();
      EXPECT_EQ(c.afterWizard, topScreen());
    }
    closeAll();
  }
}

// Six rows two above to three below the middle at the menus' usual spacing would put the last
// description under the bottom buttons of the 480-unit screen: the rows close up instead.
TEST_F(GameModeTest, TheSixModesStandClearOfTheTitleAndOfTheBottomButtons) {
  auto* screen = open<ContextStartGame>();
  // y runs upwards from the middle of the screen, so cornerY is the top edge and its negative the
  // bottom edge.
  const float top = static_cast<float>(screen->cornerY), buttonHalf = screen->nextButton->frameHeight() / 2.0f;
  // How far a row reaches below its middle with its description: 15 units to the middle of the
  // text and half a line more. A font 20 units high would give 25.
  const float descriptionReach = 15.0f + static_cast<float>(fontSmall().fontHeight) / 2.0f;
  float previous = top;
  for (int i = 0; i < 6; ++i) {
    MenuItemRadio* row = radio(*screen, i);
    ASSERT_NE(nullptr, row);
    const float y = row->position.y, half = row->frameHeight() / 2.0f;
    SCOPED_TRACE(i);
    // The first row is held against the lower edge of the title, later ones against the row above.
    // Taking half from both sides asks for more than a full row height between two middles: with
    // half = 12 they must be over 24 apart.
    EXPECT_LT(y + half, previous - (i == 0 ? static_cast<float>(fontLarge().fontHeight) / 2.0f : half))
        << "each row below the title and the row above";
    // The lower of the two edges counts, the frame's or the description's, whichever reaches
    // further down.
    EXPECT_GT(std::min(y - half, y - descriptionReach), -top + buttonHalf) << "above the bottom buttons";
    previous = y;
  }
  // Rows centred on zero have first and last positions that cancel out; one unit of slack allows
  // for rounding, such as 40 and -39.5.
  EXPECT_NEAR(0.0f, radio(*screen, 0)->position.y + radio(*screen, 5)->position.y, 1.0f) << "the rows centred";
}

TEST_F(GameModeTest, SoloNeverStartsTheGameItself) {
  auto* screen = open<ContextStartGame>();
  // No radio is clicked: solo is the choice a new screen starts with.
  clickItem(*screen->nextButton);
  auto* career = dynamic_cast<RecordingScreen*>(root->getTop());
  ASSERT_NE(nullptr, career);
  EXPECT_EQ("career", career->name);
  EXPECT_EQ(nullptr, gameGlobal()->netManager) << "only the career screen starts a solo game";
  closeAll();
}

TEST_F(GameModeTest, HelpOpensTheHelpScreenAndCancelLeaves) {
  auto* screen = open<ContextStartGame>();
  clickItem(*screen->helpButton);
  ASSERT_NE(nullptr, dynamic_cast<ContextHelp*>(root->getTop()));
  root->getTop()->bFinished = true;
  step();
  ASSERT_EQ(screen, root->getTop());
  int cancels = 0;
  // The screen has no member for Cancel used here, so the button is found by its caption in the
  // current language. The loop must stop right after the click, since the click closes the screen
  // and its children may be gone before child->next is read.
  for (BasicLink* child = screen->firstChild; child; child = child->next)
    if (auto* item = dynamic_cast<MenuItem*>(child); item && item->caption == xaf->pLanguage->getText(CANCEL)) {
      ++cancels;
      clickItem(*item);
      break;
    }
  EXPECT_EQ(1, cancels);
  EXPECT_EQ(nullptr, root->getTop()) << "Cancel goes back to whatever opened the screen";
}

TEST_F(GameModeTest, AChoiceOutsideTheSixModesIsFatal) {
  auto* screen = open<ContextStartGame>();
  // No radio gives this value, so it is written straight into the field.
  screen->selection = ContextStartGame::MODE_COUNT;
  try {
    // Called directly instead of through step, so the exception comes straight to the catch below.
    screen->tickContents(screen->time, 0.0);
    ADD_FAILURE() << "no fatal error";
  } catch (const FatalError& error) {
    EXPECT_NE(std::string::npos, toUtf8(error.text).find("Should not be here.")) << toUtf8(error.text);
    EXPECT_NE(std::string::npos, toUtf8(error.text).find("ContextStartGame::tickContents")) << toUtf8(error.text);
  }
  // The screen is still on the stack; a later tick with the bad value would throw again outside
  // the try block.
  screen->selection = 0;
}

TEST_F(GameModeTest, AnInternetGameWithoutAKnownMasterServerShowsTheUnavailableBox) {
  auto* settings = open<ContextGameSettings>(3, false);
  clickItem(*settings->nextButton);
  auto* box = dynamic_cast<ContextMessageBox*>(root->getTop());
  ASSERT_NE(nullptr, box);
  EXPECT_EQ(xaf->pLanguage->getText(NETGAMESUNAVAILABLE), box->text);
  EXPECT_TRUE(box->title.empty());
  EXPECT_EQ(nullptr, box->secondButton) << "OK alone";
  EXPECT_EQ(nullptr, gameGlobal()->netManager);
  box->bFinished = true;
  step();
  EXPECT_EQ(settings, root->getTop()) << "the settings stay";

  // Only 0.0.0.0 port 0 stands for no server.
  options->masterServer = NetAddress(0, 7777);
  // The same screen is used again: the address is looked at on each press of Next, not once at
  // opening.
  clickItem(*settings->nextButton);
  EXPECT_EQ("net manager 3 0 0", topScreen());
  EXPECT_EQ(root->getTop(), gameGlobal()->netManager);
}

TEST_F(GameModeTest, ALanGameNeedsNoMasterServer) {
  auto* settings = open<ContextGameSettings>(2, false);
  EXPECT_EQ(nullptr, settings->wizardButton);
  EXPECT_EQ(nullptr, findItem<KeywordEntryItem>(*settings));
  EXPECT_EQ(nullptr, findItem<GameButton>(*settings));
  clickItem(*settings->nextButton);
  EXPECT_EQ("net manager 2 0 0", topScreen());
  // The settings finished: closing the net manager returns to the screen below them.
  root->getTop()->bFinished = true;
  step();
  EXPECT_EQ(nullptr, root->getTop());
}

TEST_F(GameModeTest, TheAdvancedOptionsOfAnInternetGameReachTheNetManager) {
  options->masterServer = NetAddress(0x0a000001, 7777);
  // Starts above the lowest value, so that the left arrow further down has room to go from 2 to 1.
  options->searchRange = 2;
  auto* settings = open<ContextGameSettings>(3, false);
  EXPECT_EQ(nullptr, findItem<KeywordEntryItem>(*settings)) << "no keyword in a public game";
  auto* group = findItem<GameButton>(*settings);
  ASSERT_NE(nullptr, group);
  auto* ignoreOngoing = dynamic_cast<MenuItemCheckbox*>(group->firstChild);
  ASSERT_NE(nullptr, ignoreOngoing) << "the box stands in the group";
  EXPECT_EQ(MenuItem::CAPTION_RIGHT, ignoreOngoing->captionLocation);

  // The first click opens the group, the second ticks the box inside it.
  click(ignoreOngoing->position.x, ignoreOngoing->position.y + 70.0f);
  ASSERT_TRUE(group->bExpanded);
  clickItem(*ignoreOngoing);
  EXPECT_TRUE(settings->bIgnoreOngoingGames);
  // The range's left arrow stands 24 units inside its 256-wide frame.
  MenuItemTextChoice* range = nullptr;
  // The range is told from other text choices by the address of the variable it edits.
  for (BasicLink* child = settings->firstChild; child; child = child->next)
    if (auto* item = dynamic_cast<MenuItemTextChoice*>(child); item && item->value == &options->searchRange)
      range = item;
  ASSERT_NE(nullptr, range);
  // The frame is centred on the position, so its left edge is 128 units away and the arrow 128 -
  // 24 = 104.
  click(range->position.x - 104.0f, range->position.y);
  EXPECT_EQ(1, options->searchRange) << "written straight into the configuration";

  // A visit to the wizard comes between the tick and Next, so the final 1 in "net manager 3 0 1"
  // also shows that the settings keep the tick meanwhile.
  clickItem(*settings->wizardButton);
  EXPECT_EQ("wizard", topScreen());
  root->getTop()->bFinished = true;
  step();
  clickItem(*settings->nextButton);
  EXPECT_EQ("net manager 3 0 1", topScreen());
}

TEST_F(GameModeTest, AFriendsGameNeedsAKeywordBeforeNext) {
  // With a server known, the keyword is the only thing that can hold Next back.
  options->masterServer = NetAddress(0x0a000001, 7777);
  auto* settings = open<ContextGameSettings>(3, true);
  EXPECT_EQ(nullptr, findItem<GameButton>(*settings)) << "no advanced options in a friends game";
  ASSERT_NE(nullptr, settings->wizardButton);
  auto* keyword = findItem<KeywordEntryItem>(*settings);
  ASSERT_NE(nullptr, keyword);
  EXPECT_TRUE(settings->nextButton->bDisabled);
  clickItem(*settings->nextButton);
  EXPECT_EQ(settings, root->getTop()) << "a disabled Next does nothing";

  // The pointer goes over the field and a step passes before the first key, so that the typing
  // lands there.
  mouseMove(keyword->position.x, keyword->position.y);
  step();
  type(u'k');
  step();
  EXPECT_FALSE(settings->nextButton->bDisabled);
  EXPECT_EQ(u"k", options->gameKeyword.retrieve()) << "every edit goes into the configuration";
  // 8 is the backspace character; it empties the field again, which must disable Next once more.
  type(8);
  step();
  EXPECT_TRUE(settings->nextButton->bDisabled);
  EXPECT_EQ(u"", options->gameKeyword.retrieve());

  // The loop types 17 letters and then the literal's closing null character. The first 15 stay; p,
  // q and the null must leave the text unchanged.
  for (char16_t c : u"abcdefghijklmnopq") type(c);
  EXPECT_EQ(u"abcdefghijklmno", options->gameKeyword.retrieve()) << "15 characters at most";
  clickItem(*settings->nextButton);
  EXPECT_EQ("net manager 3 1 0", topScreen());
}

TEST_F(GameModeTest, TheKeywordFieldStartsWithTheStoredKeyword) {
  options->gameKeyword.store(u"owls");
  auto* settings = open<ContextGameSettings>(3, true);
  EXPECT_EQ(u"owls", findItem<KeywordEntryItem>(*settings)->text);
  // A stored keyword counts like a typed one, so Next works without any edit.
  EXPECT_FALSE(settings->nextButton->bDisabled);
}

TEST_F(GameModeTest, TheThirdDifficultyNeedsTheProfilesOption) {
  struct Case {
    bool bOption;
    std::int32_t stored;
    std::int32_t shown;
    std::int32_t maximum;
  };
  const Case cases[] = {
      {false, 2, 1, 1},  // lowered in the profile itself
      {true, 2, 2, 2},
      {false, 1, 1, 1},
      {false, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "option " << c.bOption << ", difficulty " << c.stored);
    // Both values must be in the profile before the screen opens, because opening is what lowers a
    // difficulty above the maximum.
    profiles->setUnlockableOption(UNLOCKABLE_DIFFICULTY_2, c.bOption);
    profiles->setDifficulty(c.stored);
    auto* settings = open<ContextGameSettings>(1, false);
    // Read from the profile and not from the choice item: stored 2 without the option must already
    // have become 1 there.
    EXPECT_EQ(c.shown, profiles->getDifficulty());
    auto* choice = findItem<MenuItemTextChoice>(*settings);
    ASSERT_NE(nullptr, choice);
    EXPECT_EQ(c.maximum, choice->maximum);
    EXPECT_EQ(ENUMDIFFICULTY0, choice->textBase);
    // The right arrow never passes the maximum, and the profile follows the choice.
    const std::int32_t raised = std::min(c.shown + 1, c.maximum);
    click(choice->position.x + 104.0f, choice->position.y);
    EXPECT_EQ(raised, profiles->getDifficulty());
    click(choice->position.x - 104.0f, choice->position.y);
    EXPECT_EQ(raised - 1, profiles->getDifficulty());
    closeAll();
  }
}

}  // namespace
