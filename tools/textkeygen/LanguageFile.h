#pragma once
// One language's texts, read from its UTF-8 file beside the key list and checked line by line.
//
// One line per key, by key string, with the text in double quotes; lines starting with "#" are
// comments, blank lines are skipped:
//
//   #complete
//   # The language's own data
//   LANGUAGENAME     "Fran\u{E7}ais"
//   HELLO            "Bonjour, %s !"
//   BACK             "\u{9}  Retour"
//
// Inside the quotes "\\" is a backslash, "\"" a double quote and "\u{XXXX}" the character of that
// hexadecimal code point (one to six digits). The last form is the only one allowed for the
// characters below U+0020 and for the no-break space U+00A0, which an editor would hide. A first
// line "#complete" marks a file that names every key: it takes nothing from another file.
//
// A file may leave keys out while its language is being written. A key the key list marks empty
// then holds the empty text; any other key takes the English text, and an English key that is not
// written holds its own key string, so every text of the game can be seen at its place.

#include <istream>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "KeyList.h"

// The languages, one row of the text table each, in row order.
struct LanguageInfo {
  const char* isoCode;  // also the stem of the language's file name
  int row;
  const char* name;  // the filler is Language::fill<name>
};
inline constexpr LanguageInfo LANGUAGES[] = {
    {"en", 0, "English"}, {"fr", 1, "French"},   {"de", 2, "German"}, {"it", 3, "Italian"},
    {"es", 4, "Spanish"}, {"ja", 5, "Japanese"}, {"ko", 6, "Korean"}, {"pl", 7, "Polish"},
};

class LanguageFile {
 public:
  // Reads the whole file against a checked key list; every fault found is kept as
  // "<name>:<line>: <what>".
  void read(std::istream& in, const std::string& name, const std::vector<TextKeyEntry>& keys);

  const std::vector<std::string>& getErrors() const { return errors; }
  // Whether the first line marks the file complete.
  bool isComplete() const { return complete; }
  // The text the file gives a key index, if it gives one.
  const std::optional<std::u16string>& getText(int index) const { return texts.at(static_cast<std::size_t>(index)); }

  // Every key's text for the language's row, in index order. english: the English row, or null
  // when this is the English file. taken counts the texts that came from English (or, for English,
  // the key strings); a complete file that leaves a key out adds "<name>: ..." to errors.
  std::vector<std::u16string> resolve(const std::vector<TextKeyEntry>& keys, const std::vector<std::u16string>* english,
                                      int& taken, std::vector<std::string>& errors) const;

 private:
  void readLine(const std::string& text, int line);
  void fail(int line, const std::string& what);

  std::string name;
  bool complete = false;
  std::vector<std::optional<std::u16string>> texts;
  std::vector<int> lineOfIndex;
  std::unordered_map<std::string, int> indexOfKey;
  std::vector<std::string> errors;
};
