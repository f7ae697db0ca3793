#pragma once
// The text table: every text of the program in eight languages, compiled in, with the choice of
// the language and its reading order, and the display names of the input codes in that language.
// The engine owns the one instance for the length of an engine life; the loader sets the language
// once, and every read after that returns the text of that language.

#include <array>
#include <functional>
#include <unordered_map>

#include "core/UString.h"
#include "runtime/TextTable.h"
#include "runtime/XafInput.h"

// Key string to key index, as the key registrations fill it.
using TextKeyMap = std::unordered_map<UString, int>;

class Language : public TextTable {
 public:
  // Every input code's display name, owned by the input service.
  using InputNames = decltype(XafInput::inputNames);
  // Stores the texts of the eight rows. The compiled-in languages do it in the program; a test
  // fills the rows with its own texts.
  using RowFiller = std::function<void(Language& table)>;

  // Builds the complete table: registers the keys, fills the rows and checks that every entry of
  // every row is present; a missing one ends the program. languageMask: the static
  // configuration's mask of the languages this edition offers (empty for all; one that allows no
  // language is logged and read as English alone); inputNames: what setLanguage renames.
  Language(const UString& languageMask, InputNames& inputNames, const RowFiller& fillRows);
  ~Language() = default;

  // The program's rows: the eight compiled-in languages, English first, generated from the
  // language files beside the key list.
  static void fillCompiledIn(Language& table);

  // --- the language ---
  // Whether the language may be used: every one under an empty mask, else exactly those whose
  // place in the mask holds the digit 1. A mask that allows none of the eight counts as English
  // alone: the language choice needs at least one language to offer.
  bool isLanguageAvailable(std::int32_t language) const;
  // Makes a language current (English in place of one outside 0 to 7 or not available), takes its
  // reading order and renames every input code in it.
  void setLanguage(std::int32_t language);
  // Writes all 456 input names in the current language.
  void applyInputNames();

  // --- fields ---
  // Filled once while the table is built; nothing reads it at run time.
  TextKeyMap keyMap;

 private:
  // Generated from the key list: one registration per key, in index order.
  void registerKeys();

  // Generated from the language files: each stores a constant text into every entry of its own
  // row, and nothing else.
  void fillEnglish();
  void fillFrench();
  void fillGerman();
  void fillItalian();
  void fillSpanish();
  void fillJapanese();
  void fillKorean();
  void fillPolish();
  // Stores nothing; runs after the eight fillers.
  void fillEmpty();

  // Whether a non-empty mask holds the digit 1 in one of the eight places.
  bool maskAllowsAny() const;

  const UString& languageMask;
  InputNames& inputNames;
};
