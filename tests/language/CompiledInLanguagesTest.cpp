// The engine builds the text table from the eight compiled-in languages in its build step: every
// row filled, each one usable as the current language under a mask that offers it (its numbers
// grouped by its own separator, its fractions with a full stop), and the shipped mask offering
// English alone until the other languages are written.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/PlatformUtils.h"
#include "core/TextFormat.h"
#include "core/TextUtils.h"
#include "generated/TextKey.h"
#include "language/Language.h"
#include "platform/Clock.h"
#include "platform/InputTypes.h"
#include "render/Global.h"
#include "runtime/Xaf.h"

namespace {

constexpr const char16_t* ISO_CODES[TextTable::LANGUAGECOUNT] = {u"en", u"fr", u"de", u"it",
                                                                 u"es", u"ja", u"ko", u"pl"};

class CompiledInLanguages : public testing::Test {
 protected:
  void TearDown() override {
    engine.reset();
    std::remove(toUtf8(staticPath).c_str());
  }

  // An engine whose static configuration offers the languages of mask.
  void start(const std::string& mask) {
    std::ofstream(toUtf8(staticPath), std::ios::binary)
        << "[Language]\nsingleLanguage=-1\nlanguageMask=" << mask
        << "\n[Edition]\nbHoliday=No\n[Graphics]\nditherDepth=15\nhq2x=1\n[Debug]\naccessCode=4242\n";
    engine = std::make_unique<Xaf>(XafSetup{nullptr, &clock, staticPath});
    ASSERT_NE(nullptr, engine->pLanguage);
  }
  Language& table() { return static_cast<Language&>(*engine->pLanguage); }

  FakeClock clock;
  UString staticPath = getUserDataFolder() + u"languages.cfg.static";
  std::unique_ptr<Xaf> engine;
};

}  // namespace

TEST_F(CompiledInLanguages, TheEngineBuildsEveryRowWithNoLanguageSet) {
  start("");
  EXPECT_EQ(-1, table().current);
  for (int language = 0; language < TextTable::LANGUAGECOUNT; ++language) {
    for (int key = 0; key < TextTable::STRINGCOUNT; ++key) ASSERT_NE(nullptr, table().texts[language][key]);
    EXPECT_EQ(UString(ISO_CODES[language]), table().texts[language][LANGUAGEISOCODE]);
  }
  // The engine's shut-down deletes the table with the rest.
  engine.reset();
  EXPECT_EQ(nullptr, xaf);
}

TEST_F(CompiledInLanguages, EveryRowServesAsTheCurrentLanguage) {
  start("11111111");
  for (int language = 0; language < TextTable::LANGUAGECOUNT; ++language) {
    SCOPED_TRACE(language);
    table().setLanguage(language);
    ASSERT_EQ(language, table().current);
    EXPECT_EQ(0, table().rtl);
    // A fraction always prints with a full stop, whatever the row's decimal separator says.
    const UString rate = formatString(table().getText(FPSTESTRESULT), 59.94);
    EXPECT_TRUE(rate.ends_with(u"59.9") || rate.ends_with(u"59.9 fps")) << toUtf8(rate);
    EXPECT_NE(UString::npos, formatString(table().getText(ERRORMINVERSIONCLIENT), u"3.83", 3.82).find(u"3.82"));
    // The arrow keys are their icons in every language.
    EXPECT_EQ(UString(u"\x05"), engine->pXafInput->inputNames[platform::DIK_UP]);
  }
}

TEST_F(CompiledInLanguages, NumbersAreGroupedByEachRowsSeparator) {
  start("11111111");
  constexpr const char16_t* GROUPED[TextTable::LANGUAGECOUNT] = {u"1,234,567", u"1 234 567", u"1 234 567", u"1.234.567",
                                                                 u"1.234.567", u"1,234,567", u"1,234,567", u"1 234 567"};
  for (int language = 0; language < TextTable::LANGUAGECOUNT; ++language) {
    table().setLanguage(language);
    EXPECT_EQ(UString(GROUPED[language]), formatNumber(1234567)) << toUtf8(ISO_CODES[language]);
    EXPECT_EQ(UString(u"999"), formatNumber(999)) << toUtf8(ISO_CODES[language]);
  }
}

TEST_F(CompiledInLanguages, TheShippedMaskOffersEnglishAlone) {
  // The static configuration built beside the program.
  const UString shipped = getStaticConfigPath();
  std::ifstream in(toUtf8(shipped), std::ios::binary);
  ASSERT_TRUE(in.good()) << toUtf8(shipped);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  const std::size_t at = text.find("languageMask=");
  ASSERT_NE(std::string::npos, at);
  const std::string mask = text.substr(at + 13, text.find_first_of("\r\n", at) - at - 13);
  EXPECT_EQ("10000000", mask);

  start(mask);
  for (int language = 1; language < TextTable::LANGUAGECOUNT; ++language) {
    EXPECT_FALSE(table().isLanguageAvailable(language));
    table().setLanguage(language);
    EXPECT_EQ(0, table().current);
  }
}
