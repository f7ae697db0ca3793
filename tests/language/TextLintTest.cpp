// The text lint: every text of the eight compiled-in languages against the rules every reader of
// the table relies on, each fault named by language, key and rule; and a table of broken texts,
// each caught by its rule.
//
//   1. a text holds the conversions of its key's recorded signature (else of its English text), in
//      kind, flags, precision and order, as formatString reads them; no other key holds any;
//   2. a "%" outside a conversion only in the keys marked plain, which are never formats;
//   3. characters below U+0020 only in the icon keys, in the icon's form;
//   4. the rows of code pages 1252 and 1250 within their built-in tables, the Korean row within
//      printable ASCII, "©", "™" and the Hangul syllables;
//   5. empty exactly where the key list marks a row empty;
//   6. the meta rows exact, the separators one character;
//   7. at most three pieces in a narrated line (two from messenger 2), two in a firing tip;
//   8. the Japanese row in its own characters: ASCII, hiragana, katakana with the long-vowel mark,
//      kanji and the marks of its punctuation; no full-width forms and no ideographic space.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/CodePageTable.h"
#include "core/TextFormat.h"
#include "core/TextUtils.h"
#include "generated/TextKeyTable.h"
#include "language/Language.h"

namespace {

constexpr const char* LANGUAGE_CODES[TextTable::LANGUAGECOUNT] = {"en", "fr", "de", "it", "es", "ja", "ko", "pl"};
enum Row { EN, FR, DE, IT, ES, JA, KO, PL };

struct Fault {
  int rule;
  std::string what;
};

std::string codePoint(char16_t c) {
  char name[8];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
  return name;
}

// ---- rule 1 and 2: conversions ----------------------------------------------------------------

std::vector<FormatConversion> fillable(std::u16string_view text) {
  std::vector<FormatConversion> conversions = findConversions(text);
  std::erase_if(conversions, [](const FormatConversion& c) { return !c.isFillable(); });
  return conversions;
}

std::string listed(std::u16string_view text, const std::vector<FormatConversion>& conversions) {
  std::string list;
  for (const FormatConversion& c : conversions)
    list += (list.empty() ? "" : " ") + toUtf8(UString(text.substr(c.offset, c.length)));
  return list.empty() ? "none" : list;
}

void checkConversions(int key, std::u16string_view text, std::u16string_view english, std::vector<Fault>& faults) {
  const TextKeyName& name = TEXTKEYNAMES[key];
  if (name.plain) return;  // shown as it stands: its percent signs are plain characters
  for (const FormatConversion& c : findConversions(text))
    if (!c.isFillable())
      faults.push_back(
          {2, "a \"%\" outside a conversion at " + std::to_string(c.offset) + " of a text that is formatted"});
  // The signature the key list records; a key without one takes its English text's (none, for
  // every key but the formats the list records).
  const std::u16string_view reference = *name.placeholders ? std::u16string_view(name.placeholders) : english;
  const std::vector<FormatConversion> expected = fillable(reference);
  const std::vector<FormatConversion> actual = fillable(text);
  const bool same = expected.size() == actual.size() &&
                    std::equal(expected.begin(), expected.end(), actual.begin(),
                               [](const FormatConversion& a, const FormatConversion& b) { return a.sameAs(b); });
  if (!same) faults.push_back({1, "conversions " + listed(text, actual) + ", expected " + listed(reference, expected)});
}

// ---- rule 3: icon characters ------------------------------------------------------------------

struct IconForm {
  TextKey key;
  char16_t icon;
  enum Place { WHOLE, BEFORE, AFTER } place;
  int blanks;  // between the icon and the words
};
constexpr IconForm ICON_FORMS[] = {
    {CANCEL, u'\x02', IconForm::BEFORE, 2},
    {QUIT, u'\x02', IconForm::BEFORE, 2},
    {DIK_LEFT, u'\x03', IconForm::WHOLE, 0},
    {DIK_RIGHT, u'\x04', IconForm::WHOLE, 0},
    {DIK_UP, u'\x05', IconForm::WHOLE, 0},
    {DIK_DOWN, u'\x06', IconForm::WHOLE, 0},
    {BACK, u'\x09', IconForm::BEFORE, 2},
    {NEXT, u'\x0A', IconForm::AFTER, 2},
    {STEAM_REFRESH, u'\x0B', IconForm::BEFORE, 1},
    {HELP, u'\x0D', IconForm::BEFORE, 2},
    {STEAM_CREATENEWGAME, u'\x10', IconForm::BEFORE, 1},
};

bool hasControl(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), [](char16_t c) { return c < 0x20; });
}

