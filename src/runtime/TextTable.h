#pragma once
// The engine's text table as the code before the language folder sees it: every text of the
// program in eight languages, read by key index (a TextKey, "generated/TextKey.h") from the row of
// the current language. The engine holds the one table (Xaf::pLanguage); Language builds and fills
// it and sets the language once per engine life.
//
// Texts are constant literals in static storage: the table points at them and never copies or
// frees them. A text is never used as a format; a reader that formats one passes it as an argument
// or, for a key with placeholders, as the format of its own arguments.

#include <cstdint>

#include "core/ErrorManager.h"

class TextTable {
 public:
  static constexpr int LANGUAGECOUNT = 8;
  static constexpr int STRINGCOUNT = 1382;

  TextTable(const TextTable&) = delete;
  TextTable& operator=(const TextTable&) = delete;

  // --- reading ---
  // The text of a key in the current language. Reading before a language is set, or a key outside
  // the table, is the program's own fault and fails its assertion.
  const char16_t* getText(int key) const {
    XAF_ASSERT(current >= 0 && static_cast<unsigned>(key) < static_cast<unsigned>(STRINGCOUNT));
    return texts[current][key];
  }
  // The text of an index that came from outside (a peer's message, a recording): the empty text
  // when the index names no key.
  const char16_t* getReceivedText(std::int32_t index) const {
    return static_cast<std::uint32_t>(index) < static_cast<std::uint32_t>(STRINGCOUNT) ? getText(index) : u"";
  }
  // The text of a key in any language, as the language choice reads every row's own data.
  const char16_t* getText(int language, int key) const {
    XAF_ASSERT(static_cast<unsigned>(language) < static_cast<unsigned>(LANGUAGECOUNT) &&
               static_cast<unsigned>(key) < static_cast<unsigned>(STRINGCOUNT));
    return texts[language][key];
  }

  // --- fields ---
  // Row = language index (0 English, 1 French, 2 German, 3 Italian, 4 Spanish, 5 Japanese,
  // 6 Korean, 7 Polish), column = key index.
  const char16_t* texts[LANGUAGECOUNT][STRINGCOUNT];
  // The current language; -1 until the language is set.
  std::int32_t current = -1;
  // 1 when the current language reads right to left.
  std::int32_t rtl = 0;

 protected:
  TextTable() = default;
  // Only the table's builder deletes it.
  ~TextTable() = default;
};
