// The players screen and the name dialog on the headless engine, on the game's profile manager,
// driven by clicks, touches, keys and typed characters: the limits of Add and Delete, Delete's
// question, the rows' hit boxes, and the name dialog's characters, sounds, layouts and ways out.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/ContextEnterName.h"
#include "frontend/ContextMessageBox.h"
#include "frontend/ContextPlayers.h"
#include "frontend/MenuItemButton.h"
#include "frontend/MenuItemNameEdit.h"
#include "frontend/PlayerListRows.h"
#include "generated/TextKey.h"
#include "platform/AudioMixer.h"
#include "platform/InputTypes.h"
#include "render/NamedResources.h"
#include "render/TextLabel.h"
#include "runtime/GameConfiguration.h"
#include "runtime/ProfileManager.h"
#include "runtime/Sound.h"
#include "runtime/XafAudio.h"
#include "support/LogCapture.h"
#include "support/MenuTestSupport.h"

namespace {

using menutest::WidgetTest;

// Each test sets the profile list directly on the game's ProfileManager, drives a screen with
// input, then reads the same manager back, so a result never depends on what the screen shows.
class PlayersTest : public WidgetTest {
 protected:
  void SetUp() override {
    world.texts.at(0, CONFIRM) = u"Are you sure?";
    WidgetTest::SetUp();
    // Borrowed from globals, so it can only be taken once the base set-up has run.
    profiles = globals->profileManager;
    // A voice long enough to be still playing when the test looks for it.
    Sound* pop = findSound(u"pop");
    // The order matters: the old sample is let go before its file is overwritten, and the sound is
    // recreated only after the write, so that it is built from the new tone.
    pop->releaseSample();
    // 22050 * 4 samples at 22050 Hz last four seconds. The backspace test relies on this rate when
    // it looks for voices at 44100 Hz.
    const std::vector<std::uint8_t> tone = platform::VorbisEncoder::encodeTone(22050, 1, 22050 * 4);
    testsupport::writeFile(toUtf8(pop->name), std::string(tone.begin(), tone.end()));
    pop->recreateSound();
    // Tests pop twice in a row, a typed character and then a backspace, and both must become
    // voices that can be counted.
    pop->minReplayInterval = 0.0;
  }

  // Deletes index 0 until the list is empty, then adds in order, so a name's place in the argument
  // is its profile index. The current index is written last, whatever the deletes and adds did to
  // it; it is not checked against the list.
  void setProfiles(const std::vector<UString>& names, std::int32_t current) {
    while (profiles->getProfileCount() > 0) profiles->deleteProfile(0);
    for (const UString& name : names) profiles->addProfile(name);
    profiles->currentProfile = current;
  }
  // A copy in index order, so one comparison covers the number of profiles, their names and their
  // order.
  std::vector<UString> names() const {
    std::vector<UString> all;
    for (std::int32_t i = 0; i < profiles->getProfileCount(); ++i) all.push_back(profiles->getProfileName(i));
    return all;
  }

  // Sends one UTF-16 unit at a time, so a character outside the basic plane arrives as two:
  // U+1F600 comes as d83d, then de00.
  void typeText(std::u16string_view text) {
    for (char16_t c : text) type(c);
  }
  // Takes world coordinates and converts them to whole window pixels. The step between down and up
  // lets the engine see the finger resting for a turn; without it, press and release would fall
  // into the same turn.
  void tap(float x, float y) {
    const Vector3f at = menutest::windowPoint(input(), x, y);
    input().onTouchDown(1, static_cast<int>(at.x), static_cast<int>(at.y));
    step();
    input().onTouchUp(1, static_cast<int>(at.x), static_cast<int>(at.y));
    steps(2);
  }
  // Press and release each get a turn of their own, for code that looks at the key's state once a
  // turn.
  void pressKey(int code) {
    key(code, true);
    step();
    key(code, false);
    step();
  }
  // The frequencies of the voices playing now, lowest first.
  std::vector<float> playingFrequencies() {
    platform::AudioMixer& mixer = engine->pXafAudio->getMixer();
    std::vector<float> frequencies;
    // Voices are found by trying the handles 1 to 999; a voice with a higher handle would not be
    // counted. A channel that is not playing, or whose frequency can't be read, is left out.
    for (platform::AudioHandle h = 1; h < 1000; ++h) {
      float value = 0.0f;
      if (mixer.channelIsActive(h) == platform::AUDIO_ACTIVE_PLAYING &&
          mixer.channelGetAttribute(h, platform::AUDIO_ATTRIB_FREQ, value))
        frequencies.push_back(value);
    }
    std::sort(frequencies.begin(), frequencies.end());
    return frequencies;
  }
  // The comparison is exact, which works because 22050 and its double are whole numbers that a
  // float holds without rounding.
  std::size_t voicesAt(float frequency) {
    const std::vector<float> all = playingFrequencies();
    return static_cast<std::size_t>(std::count(all.begin(), all.end(), frequency));
  }
  // Counts direct children by their dynamic type, so labels and the OK button don't count. Zero
  // means that the dialog shows the layout without a grid.
  static int gridKeys(ContextEnterName& dialog) {
    int count = 0;
    for (BasicLink* child = dialog.firstChild; child; child = child->next)
      count += dynamic_cast<MenuItemNameEdit*>(child) != nullptr;
    return count;
  }
  // Returns null when no key types the value. The key belongs to the dialog and goes when the
  // layout changes, so look it up again rather than keep it.
  static MenuItemNameEdit* gridKey(ContextEnterName& dialog, char16_t value) {
    for (BasicLink* child = dialog.firstChild; child; child = child->next)
      if (auto* key = dynamic_cast<MenuItemNameEdit*>(child); key && key->value == value) return key;
    return nullptr;
  }