// Words beside an icon: present, free of control characters, and not starting or ending in a blank
// (which would change the icon's distance).
bool isWords(std::u16string_view words) {
  return !words.empty() && !hasControl(words) && words.front() != u' ' && words.back() != u' ';
}

bool hasIconForm(std::u16string_view text, const IconForm& form) {
  const std::u16string blanks(static_cast<std::size_t>(form.blanks), u' ');
  const std::u16string icon(1, form.icon);
  switch (form.place) {
    case IconForm::WHOLE:
      return text == icon;
    case IconForm::BEFORE:
      return text.starts_with(icon + blanks) && isWords(text.substr(icon.size() + blanks.size()));
    case IconForm::AFTER:
      return text.ends_with(blanks + icon) && isWords(text.substr(0, text.size() - icon.size() - blanks.size()));
  }
  return false;
}

void checkIcons(int language, int key, std::u16string_view text, std::vector<Fault>& faults) {
  // The two texts that depart from the icon table: the Japanese cancel button has no icon, and the
  // German Num Lock key name ends in two back icons.
  if (language == JA && key == CANCEL) {
    if (!isWords(text)) faults.push_back({3, "the Japanese cancel is the bare word, without icon or blanks"});
    return;
  }
  if (language == DE && key == DIK_NUMLOCK) {
    if (text != u"NUM\x09\x09") faults.push_back({3, "the German Num Lock is \"NUM\" and two U+0009"});
    return;
  }
  const auto form =
      std::find_if(std::begin(ICON_FORMS), std::end(ICON_FORMS), [&](const IconForm& f) { return f.key == key; });
  if (form == std::end(ICON_FORMS)) {
    if (hasControl(text)) faults.push_back({3, "a character below U+0020 in a key without an icon"});
  } else if (!hasIconForm(text, *form)) {
    faults.push_back(
        {3, "not the icon form: " + codePoint(form->icon) + " " +
                (form->place == IconForm::WHOLE   ? "alone"
                 : form->place == IconForm::AFTER ? "last, after " + std::to_string(form->blanks) + " blank(s)"
                                                  : "first, then " + std::to_string(form->blanks) + " blank(s)")});
  }
}

// ---- rule 4: code pages -----------------------------------------------------------------------

// The Korean row's repertoire: printable ASCII, the copyright and trade mark signs, and the Hangul
// syllables (no Hanja, no full-width forms); the icons' characters are rule 3's.
bool isKoreanCharacter(char16_t c) { return c < 0x7F || c == 0x00A9 || c == 0x2122 || (c >= 0xAC00 && c <= 0xD7A3); }

void checkCodePage(int language, std::u16string_view text, std::vector<Fault>& faults) {
  if (language == KO) {
    const auto stray = std::find_if_not(text.begin(), text.end(), isKoreanCharacter);
    if (stray != text.end()) faults.push_back({4, codePoint(*stray) + " is outside the Korean characters"});
    return;
  }
  const char* codePage = language <= ES ? "1252" : language == PL ? "1250" : nullptr;
  if (!codePage) return;  // the Japanese row is checked against its font pages' table
  const CodePageTable::Table* table = CodePageTable::findBuiltIn(codePage);
  ASSERT_NE(nullptr, table);
  for (char16_t c : text)
    if (std::find(table->begin(), table->end(), c) == table->end()) {
      faults.push_back({4, codePoint(c) + " is outside code page " + codePage});
      return;
    }
}

