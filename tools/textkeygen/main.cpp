// textkeygen: reads the committed list of text keys and writes the code made from it into a folder
// of the build tree. Any fault of the list (a key string that repeats, an index that is missing or
// doubled) is reported with its line and ends the build.
//
//   textkeygen <key list> <output folder>
//
// A file is rewritten only when its text changed, so a rebuilt generator recompiles nothing.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "KeyList.h"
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: textkeygen <key list> <output folder>\n");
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
  std::error_code error;
  fs::create_directories(folder, error);
  const std::pair<const char*, std::string> files[] = {
      {"TextKey.h", writer.writeEnumeration()},
      {"TextKeyTable.h", writer.writeTable()},
      {"TextKeyRegistrations.cpp", writer.writeRegistrations()},
  };
  for (const auto& [name, text] : files)
    if (!writeIfChanged(folder / name, text)) {
      std::fprintf(stderr, "textkeygen: cannot write %s\n", (folder / name).c_str());
      return 1;
    }
  return 0;
}