  ProfileManager* profiles = nullptr;
};

TEST_F(PlayersTest, AddAndDeleteFollowTheNumberOfProfiles) {
  struct Case {
    int count;
    bool bAddDisabled;
    bool bDeleteDisabled;
  };
  // The two limits, 1 and 8, and the counts just inside them, 2 and 7, where both buttons must
  // work.
  for (const Case& c : {Case{1, false, true}, Case{2, false, false}, Case{7, false, false}, Case{8, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.count << " profiles");
    std::vector<UString> list;
    for (int i = 0; i < c.count; ++i) list.push_back(formatString(u"P%d", i));
    setProfiles(list, 0);
    auto* screen = open<ContextPlayers>();
    EXPECT_EQ(c.bAddDisabled, screen->addButton->bDisabled);
    EXPECT_EQ(c.bDeleteDisabled, screen->deleteButton->bDisabled);
    // The click is sent to a disabled button too: it must then leave the players screen on top.
    clickItem(*screen->addButton);
    if (c.bAddDisabled) {
      EXPECT_EQ(screen, root->getTop());
    } else {
      ASSERT_NE(nullptr, dynamic_cast<ContextEnterName*>(root->getTop()));
      EXPECT_TRUE(root->getTop()->bClosable) << "opened by Add";
      // Closes the name dialog without accepting a name. The step takes it off the stack, so that
      // the next click reaches the players screen.
      root->getTop()->bFinished = true;
      step();
    }
    clickItem(*screen->deleteButton);
    // Both sides are booleans: the screen must still be on top exactly when Delete is disabled.
    EXPECT_EQ(c.bDeleteDisabled, root->getTop() == screen) << "Delete asks first unless disabled";
    if (root->getTop() != screen) {
      root->getTop()->bFinished = true;
      step();
    }
    // Neither button alone may change the list, since both dialogs were closed without an answer.
    EXPECT_EQ(c.count, profiles->getProfileCount());
    screen->bFinished = true;
    step();
  }
}

TEST_F(PlayersTest, DeleteAsksAndOnlyYesRemovesTheCurrentProfile) {
  setProfiles({u"Ann", u"Bob", u"Cy"}, 1);
  auto* screen = open<ContextPlayers>();
  struct Answer {
    const char* name;
    bool bRemoves;
  };
  // Yes comes last because it changes the list; the two refusals before it must leave Bob, at
  // index 1, to be deleted.
  for (const Answer answer : {Answer{"No", false}, Answer{"Escape", false}, Answer{"Yes", true}}) {
    SCOPED_TRACE(answer.name);
    clickItem(*screen->deleteButton);
    auto* box = dynamic_cast<ContextMessageBox*>(root->getTop());
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(u"Are you sure?", box->text);
    // The names are compared as std::string, because comparing two const char pointers would
    // compare addresses. One of the three branches runs in each round.
    if (answer.name == std::string("No")) clickItem(*box->secondButton);
    if (answer.name == std::string("Yes")) clickItem(*box->firstButton);
    if (answer.name == std::string("Escape")) pressKey(platform::DIK_ESCAPE);
    step();
    EXPECT_EQ(screen, root->getTop());
  }
  // Checked once for all three answers: had No or Escape deleted a profile as well, more than Bob
  // would be gone.
  EXPECT_EQ((std::vector<UString>{u"Ann", u"Cy"}), names());
}

TEST_F(PlayersTest, APressOnARowMakesItsProfileCurrent) {
  setProfiles({u"Ann", u"Bob", u"Cy"}, 2);
  open<ContextPlayers>();
  struct Case {
    float x, y;
    std::int32_t row;  // -1: none
  };
  // Rows are 30 units high and start at y = 150, so the row is the whole part of (150 - y) / 30.
  // For y = 91 that is 59 / 30, row 1; for y = 75 it is 2.5, row 2. With three profiles the last
  // row ends at y = 60.
  const Case cases[] = {
      {-150.0f, 135.0f, 0},                        // the left edge belongs to the row
      {149.0f, 149.0f, 0},  {150.0f, 135.0f, -1},  // the right edge does not
      {0.0f, 120.0f, 1},                           // nor the bottom: that is the next row's top edge
      {0.0f, 91.0f, 1},     {-10.0f, 75.0f, 2},    {0.0f, 60.0f, -1},  // below the last row
      {0.0f, 151.0f, -1},   {-151.0f, 135.0f, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
    // Reset for each case, so a press that misses must leave 2. A press on row 2 leaves 2 as well,
    // and there the log line alone shows that it landed.
    profiles->currentProfile = 2;
    LogCapture log;
    click(c.x, c.y);
    EXPECT_EQ(c.row < 0 ? 2 : c.row, profiles->currentProfile);
    const std::vector<std::string> lines = log.texts();
    const auto changes = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.find("Changing profile to") != std::string::npos;
    });
    // A press on the row that is already current logs a change too. One line also rules out that
    // press and release each apply it.
    EXPECT_EQ(c.row < 0 ? 0 : 1, changes) << "the change is applied once";
  }
}

TEST(PlayerListRows, EachRowHoldsItsTopEdgeAndNotItsBottomEdge) {
  // The mouse reaches world points only through the window's scale: the edges exactly, here.
  struct Case {
    float x, y;
    std::int32_t count;
    std::int32_t row;
  };
  // A row holds x from -150 up to but not including 150. The count cuts the list short: y = 120 is
  // row 1 of three, but no row when there is one profile, and with none every point gives -1.
  const Case cases[] = {
      {0.0f, 150.0f, 3, 0},    {0.0f, 150.01f, 3, -1},  {0.0f, 120.01f, 3, 0}, {0.0f, 120.0f, 3, 1},
      {0.0f, 120.0f, 1, -1},   {0.0f, 60.0f, 3, -1},    {0.0f, 60.01f, 3, 2},  {-150.0f, 135.0f, 3, 0},
      {150.0f, 135.0f, 3, -1}, {149.99f, 135.0f, 3, 0}, {0.0f, 135.0f, 0, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.row, PlayerListRows::rowAt(c.x, c.y, c.count)) << "(" << c.x << ", " << c.y << ") of " << c.count;
}

TEST_F(PlayersTest, KeyboardNavigationReachesEveryRow) {
  // The second profile is current at first, so a result of 0 can only come from Enter on the first
  // row.
  setProfiles({u"Ann", u"Bob"}, 1);
  auto* screen = open<ContextPlayers>();
  // From Done, up leads to the last row and on to the first; Enter clicks where the pointer is.
  mouseMove(170.0f, -128.0f);
  // The pointer has to rest on Done for a turn before the keys start from there.
  step();
  for (int code : {platform::DIK_UP, platform::DIK_UP}) pressKey(code);
  pressKey(platform::DIK_RETURN);
  steps(2);
  EXPECT_EQ(0, profiles->currentProfile);
  // Had the pointer stayed on Done, Enter would have pressed that button instead of a row.
  EXPECT_EQ(screen, root->getTop());
}

TEST_F(PlayersTest, TheNameIsTypedWithinItsLimits) {
  setProfiles({u"Ann"}, 0);
  auto* dialog = open<ContextEnterName>(true);
  struct Case {
    std::u16string typed;
    std::u16string name;
  };
  // The limit counts UTF-16 units: 14 letters and a pair make 16 and fit, while 15 letters and a
  // pair make 17, so the whole pair is refused and not just its second half. The literal with the
  // escape character is split because \x1b followed by c would be read as one longer hex number.
  const Case cases[] = {
      {u"Bo\u00e9", u"Bo\u00e9"},
      {u"abcdefghijklmnopq", u"abcdefghijklmnop"},  // 16 at most
      {u"a\tb\x1b"
       u"c",
       u"abc"},                                                    // controls are refused
      {u"abcdefghijklmn\U0001F600", u"abcdefghijklmn\U0001F600"},  // a pair that fits
      {u"abcdefghijklmno\U0001F600", u"abcdefghijklmno"},          // a pair the limit would split
      {std::u16string(u"x") + u'\xd83d' + u"y", u"xy"},            // half a pair alone
      {std::u16string(u"x") + u'\xde00' + u"y", u"xy"},
      {u"\U0001F600\b", u""},  // backspace takes the whole pair
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.typed));
    dialog->name.clear();
    typeText(c.typed);
    EXPECT_EQ(c.name, dialog->name);
  }
}