// ---- rule 6: meta rows ------------------------------------------------------------------------

// Keys 1 to 7 of each row, exact.
constexpr const char16_t* META_ROWS[TextTable::LANGUAGECOUNT][7] = {
    {u"English", u"en", u"1252", u"LTR", u"Yes", u",", u"."},
    {u"Fran\u00E7ais", u"fr", u"1252", u"LTR", u"Yes", u" ", u","},
    {u"Deutsch", u"de", u"1252", u"LTR", u"Yes", u" ", u"."},
    {u"Italiano", u"it", u"1252", u"LTR", u"Yes", u".", u","},
    {u"Espa\u00F1ol", u"es", u"1252", u"LTR", u"Yes", u".", u","},
    {u"\u65E5\u672C\u8A9E", u"ja", u"Japanese", u"LTR", u"No", u",", u"."},
    {u"\uD55C\uAD6D\uC5B4", u"ko", u"Korean", u"LTR", u"No", u",", u"."},
    {u"Polski", u"pl", u"1250", u"LTR", u"No", u" ", u","},
};

void checkMeta(int language, int key, std::u16string_view text, std::vector<Fault>& faults) {
  if ((key == THOUSANDSEPARATOR || key == DECIMALSEPARATOR) && text.size() != 1)
    faults.push_back({6, "a separator is one character"});
  if (key >= LANGUAGENAME && key <= DECIMALSEPARATOR && text != META_ROWS[language][key - LANGUAGENAME])
    faults.push_back({6, "the meta row is \"" + toUtf8(UString(META_ROWS[language][key - LANGUAGENAME])) + "\""});
}

// ---- rule 7: pieces of narrated lines and tips ------------------------------------------------

