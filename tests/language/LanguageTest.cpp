/*
 * Tests a table of texts held by language and key: how it is built, how a language is chosen, how
 * texts are read back and how input codes get their names. A TestTexts supplies the texts, the
 * language mask and the array of input names; a test edits it, calls build() and then
 * setLanguage(), without which reading a text throws. The table stays tied to that TestTexts, so a
 * later change of mask is seen and the names land in texts.inputNames. Unedited texts read
 * "language.key", as in 3.1381, so an expected value shows which row and key were read.
 */
#include "language/Language.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/ErrorManager.h"
#include "core/TextUtils.h"
#include "generated/TextKeyTable.h"
#include "support/LanguageTestSupport.h"
#include "support/LogCapture.h"

using languagetest::TestTexts;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

// The fatal text of building the table over these texts; empty when it builds.
UString buildFailure(TestTexts& texts) {
  try {
    // The built table is dropped at once, as only the exception matters here.
    texts.build();
  } catch (const FatalError& error) {
    return error.text;
  }
  return UString();
}

}  // namespace

// ---- Construction ---------------------------------------------------------------------------------

TEST(Language, BuildsWithNoLanguageSetAndEveryListedKeyInTheMap) {
  TestTexts texts;
  auto table = texts.build();
  // -1 stands for no language, since 0 is already English.
  EXPECT_EQ(-1, table->current);
  EXPECT_EQ(0, table->rtl);
  EXPECT_EQ(static_cast<std::size_t>(TEXTKEYCOUNT), table->keyMap.size());
  const std::pair<const char16_t*, int> pairs[] = {
      {u"NULL", 0},        {u"DIK_UNKNOWN", 13},      {u"DIK_ESCAPE", 14},        {u"DIK_MEDIASELECT", 157},
      {u"DIK_JOYUP", 158}, {u"DIK_JOYBUTTON31", 193}, {u"DIK_MOUSEBUTTON3", 201},
  };
  for (const auto& [key, index] : pairs) {
    ASSERT_TRUE(table->keyMap.contains(key)) << toUtf8(key);
    EXPECT_EQ(index, table->keyMap.at(key)) << toUtf8(key);
  }
  // A text is only ever read once a language is set.
  EXPECT_THROW(table->getText(DIK_ESCAPE), FatalError);
}

// The committed list, the enumerators made from it and the pairs its registrations insert all
// number the keys alike.
TEST(Language, KeyListOrderIsTheEnumeratorOrderAndTheKeyMap) {
  std::ifstream list(TEXT_KEY_LIST);
  ASSERT_TRUE(list) << TEXT_KEY_LIST;
  std::vector<std::pair<int, std::string>> listed;
  for (std::string line; std::getline(list, line);) {
    // Cuts a trailing # comment; without a # the find gives npos and the whole line stays. Blank
    // and comment-only lines then fail the extraction below and are skipped.
    std::istringstream fields(line.substr(0, line.find('#')));
    int index = 0;
    std::string key;
    if (fields >> index >> key) listed.emplace_back(index, key);
  }
  // Both sizes are asserted, not just expected, because the loop below indexes TEXTKEYNAMES by
  // position in the list.
  ASSERT_EQ(static_cast<std::size_t>(TEXTKEYCOUNT), listed.size());
  ASSERT_EQ(std::size(TEXTKEYNAMES), listed.size());

  TestTexts texts;
  auto table = texts.build();
  for (std::size_t position = 0; position < listed.size(); ++position) {
    const auto& [index, key] = listed[position];
    SCOPED_TRACE(key);
    EXPECT_EQ(static_cast<int>(position), index);
    EXPECT_EQ(key, toUtf8(TEXTKEYNAMES[position].keyString));
    EXPECT_EQ(index, static_cast<int>(TEXTKEYNAMES[position].key));
    EXPECT_EQ(index, table->keyMap.at(fromUtf8(key)));
  }
}

// The first missing entry in row-then-key order is reported, with the English text of its key.
TEST(Language, ReportsTheFirstMissingEntryEnglishAheadOfAll) {
  struct Case {
    std::vector<std::pair<int, int>> missing;  // (language, key)
    const char16_t* message;
  };
  // The quoted name is the key's English text, so key 500 missing from language 3 shows as
  // '0.500'. Entries are left missing in the order given, which differs from the reported order:
  // key 10 wins over 20 within language 1, and language 2 wins over 5 although its key is higher.
  const Case cases[] = {
      {{{3, 500}}, u"String 500 ('0.500') is missing from language 3."},
      {{{1, 20}, {1, 10}}, u"String 10 ('0.10') is missing from language 1."},
      {{{5, 1}, {2, 1381}}, u"String 1381 ('0.1381') is missing from language 2."},
      // English is checked ahead of every other row; its own missing text cannot name itself.
      {{{7, 0}, {0, 1381}}, u"String 1381 ('<missing>') is missing from language 0."},
  };
  for (const Case& c : cases) {
    TestTexts texts;
    for (const auto& [language, key] : c.missing) texts.leaveMissing(language, key);
    const UString failure = buildFailure(texts);
    // The match stops at "Line: " so that the test does not depend on where in the source the
    // error is raised.
    EXPECT_THAT(toUtf8(failure), StartsWith("Error: " + toUtf8(c.message) +
                                            "\n Function: Language::Language()\n"
                                            " File: Language.cpp\n Line: "));
  }
}