TEST_F(PlayersTest, TheDialogRefusesCharactersThatHideOrReorderText) {
  setProfiles({u"Ann"}, 0);
  auto* dialog = open<ContextEnterName>(true);
  struct Case {
    char16_t c;
    bool bRefused;
  };
  // The ends of the refused ranges stand beside their nearest accepted neighbours: 200b and 200f
  // against 200a and 2010, 202a and 202e against 2029 and 202f, 2066 and 2069 against 2065 and
  // 206a. A Hebrew letter, 05d0, is accepted: right-to-left text itself is allowed.
  const Case cases[] = {
      {0x001f, true},  {0x200b, true},  {0x200d, true},  {0x200f, true},  {0x202a, true},  {0x202e, true},
      {0x2066, true},  {0x2069, true},  {0x0020, false}, {0x00e9, false}, {0x200a, false}, {0x2010, false},
      {0x2029, false}, {0x202f, false}, {0x2065, false}, {0x206a, false}, {0x05d0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << static_cast<int>(c.c));
    EXPECT_EQ(c.bRefused, ContextEnterName::isRefusedCharacter(c.c));
    // Starting from one letter tells a refused character from one that empties the name. The rule
    // is checked both directly and through typing, so the two can't drift apart.
    dialog->name = u"a";
    type(c.c);
    EXPECT_EQ(c.bRefused ? u"a" : UString(u"a") + c.c, dialog->name);
  }
}