// The lines the cutscenes narrate through sayLine: one messenger per piece, three messengers.
constexpr TextKey SPOKEN_LINES[] = {
    CUTSCENEARRIVINGATSOL1, CUTSCENEARRIVINGATSOL2, CUTSCENEARRIVINGATSOL3, CUTSCENEBILLBOARD3,   CUTSCENEBILLBOARD4,
    CUTSCENECOMETS2,        CUTSCENECOMETS3,        CUTSCENECOMETS5,        CUTSCENECOMETS6,      CUTSCENECOMETS8,
    CUTSCENECOMETS9,        CUTSCENECOMETS10,       CUTSCENECOMETS12,       CUTSCENECOMETS13,     CUTSCENECOMETS15,
    CUTSCENECOMETS16,       CUTSCENEFOODDETOUR1,    CUTSCENEFOODDETOUR2,    CUTSCENEFOODDETOUR4,  CUTSCENEFOODDETOUR6,
    CUTSCENEFOODDETOUR7,    CUTSCENEFOODDETOUR8,    CUTSCENEFOODDETOUR9,    CUTSCENEINTRO1X1,     CUTSCENEINTRO1X2,
    CUTSCENEINTRO2X1,       CUTSCENEINTRO2X2,       CUTSCENEINTRO2X3,       CUTSCENEINTRO2X4,     CUTSCENEINTRO2X5,
    CUTSCENEINTRO2X7,       CUTSCENEINTRO2X8,       CUTSCENEINTRO2X9,       CUTSCENEINTRO2X10,    CUTSCENEINTRO2X12,
    CUTSCENEINTRO3X2,       CUTSCENEINTRO3X3,       CUTSCENEINTRO3X4,       CUTSCENEINTRO3X5,     CUTSCENEINTRO3X6,
    CUTSCENEINTRO4X3,       CUTSCENEINTRO4X4,       CUTSCENEINTRO4X5,       CUTSCENEINTRO4X6,     CUTSCENEINTRO4X7,
    CUTSCENEINTRO4X8,       CUTSCENEINTRO5X2,       CUTSCENEINTRO5X5,       CUTSCENEINTRO6X1,     CUTSCENEINTRO6X2,
    CUTSCENEINTRO6X4,       CUTSCENEINTRO6X5,       CUTSCENEINTRO6X6,       CUTSCENEINTRO6X7,     CUTSCENEINTRO6X11,
    CUTSCENELOST1,          CUTSCENELOST4,          CUTSCENELOST5,          CUTSCENELOST6,        CUTSCENELOST7,
    CUTSCENELOST8,          CUTSCENEMEANWHILE1X1,   CUTSCENEMEANWHILE1X2,   CUTSCENEMEANWHILE1X6, CUTSCENEMEANWHILE2X1,
    CUTSCENEMEANWHILE2X2,   CUTSCENEMEANWHILE2X3,   CUTSCENEMEANWHILE2X4,   CUTSCENEMEANWHILE2X5, CUTSCENEMEANWHILE2X6,
    CUTSCENEMEANWHILE3X1,   CUTSCENEMEANWHILE3X2,   CUTSCENEMEANWHILE3X3,   CUTSCENEMEANWHILE3X4, CUTSCENEMEANWHILE3X5,
    CUTSCENEMEANWHILE3X6,   CUTSCENEMEANWHILE3X7,   CUTSCENEMEANWHILE4X1,   CUTSCENEMEANWHILE4X2, CUTSCENEMEANWHILE4X3,
    CUTSCENEMEANWHILE4X4,   CUTSCENEMEANWHILE4X5,   CUTSCENEMEANWHILE4X6,   CUTSCENEMEANWHILE4X7, CUTSCENEMEANWHILE4X8,
    CUTSCENEMETEORS4,       CUTSCENEMETEORS6,       CUTSCENEMETEORS7,       CUTSCENEMETEORS8,     CUTSCENENAP2,
    CUTSCENENAP3,           CUTSCENENAP4,           CUTSCENEWIN1X1,         CUTSCENEWIN1X2,       CUTSCENEWIN1X3,
    CUTSCENEWIN1X4,         CUTSCENEWIN1X5,         CUTSCENEWIN1X7,         CUTSCENEWIN1X8,       CUTSCENEWIN1X9,
    CUTSCENEWIN1X11,        CUTSCENEWIN1X12,        CUTSCENEWIN1X13,        CUTSCENEWIN1X15,      CUTSCENEWIN1X17,
    CUTSCENEWIN1X20,        CUTSCENEWIN1X21,
};

void checkPieces(int key, std::u16string_view text, std::vector<Fault>& faults) {
  const auto breaks = std::count(text.begin(), text.end(), u'|');
  if (std::find(std::begin(SPOKEN_LINES), std::end(SPOKEN_LINES), key) != std::end(SPOKEN_LINES)) {
    // The lost-again line starts at the second messenger, which leaves two for its pieces.
    const int most = key == CUTSCENELOST7 ? 1 : 2;
    if (breaks > most) faults.push_back({7, "a narrated line holds at most " + std::to_string(most) + " \"|\""});
  }
  if (key >= ENUMFIRINGMETHOD0DESC && key <= ENUMFIRINGMETHOD3DESC && breaks != 1)
    faults.push_back({7, "a firing tip holds one \"|\" between its two lines"});
}

// ---- rule 8: the Japanese characters -----------------------------------------------------------

// What the Japanese texts are written in. The icon characters are rule 3's, and the copyright line
// keeps the sign of the English one.
bool isJapaneseCharacter(char16_t c) {
  constexpr std::u16string_view MARKS = u"\u3001\u3002\u300C\u300D\u3005";  // 、 。 「 」 々
  return (c >= u' ' && c <= u'~') || (c >= u'\u3041' && c <= u'\u3096') || (c >= u'\u30A1' && c <= u'\u30FA') ||
         c == u'\u30FC' || (c >= u'\u4E00' && c <= u'\u9FFF') || MARKS.find(c) != std::u16string_view::npos;
}

