// textkeygen: reads the committed list of text keys and the language files beside it, and writes
// the code made from them into a folder of the build tree: the key enumeration and registrations,
// and one filler per language. Any fault of the list (a key string that repeats, an index that is
// missing or doubled) or of a language file (an unknown or repeated key, a malformed line, a key
// missing from a file marked complete) is reported with its file and line and ends the build.
//
//   textkeygen <key list> <output folder> [<language file>...]
//
// A language file is named after its language's ISO code ("fr.txt"); the English file must be
// among them, since the others take the texts they leave out from it. How many texts each file
// took from English (English: how many hold their key string) is printed.
//
// A file is rewritten only when its text changed, so a rebuilt generator recompiles nothing.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "FillerWriter.h"
#include "KeyList.h"
#include "LanguageFile.h"
#include "TextKeyWriter.h"

namespace fs = std::filesystem;

namespace {

bool writeIfChanged(const fs::path& path, const std::string& text) {
  std::ifstream existing(path, std::ios::binary);
  if (existing && std::string(std::istreambuf_iterator<char>(existing), {}) == text) return true;
  existing.close();
  const fs::path temporary = path.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!(out << text) || !out.flush()) return false;
  }
  std::error_code error;
  fs::rename(temporary, path, error);
  return !error;
}

// The language a file's name stands for, or null.
const LanguageInfo* languageOfFile(const fs::path& path) {
  for (const LanguageInfo& language : LANGUAGES)
    if (path.stem() == language.isoCode && path.extension() == ".txt") return &language;
  return nullptr;
}

// Reads the language files, resolves their rows and adds their fillers to files; false after
// printing every fault of every file.
bool makeFillers(const std::vector<fs::path>& paths, const std::vector<TextKeyEntry>& keys,
                 std::vector<std::pair<std::string, std::string>>& files) {
  std::vector<std::string> errors;
  std::vector<fs::path> pathOfRow(std::size(LANGUAGES));
  for (const fs::path& path : paths) {
    const LanguageInfo* language = languageOfFile(path);
    if (!language) {
      errors.push_back(path.string() + ": not a language file (en.txt, fr.txt, ... pl.txt)");
    } else if (!pathOfRow[language->row].empty()) {
      errors.push_back(path.string() + ": the language is given twice");
    } else {
      pathOfRow[language->row] = path;
    }
  }
  if (pathOfRow[0].empty()) errors.push_back("textkeygen: the English file en.txt is needed");
  if (!errors.empty()) {
    for (const std::string& error : errors) std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }

  // English first: the other files take the texts they leave out from its row.
  std::vector<std::u16string> english;
  for (const LanguageInfo& language : LANGUAGES) {
    const fs::path& path = pathOfRow[language.row];
    if (path.empty()) continue;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      errors.push_back("textkeygen: cannot read " + path.string());
      continue;
    }
    LanguageFile file;
    file.read(in, path.string(), keys);
    if (!file.getErrors().empty()) {
      errors.insert(errors.end(), file.getErrors().begin(), file.getErrors().end());
      continue;
    }
    if (language.row != 0 && english.empty()) continue;  // English failed: its faults are reported
    int taken = 0;
    std::vector<std::string> missing;
    const std::vector<std::u16string> texts =
        file.resolve(keys, language.row == 0 ? nullptr : &english, taken, missing);
    if (!missing.empty()) {
      errors.insert(errors.end(), missing.begin(), missing.end());
      continue;
    }
    if (taken > 0)
      std::printf("textkeygen: %s: %d texts %s\n", path.filename().c_str(), taken,
                  language.row == 0 ? "not written, shown as their key strings" : "taken from English");
    const FillerWriter writer(path.filename().string());
    files.emplace_back(std::string("Language") + language.name + ".cpp", writer.writeFiller(language, texts));
    if (language.row == 0) {
      english = texts;
      files.emplace_back("LanguageFillEmpty.cpp", writer.writeFillEmpty());
    }
  }
  for (const std::string& error : errors) std::fprintf(stderr, "%s\n", error.c_str());
  return errors.empty();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: textkeygen <key list> <output folder> [<language file>...]\n");
    return 2;
  }
  const fs::path listPath = argv[1];
  const fs::path folder = argv[2];
  std::ifstream in(listPath);
  if (!in) {
    std::fprintf(stderr, "textkeygen: cannot read %s\n", listPath.c_str());
    return 1;
  }
  KeyList list;
  list.read(in, listPath.string());
  if (!list.getErrors().empty()) {
    for (const std::string& error : list.getErrors()) std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }

  const TextKeyWriter writer(list.getEntries(), listPath.filename().string());
  std::vector<std::pair<std::string, std::string>> files = {
      {"TextKey.h", writer.writeEnumeration()},
      {"TextKeyTable.h", writer.writeTable()},
      {"TextKeyRegistrations.cpp", writer.writeRegistrations()},
  };
  if (argc > 3 && !makeFillers(std::vector<fs::path>(argv + 3, argv + argc), list.getEntries(), files)) return 1;
  std::error_code error;
  fs::create_directories(folder, error);
  for (const auto& [name, text] : files)
    if (!writeIfChanged(folder / name, text)) {
      std::fprintf(stderr, "textkeygen: cannot write %s\n", (folder / name).c_str());
      return 1;
    }
  return 0;
}
