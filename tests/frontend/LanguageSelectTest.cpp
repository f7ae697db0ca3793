// The language selection headless: the flag grid for the allowed languages, choosing a flag by
// pointer and by keyboard, the keys that must not close the screen, the flag codes and their
// fatal errors, and the system language's detection as a table over the locale variables.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "frontend/ContextLanguageSelect.h"
#include "frontend/LanguageFlag.h"
#include "generated/TextKey.h"
#include "platform/InputTypes.h"
#include "support/FatalText.h"
#include "support/LocaleEnvironment.h"
#include "support/LogCapture.h"
#include "support/MenuTestSupport.h"

using namespace menutest;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

namespace {

constexpr int KEY_UP_ARROW = 200, KEY_DOWN_ARROW = 208, KEY_RIGHT_ARROW = 205;
// The ISO codes of the eight rows and the flag each one shows.
constexpr const char16_t* ROW_CODES[8] = {u"en", u"fr", u"de", u"it", u"es", u"ja", u"ko", u"pl"};
constexpr int ROW_SKINS[8] = {0, 1, 2, 3, 4, 11, 12, 8};
constexpr int FLAG_WIDTH = 40, FLAG_HEIGHT = 24;

}  // namespace

class LanguageSelectTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    addSheet(u"languageFlags", 15, FLAG_WIDTH, FLAG_HEIGHT);
    for (int language = 0; language < 8; ++language)
      world.table->texts[language][LANGUAGEISOCODE] = ROW_CODES[language];
  }

  // The mask the table reads (the engine's in the program).
  void allow(const char16_t* mask) { world.texts.languageMask = mask; }

  // A screen below the selection, as the loading screen waits under it, and the selection on top.
  ContextLanguageSelect& pushSelection() {
    loader = new ContextMenu;
    loader->bAutoDelete = true;
    root->push(loader);
    auto* screen = new ContextLanguageSelect;
    root->push(screen);
    steps(2);
    return *screen;
  }

  std::vector<LanguageFlag*> flagsOf(ContextLanguageSelect& screen) {
    std::vector<LanguageFlag*> flags;
    for (BasicLink* link = screen.firstChild; link; link = link->next)
      flags.push_back(static_cast<LanguageFlag*>(link));
    return flags;
  }

  int skinIndexOf(const LanguageFlag& flag) {
    const Texture& sheet = *sheets[u"languageFlags"];
    for (std::size_t i = 0; i < sheet.skins.size(); ++i)
      if (sheet.skins[i].get() == flag.pSkin) return static_cast<int>(i);
    return -1;
  }

  ContextMenu* loader = nullptr;
};