void checkJapanese(int language, int key, std::u16string_view text, std::vector<Fault>& faults) {
  if (language != JA) return;
  for (char16_t c : text)
    if (c >= u' ' && !isJapaneseCharacter(c) && !(key == COPYRIGHT && c == u'\u00A9')) {
      faults.push_back({8, codePoint(c) + " is none of the Japanese characters"});
      return;
    }
}

// ---- the lint ---------------------------------------------------------------------------------

std::vector<Fault> lint(int language, int key, std::u16string_view text, std::u16string_view english) {
  std::vector<Fault> faults;
  checkConversions(key, text, english, faults);
  checkIcons(language, key, text, faults);
  checkCodePage(language, text, faults);
  if (text.empty() != TEXTKEYNAMES[key].empty)
    faults.push_back({5, TEXTKEYNAMES[key].empty ? "the key list marks the row empty"
                                                 : "only the rows the key list marks are empty"});
  checkMeta(language, key, text, faults);
  checkPieces(key, text, faults);
  checkJapanese(language, key, text, faults);
  return faults;
}

std::string describe(int language, int key, const Fault& fault) {
  return std::string(LANGUAGE_CODES[language]) + " " + toUtf8(UString(TEXTKEYNAMES[key].keyString)) + ", rule " +
         std::to_string(fault.rule) + ": " + fault.what;
}

// The program's table, over its compiled-in languages.
class TextLint : public testing::Test {
 protected:
  TextLint() : table(std::make_unique<Language>(mask, inputNames, &Language::fillCompiledIn)) {}

  UString mask;
  Language::InputNames inputNames;
  std::unique_ptr<Language> table;
};

}  // namespace

TEST_F(TextLint, EveryTextOfEveryLanguagePassesTheLint) {
  std::vector<std::string> faults;
  for (int language = 0; language < TextTable::LANGUAGECOUNT; ++language)
    for (int key = 0; key < TextTable::STRINGCOUNT; ++key)
      for (const Fault& fault : lint(language, key, table->texts[language][key], table->texts[EN][key]))
        faults.push_back(describe(language, key, fault));
  std::string report;
  for (const std::string& fault : faults) report += fault + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << report;
}