TEST_F(PlayersTest, BackspacePopsAtDoubleFrequencyOnlyWhenThereIsSomethingToRemove) {
  setProfiles({u"Ann"}, 0);
  auto* dialog = open<ContextEnterName>(true);
  // The output thread would end short voices while the counts are taken: hold the mix still.
  engine->pXafAudio->getMixer().setPaused(true);
  // Other voices may already be playing, so the counts below are compared with this one and not
  // with zero.
  const std::size_t before = playingFrequencies().size();
  type(8);
  EXPECT_EQ(before, playingFrequencies().size()) << "silent on an empty name";
  EXPECT_EQ(u"", dialog->name);

  type(u'q');
  EXPECT_EQ(before + 1, playingFrequencies().size()) << "a typed character pops";
  // Counted after the typed character's own pop, so the one voice added next at 44100 Hz is the
  // backspace's.
  const std::size_t doubled = voicesAt(44100.0f);
  type(8);
  EXPECT_EQ(doubled + 1, voicesAt(44100.0f)) << "at twice the sample's 22050 Hz";
  EXPECT_EQ(u"", dialog->name);
}

TEST_F(PlayersTest, OkAndEnterNeedMoreThanSpacesAndKeepTheSpacesTyped) {
  setProfiles({u"Ann"}, 0);
  // Switched off first, so that finding it on below shows that accepting a name turned it on.
  globals->gameConfiguration->bInGameHelp = false;
  auto* dialog = open<ContextEnterName>(true);
  EXPECT_TRUE(dialog->okButton->bDisabled) << "an empty name";
  typeText(u"   ");
  EXPECT_TRUE(dialog->okButton->bDisabled) << "spaces only";
  // Character 13 is what Enter types. Both ways of accepting are tried before the checks.
  type(13);
  clickItem(*dialog->okButton);
  EXPECT_EQ(dialog, root->getTop()) << "neither Enter nor OK accepts";
  EXPECT_EQ(1, profiles->getProfileCount());

  dialog->name.clear();
  typeText(u" Ann ");
  EXPECT_FALSE(dialog->okButton->bDisabled);
  clickItem(*dialog->okButton);
  EXPECT_EQ(nullptr, root->getTop());
  // The name is neither trimmed nor taken for a duplicate of Ann, and it goes to the end of the
  // list, at index 1.
  EXPECT_EQ((std::vector<UString>{u"Ann", u" Ann "}), names());
  EXPECT_EQ(1, profiles->currentProfile) << "the new profile is current";
  EXPECT_TRUE(globals->gameConfiguration->bInGameHelp);

  open<ContextEnterName>(false);
  typeText(u"Cy");
  type(13);
  step();
  EXPECT_EQ(nullptr, root->getTop()) << "Enter accepts like OK";
  EXPECT_EQ(u"Cy", profiles->getProfileName(2));
}