TEST_F(LanguageSelectTest, LaysTheAllowedLanguagesOutOnACentredGrid) {
  struct Flag {
    int language;
    float x, y;
  };
  struct Case {
    const char16_t* mask;
    std::vector<Flag> flags;
  };
  const Case cases[] = {
      // Eight: three columns, the last row short and starting at the left.
      {u"",
       {{0, -100, 100},
        {1, 0, 100},
        {2, 100, 100},
        {3, -100, 0},
        {4, 0, 0},
        {5, 100, 0},
        {6, -100, -100},
        {7, 0, -100}}},
      {u"10100101", {{0, -50, 50}, {2, 50, 50}, {5, -50, -50}, {7, 50, -50}}},
      {u"01011011", {{1, -50, 100}, {3, 50, 100}, {4, -50, 0}, {6, 50, 0}, {7, -50, -100}}},
      // Up to three flags stand in one column.
      {u"11100000", {{0, 0, 100}, {1, 0, 0}, {2, 0, -100}}},
      {u"00000001", {{7, 0, 0}}},
      // A mask that allows nothing offers English alone.
      {u"00000000", {{0, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.mask));
    allow(c.mask);
    ContextLanguageSelect screen;
    const std::vector<LanguageFlag*> flags = flagsOf(screen);
    ASSERT_EQ(c.flags.size(), flags.size());
    for (std::size_t i = 0; i < flags.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(c.flags[i].language, flags[i]->languageIndex);
      EXPECT_EQ(ROW_SKINS[c.flags[i].language], skinIndexOf(*flags[i]));
      EXPECT_EQ(Vector3f(c.flags[i].x, c.flags[i].y, 0.0f), flags[i]->position);
      // Keyboard navigation reaches every flag at its centre.
      EXPECT_EQ(screen.worldToPointer(flags[i]->position), flags[i]->getNavigationPoint(0));
      EXPECT_EQ(NavigableItem::END_OF_POINTS, flags[i]->getNavigationPoint(1));
    }
    // The pointer waits near the lower right corner, away from the flags.
    const float w = static_cast<float>(graphics->screenWidth), h = static_cast<float>(graphics->screenHeight);
    EXPECT_NEAR(w / 2 + 0.4f * w, input().pointerPosition.x, 1e-3f);
    EXPECT_NEAR(h / 2 - 0.4f * h, input().pointerPosition.y, 1e-3f);
  }
}

TEST_F(LanguageSelectTest, APointerPressOnAFlagChoosesItsLanguageAndEndsTheScreen) {
  allow(u"01011011");
  ContextLanguageSelect& screen = pushSelection();
  // A press between the flags does nothing.
  click(0.0f, 50.0f);
  EXPECT_EQ(-2, engine->defaultLanguage);
  EXPECT_EQ(&screen, root->getTop());
  // The flag of language 6 at (50, 0).
  click(50.0f, 0.0f);
  EXPECT_EQ(6, engine->defaultLanguage);
  EXPECT_EQ(loader, root->getTop());
}

TEST_F(LanguageSelectTest, EscapeAndTheBackButtonsDoNotCloseItWhileArrowsAndEnterChoose) {
  ContextLanguageSelect& screen = pushSelection();
  tap(*root, platform::DIK_ESCAPE);
  button(0, 1, true);
  steps(2);
  button(0, 1, false);
  steps(2);
  ASSERT_EQ(&screen, root->getTop());
  EXPECT_EQ(-2, engine->defaultLanguage);

  // Down and right from where the pointer stands (the top centre after the activation), then
  // Enter through the simulated click: the flag at (100, 100), German.
  const std::vector<LanguageFlag*> flags = flagsOf(screen);
  tap(*root, KEY_DOWN_ARROW);
  EXPECT_EQ(flags[1]->getNavigationPoint(0), input().pointerPosition);
  tap(*root, KEY_RIGHT_ARROW);
  EXPECT_EQ(flags[2]->getNavigationPoint(0), input().pointerPosition);
  tap(*root, platform::DIK_RETURN);
  steps(2);
  EXPECT_EQ(2, engine->defaultLanguage);
  EXPECT_EQ(loader, root->getTop());
}

TEST_F(LanguageSelectTest, FlagsAreScaledByHq2x) {
  // A point 3/4 of the flag's width right of its centre is on the flag only when it is doubled.
  for (int hq2x : {1, 2}) {
    engine->hq2x = hq2x;
    LanguageFlag flag(0, 0);
    EXPECT_EQ(hq2x == 2, flag.isPointInside(Vector3f(0.75f * FLAG_WIDTH, 0.0f, 0.0f))) << hq2x;
    EXPECT_TRUE(flag.isPointInside(Vector3f(0.25f * FLAG_WIDTH, 0.0f, 0.0f))) << hq2x;
  }
}

TEST_F(LanguageSelectTest, EveryCodeHasItsFlagAndOthersAreFatal) {
  const std::pair<const char16_t*, int> known[] = {{u"en", 0},  {u"de", 2},  {u"pl", 8},
                                                   {u"ja", 11}, {u"ko", 12}, {u"nl", 14}};
  for (const auto& [code, skin] : known)
    EXPECT_EQ(skin, ContextLanguageSelect::isoCode2skinIndex(code)) << toUtf8(code);
  for (const char16_t* code : {u"xx", u"EN", u""}) {
    const std::string text = fatalText([&] { ContextLanguageSelect::isoCode2skinIndex(code); });
    EXPECT_THAT(text, HasSubstr("Error: Could not find flag for ISO code '" + toUtf8(code) + "'\n"));
    EXPECT_THAT(text, HasSubstr("Function: ContextLanguageSelect::isoCode2skinIndex()"));
  }
  // A language whose code has no flag stops the screen as well.
  world.table->texts[3][LANGUAGEISOCODE] = u"xx";
  EXPECT_THAT(fatalText([] { ContextLanguageSelect screen; }), HasSubstr("Could not find flag for ISO code 'xx'"));
  // A flag texture without the skin fails the flag's assertion.
  const std::string text = fatalText([] { LanguageFlag flag(0, 15); });
  EXPECT_THAT(text, HasSubstr("Error: Assertion failed.\n Statement: skinIndex >= 0"));
  EXPECT_THAT(text, HasSubstr("Function: LanguageFlag::LanguageFlag()"));
}

TEST_F(LanguageSelectTest, AutodetectionFindsTheFirstAllowedLanguageOfTheSystemsCode) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char16_t* mask;
    const char* code;  // as logged
    int language;      // -1: not found, English
  };
  const Case cases[] = {
      {nullptr, nullptr, "de_DE.UTF-8", u"", "de", 2},
      {nullptr, nullptr, "de_DE.UTF-8", u"11011111", "de", -1},
      {nullptr, nullptr, "fr", u"", "fr", 1},
      {nullptr, nullptr, "pl_PL", u"", "pl", 7},
      {nullptr, nullptr, "ko_KR.UTF-8", u"11111110", "ko", 6},
      {nullptr, nullptr, "nl_NL.UTF-8", u"", "nl", -1},
      {nullptr, nullptr, "EN_US", u"", "EN", -1},
      {nullptr, nullptr, "C", u"", "en", 0},
      {nullptr, nullptr, "POSIX", u"", "en", 0},
      {nullptr, nullptr, nullptr, u"", "en", 0},
      {"fr_FR.UTF-8", "it_IT", "de_DE.UTF-8", u"", "fr", 1},
      {"", "it_IT@euro", "de_DE.UTF-8", u"", "it", 3},
      {nullptr, nullptr, "ja_JP.UTF-8", u"10000000", "ja", -1},
      {nullptr, nullptr, "de_DE.UTF-8", u"00000000", "de", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lcMessages ? c.lcMessages : "-") + " " +
                 (c.lang ? c.lang : "-") + " " + toUtf8(c.mask));
    LocaleEnvironment locale(c.lcAll, c.lcMessages, c.lang);
    allow(c.mask);
    LogCapture log;
    EXPECT_EQ(c.language < 0 ? 0 : c.language, ContextLanguageSelect::autodetectLanguage());
    const std::string prefix = "ContextLanguageSelect::autodetectLanguage(): ";
    const std::vector<std::string> expected = {prefix + "Trying to autodetect system language '" + c.code + "'...",
                                               prefix + (c.language < 0 ? "Not found." : "Found match.")};
    EXPECT_EQ(expected, log.texts());
  }
}