TEST_F(TextLint, BrokenTextsFailTheirRule) {
  struct Sample {
    int language;
    TextKey key;
    const char16_t* text;
    int rule;
  };
  const Sample samples[] = {
      {FR, HELLO, u"Bonjour !", 1},                                // a dropped %s
      {EN, PLAYERJOINED, u"Player '%d' joined.", 1},               // %d for %s
      {DE, ERRORMINVERSIONCLIENT, u"Version %.2lf statt %s.", 1},  // swapped conversions
      {IT, FPSTESTRESULT, u"Media: %.2lf", 1},                     // another precision
      {ES, TIPFLYAROUND, u"Usa (%s, %s, %s) para volar!", 1},      // one of four missing
      {EN, OK, u"Save 90% c", 1},                                  // reads as "% c", a conversion
      {EN, WAVEX, u"Wave %-d", 1},                                 // a flag of its own
      {PL, OK, u"100%", 2},                                        // a "%" outside a conversion
      {FR, NEXT, u"Suivant %q\x0A", 2},
      {FR, OK, u"OK\x03", 3},              // a stray U+0003
      {EN, BACK, u"\x09 Back", 3},         // one blank where two belong
      {KO, NEXT, u"\x0A  Next", 3},        // the icon on the wrong side
      {JA, CANCEL, u"\x02  Cancel", 3},    // Japanese cancel has no icon
      {DE, DIK_NUMLOCK, u"NUM", 3},        // German Num Lock keeps its two U+0009
      {EN, DIK_UP, u"Up", 3},              // an arrow key is its icon
      {DE, OK, u"Ok\u0141", 4},            // Ł lies outside 1252
      {PL, OK, u"\u00C6", 4},              // Æ lies outside 1250
      {KO, OK, u"\uD55C\u97D3", 4},        // a Hanja beside a Hangul syllable
      {KO, OK, u"\uD655\uC778\uFF01", 4},  // a full-width "!"
      {KO, OK, u"\u00A0", 4},              // the no-break space
      {IT, PLACEHOLDER2, u"x", 5},         // a non-empty placeholder
      {ES, RESERVED_463, u"-", 5},
      {KO, YES, u"", 5},  // an empty text where one is due
      {FR, LANGUAGECODEPAGE, u"1252 ", 6},
      {EN, THOUSANDSEPARATOR, u", ", 6},
      {PL, THOUSANDSEPARATOR, u"\u00A0", 6},             // a no-break space is not the plain space
      {EN, CUTSCENEINTRO1X1, u"One|two|three|four", 7},  // three "|" in a spoken line
      {DE, CUTSCENELOST7, u"Eins|zwei|drei", 7},         // from messenger 2: one "|" at most
      {EN, ENUMFIRINGMETHOD2DESC, u"No break", 7},
      {JA, OK, u"\uFF2F\uFF2B", 8},                               // full-width letters
      {JA, CONFIRM, u"\u306F\u3044\u3000\u3044\u3044\u3048", 8},  // an ideographic space
      {JA, CREDITS, u"\u30AF\u30EC\u30B8\u30C3\u30C8\u30FB", 8},  // the katakana middle dot
      {JA, PLAYERS, u"\u00A9", 8},                                // the sign belongs to the copyright line alone
      {JA, LIVES, u"\uD55C", 8},                                  // a Hangul syllable
  };
  for (const Sample& sample : samples) {
    const std::vector<Fault> faults = lint(sample.language, sample.key, sample.text, table->texts[EN][sample.key]);
    const bool caught =
        std::any_of(faults.begin(), faults.end(), [&](const Fault& f) { return f.rule == sample.rule; });
    EXPECT_TRUE(caught) << LANGUAGE_CODES[sample.language] << " " << toUtf8(UString(TEXTKEYNAMES[sample.key].keyString))
                        << " \"" << toUtf8(UString(sample.text)) << "\" passes rule " << sample.rule;
  }

  // The texts the rules make room for pass.
  const Sample sound[] = {
      {FR, DIK_APOSTROPHE, u"\u00F9 %", 0},  // a plain key keeps its percent sign
      {ES, UNLOCKABLEPROGRESSINDICATORHINT, u"Muestra el % de los da\u00F1os", 0},
      {JA, CANCEL, u"\u30AD\u30E3\u30F3\u30BB\u30EB", 0},
      {JA, COPYRIGHT, u"\u00A9 Tollervane.", 0},
      {JA, DIFFICULTY2HINT, u"\u300C\u4EBA\u3005\u3002\u300D", 0},  // 「人々。」
      {DE, DIK_NUMLOCK, u"NUM\x09\x09", 0},
      {FR, STEAM_ERRORJOINLOBBY, u"Erreur\u00A0: %s.", 0},
      {EN, CUTSCENELOST7, u"Lost|again", 0},
      {EN, FPSTESTRESULT, u"Frames: %.1f", 0},                            // "l" changes nothing for a double
      {KO, COPYRIGHT, u"\u00A9 Tollervane\u2122 \uD55C\uAD6D\uC5B4", 0},  // the two signs beside Hangul
  };
  for (const Sample& sample : sound) {
    const std::vector<Fault> faults = lint(sample.language, sample.key, sample.text, table->texts[EN][sample.key]);
    EXPECT_TRUE(faults.empty()) << toUtf8(UString(sample.text)) << ": "
                                << describe(sample.language, sample.key, faults.front());
  }
}