TEST_F(PlayersTest, EscapeClosesOnlyADialogOpenedByAdd) {
  setProfiles({u"Ann"}, 0);
  auto* first = open<ContextEnterName>(false);
  // A name that could be accepted is typed first, so an Escape that behaved like OK would show up
  // as a second profile.
  typeText(u"Zed");
  pressKey(platform::DIK_ESCAPE);
  EXPECT_EQ(first, root->getTop()) << "at the first start a name must be given";
  // Escape left this dialog open, so it is closed by hand before the next one opens.
  first->bFinished = true;
  step();

  open<ContextEnterName>(true);
  typeText(u"Zed");
  pressKey(platform::DIK_ESCAPE);
  EXPECT_EQ(nullptr, root->getTop());
  EXPECT_EQ(1, profiles->getProfileCount()) << "no profile added";
}

TEST_F(PlayersTest, TheGridTypesAndAMouseMoveSwitchesLayoutsKeepingTheName) {
  setProfiles({u"Ann"}, 0);
  // Set before the dialog opens, because the input mode decides which layout it starts with.
  input().setInputMode(INPUT_MODE_MOUSE);
  auto* dialog = open<ContextEnterName>(false);
  EXPECT_EQ(0, gridKeys(*dialog)) << "no grid with the mouse";
  input().setInputMode(INPUT_MODE_KEYS);
  step();
  ASSERT_EQ(28, gridKeys(*dialog)) << "26 letters, space and backspace";
  EXPECT_FLOAT_EQ(150.0f, dialog->nameLabel->position.y);
  EXPECT_FLOAT_EQ(-150.0f, dialog->okButton->position.y);
  struct Key {
    char16_t value;
    float x, y;
  };
  // Seven columns 74 apart start at x = -222, and four rows 50 apart start at y = 50. The letter z
  // has index 25, so row 3 and column 4: x = -222 + 4 * 74 = 74 and y = 50 - 3 * 50 = -100. Keys
  // 72 wide leave a gap of 2.
  for (const Key& key : {Key{u'a', -222.0f, 50.0f}, Key{u'g', 222.0f, 50.0f}, Key{u'h', -222.0f, 0.0f},
                         Key{u'z', 74.0f, -100.0f}, Key{u' ', 148.0f, -100.0f}, Key{8, 222.0f, -100.0f}}) {
    const MenuItemNameEdit* item = gridKey(*dialog, key.value);
    ASSERT_NE(nullptr, item) << static_cast<int>(key.value);
    EXPECT_FLOAT_EQ(key.x, item->position.x) << static_cast<int>(key.value);
    EXPECT_FLOAT_EQ(key.y, item->position.y) << static_cast<int>(key.value);
    EXPECT_FLOAT_EQ(72.0f, item->frameWidth());
  }
  // The y is typed only to be taken back by the backspace key, which leaves zoe.
  for (char16_t value : {u'z', u'o', u'e', u'y', char16_t(8)}) {
    const MenuItemNameEdit* item = gridKey(*dialog, value);
    tap(item->position.x, item->position.y);
  }
  EXPECT_EQ(u"zoe", dialog->name);
  EXPECT_EQ(MENU_NAVIGATION_POINTER, ContextMenu::sharedState().navigationMode);

  // The dialog object stays and only its layout changes, so the name survives, but pointers to
  // grid keys must not be used after this.
  mouseMove(300.0f, -200.0f);
  step();
  EXPECT_EQ(0, gridKeys(*dialog)) << "the keyboard layout";
  EXPECT_EQ(u"zoe", dialog->name);
  EXPECT_FLOAT_EQ(50.0f, dialog->nameLabel->position.y);
  EXPECT_FLOAT_EQ(-80.0f, dialog->okButton->position.y);
  // Only the start is compared, as the label's text may go on after the name.
  EXPECT_EQ(u"zoe", dialog->nameLabel->text.substr(0, 3));
  clickItem(*dialog->okButton);
  EXPECT_EQ(u"zoe", profiles->getProfileName(profiles->currentProfile));
}

}  // namespace