// A cleared text is present with length zero, unlike one passed to leaveMissing, so the build must
// succeed in English and in other rows alike.
TEST(Language, AnEmptyTextIsNotMissing) {
  TestTexts texts;
  texts.at(0, PLACEHOLDER0).clear();
  texts.at(6, DIK_ESCAPE).clear();
  auto table = texts.build();
  table->setLanguage(6);
  EXPECT_EQ(UString(), table->getText(DIK_ESCAPE));
  // The two-argument form names its language, so English is read here while language 6 is current.
  EXPECT_EQ(UString(), table->getText(0, PLACEHOLDER0));
}

// ---- The language ---------------------------------------------------------------------------------

TEST(Language, SetLanguageFallsBackToEnglishByTheMask) {
  struct Case {
    const char16_t* mask;
    int language;
    int current;
  };
  // Position n of the mask speaks for language n, and an empty mask allows all eight. With "1",
  // language 3 lies past the end of the mask and falls back to 0; with "01", English is chosen
  // although its own digit is 0. Languages -1 and 8 fall back under an empty mask too.
  const Case cases[] = {
      {u"", 5, 5},          {u"1", 3, 0},        {u"01", 0, 0},       {u"10000001", 7, 7},
      {u"10000001", 0, 0},  {u"10000001", 1, 0}, {u"10000001", 6, 0}, {u"10000001", 8, 0},
      {u"10000001", -1, 0}, {u"", 8, 0},         {u"", -1, 0},        {u"11111111", 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.mask) + " " + std::to_string(c.language));
    TestTexts texts;
    texts.languageMask = c.mask;
    auto table = texts.build();
    table->setLanguage(c.language);
    EXPECT_EQ(c.current, table->current);
    EXPECT_EQ(formatString(u"%d.%d", c.current, DIK_ESCAPE), table->getText(DIK_ESCAPE));
  }
}

TEST(Language, OnlyTheDigitOneInTheMaskMakesALanguageAvailable) {
  TestTexts texts;
  texts.languageMask = u"10000001";
  auto table = texts.build();
  for (int language = -1; language <= 8; ++language)
    EXPECT_EQ(language == 0 || language == 7, table->isLanguageAvailable(language)) << language;

  // Language 1 meets a space and language 3 an x, and neither counts as a 1.
  texts.languageMask = u"1 1x";  // the table reads the engine's mask as it is now
  EXPECT_TRUE(table->isLanguageAvailable(0));
  EXPECT_FALSE(table->isLanguageAvailable(1));
  EXPECT_TRUE(table->isLanguageAvailable(2));
  EXPECT_FALSE(table->isLanguageAvailable(3));
  texts.languageMask.clear();
  EXPECT_TRUE(table->isLanguageAvailable(7));
}

TEST(Language, AMaskThatAllowsNoLanguageOffersEnglishAlone) {
  // The 1 in "000000001" stands at position 8, past the last language 7, so that mask allows
  // nothing; in "00000001" it stands at position 7 and counts. An empty mask restricts nothing and
  // therefore logs nothing.
  const std::pair<const char16_t*, bool> masks[] = {
      {u"00000000", true}, {u"0", true}, {u"x", true}, {u"000000001", true}, {u"00000001", false}, {u"", false},
  };
  for (const auto& [mask, bNone] : masks) {
    SCOPED_TRACE(toUtf8(mask));
    // Must exist before build(), because the message comes from the constructor.
    LogCapture log;
    TestTexts texts;
    texts.languageMask = mask;
    auto table = texts.build();
    if (bNone) {
      for (int language = 0; language < 8; ++language) EXPECT_EQ(language == 0, table->isLanguageAvailable(language));
      EXPECT_EQ(std::vector<std::string>{"Language::Language(): The language mask '" + toUtf8(mask) +
                                         "' allows no language: English is offered alone."},
                log.texts());
    } else {
      EXPECT_TRUE(table->isLanguageAvailable(7));
      EXPECT_TRUE(log.texts().empty());
    }
  }
}

// The comparison minds case and spaces, and any other text, even an empty one, gives left to
// right.
TEST(Language, ReadsRightToLeftOnlyForTheExactText) {
  const std::pair<const char16_t*, int> cases[] = {
      {u"RTL", 1}, {u"LTR", 0}, {u"rtl", 0}, {u"RTL ", 0}, {u" RTL", 0}, {u"", 0},
  };
  for (const auto& [order, rtl] : cases) {
    TestTexts texts;
    texts.at(2, LANGUAGEREADINGORDER) = order;
    auto table = texts.build();
    table->setLanguage(2);
    EXPECT_EQ(rtl, table->rtl) << toUtf8(order);
  }
}

