#pragma once
// Texts a test owns, filled into a Language in place of the compiled-in languages, and the engine
// state the table reads (the language mask) and writes (the input names).
//
// Every entry starts as "<language>.<key>" ("3.14" is Italian DIK_ESCAPE), but the reading order,
// which is "LTR" in every row. A test changes texts or leaves entries missing before it builds.

#include <memory>
#include <vector>

#include "core/TextFormat.h"
#include "generated/TextKey.h"
#include "language/Language.h"

namespace languagetest {

class TestTexts {
 public:
  TestTexts() : texts(TextTable::LANGUAGECOUNT * TextTable::STRINGCOUNT), missing(texts.size(), false) {
    for (int language = 0; language < TextTable::LANGUAGECOUNT; ++language)
      for (int key = 0; key < TextTable::STRINGCOUNT; ++key) at(language, key) = formatString(u"%d.%d", language, key);
    for (int language = 0; language < TextTable::LANGUAGECOUNT; ++language) at(language, LANGUAGEREADINGORDER) = u"LTR";
  }

  UString& at(int language, int key) { return texts[place(language, key)]; }
  // The filler stores no text for this entry.
  void leaveMissing(int language, int key) { missing[place(language, key)] = true; }

  // Builds a table over these texts.
  std::unique_ptr<Language> build() { return build(inputNames); }
  // The same, filling the given input names (the engine's) whenever the language is set.
  std::unique_ptr<Language> build(Language::InputNames& names) {
    return std::make_unique<Language>(languageMask, names, [this](Language& table) {
      for (int language = 0; language < TextTable::LANGUAGECOUNT; ++language)
        for (int key = 0; key < TextTable::STRINGCOUNT; ++key)
          if (!missing[place(language, key)]) table.texts[language][key] = at(language, key).c_str();
    });
  }

  // The engine's side.
  UString languageMask;
  Language::InputNames inputNames;

 private:
  static std::size_t place(int language, int key) {
    return static_cast<std::size_t>(language) * TextTable::STRINGCOUNT + static_cast<std::size_t>(key);
  }

  std::vector<UString> texts;
  std::vector<bool> missing;
};

}  // namespace languagetest