TEST(Language, ReceivedIndicesOutsideTheTableReadAsTheEmptyText) {
  TestTexts texts;
  auto table = texts.build();
  EXPECT_THROW(table->getReceivedText(1), FatalError);  // still no language
  table->setLanguage(3);
  // The last value is the lowest int, written as a subtraction because the literal 0x80000000
  // would be unsigned.
  for (int index : {-1, TextTable::STRINGCOUNT, 0x7fffffff, -0x7fffffff - 1})
    EXPECT_EQ(UString(), table->getReceivedText(index)) << index;
  EXPECT_EQ(UString(u"3.1381"), table->getReceivedText(1381));
  EXPECT_EQ(UString(u"3.0"), table->getReceivedText(0));
  // The same index that getReceivedText answers with an empty text is fatal in getText.
  EXPECT_THROW(table->getText(TextTable::STRINGCOUNT), FatalError);
}

// ---- Input names ----------------------------------------------------------------------------------

TEST(Language, InputNamesInTheCurrentLanguage) {
  TestTexts texts;
  texts.at(1, DIK_UNKNOWN) = u"Touche";
  texts.at(1, DIK_APOSTROPHE) = u"% 100%s";  // a name is copied, never used as a format
  texts.at(1, DIK_JOYBUTTON0) = u"Bouton %d";
  // Filled beforehand so that the last loop can prove setLanguage leaves no code unwritten.
  for (UString& name : texts.inputNames) name = u"stale";
  auto table = texts.build();
  table->setLanguage(1);

  // Codes below 256 are keyboard scan codes, and those without a key read as the DIK_UNKNOWN text,
  // a hyphen and the code. Four joysticks follow with 48 codes each: offsets 0 to 3 are
  // directions, 4 to 15 have no key and 16 to 47 are buttons. Code 369 is 352 + 17, so joystick 3,
  // button 1, key 162 + 1 = 163, shown as "(3) 1.163". Codes 448 to 455 take keys 194 to 201 with
  // no joystick prefix.
  const std::pair<int, const char16_t*> names[] = {
      {0, u""},
      {1, u"1.14"},  // DIK_ESCAPE
      {40, u"% 100%s"},
      {83, u"1.96"},  // DIK_DECIMAL
      {84, u"Touche-84"},
      {85, u"Touche-85"},
      {86, u"1.97"},    // DIK_OEM_102
      {200, u"1.134"},  // DIK_UP
      {237, u"1.157"},  // DIK_MEDIASELECT
      {255, u"Touche-255"},
      {256, u"(1) 1.158"},
      {259, u"(1) 1.161"},
      {260, u"Touche-260"},
      {271, u"Touche-271"},
      {272, u"(1) Bouton %d"},
      {303, u"(1) 1.193"},
      {304, u"(2) 1.158"},
      {352 + 17, u"(3) 1.163"},
      {447, u"(4) 1.193"},
      {448, u"1.194"},
      {455, u"1.201"},
  };
  for (const auto& [code, name] : names) EXPECT_EQ(UString(name), texts.inputNames[code]) << code;
  for (int code = 0; code < XafInput::NUM_INPUT_CODES; ++code) EXPECT_NE(u"stale", texts.inputNames[code]) << code;
}

// The keyboard keys follow the scan codes upwards, each naming one code.
TEST(Language, KeyboardKeysNameAscendingScanCodes) {
  TestTexts texts;
  auto table = texts.build();
  table->setLanguage(0);
  std::vector<int> keys;
  for (int code = 1; code < 256; ++code) {
    const UString& name = texts.inputNames[code];
    // 0.13 is the English DIK_UNKNOWN text, so a name of that form marks a code without a key.
    // From the others substr(2) drops the "0." and leaves the key number.
    if (name != formatString(u"0.13-%d", code)) keys.push_back(std::stoi(toUtf8(name.substr(2))));
  }
  std::vector<int> expected;
  for (int key = DIK_ESCAPE; key <= DIK_MEDIASELECT; ++key) expected.push_back(key);
  // Comparing whole vectors catches a skipped key, a repeated one and a wrong order at once.
  EXPECT_EQ(expected, keys);
}

// The joystick prefix is also absent from codes without a key: 310 is 304 + 6, in the gap after
// the directions of joystick 2, and reads "-310" without "(2)".
TEST(Language, AnEmptyDefaultWordLeavesAHyphenAndTheCode) {
  TestTexts texts;
  texts.at(4, DIK_UNKNOWN).clear();
  auto table = texts.build();
  table->setLanguage(4);
  EXPECT_EQ(u"-84", texts.inputNames[84]);
  EXPECT_EQ(u"-310", texts.inputNames[310]);  // joystick 2, +6
}
