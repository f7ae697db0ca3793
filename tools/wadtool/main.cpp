// wadtool: packs a folder into a WAD archive, lists an archive and extracts it, through the
// engine's own archive writer and file manager.
//
//   wadtool pack <folder> <archive> [--store | --zlib | --zopfli]
//   wadtool list <archive>
//   wadtool extract <archive> <folder>
//
// Entry names are the files' paths below the folder with forward slashes, as the engine opens them.
// Beside every image it packs (a name ending in ".tga", ".bmp" or ".jpg"), pack writes the image's
// preload record "<image>.ini.preload", built from the image's header and its skin definition file
// "<image>.ini" when the folder has one; the engine reads only the record in archive mode.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/ErrorManager.h"
#include "core/FileManager.h"
#include "core/TextUtils.h"
#include "core/WadWriter.h"
#include "pack/ArchivePacker.h"
#include "platform/AtomicFile.h"

namespace fs = std::filesystem;

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: wadtool pack <folder> <archive> [--store | --zlib | --zopfli]\n"
               "       wadtool list <archive>\n"
               "       wadtool extract <archive> <folder>\n");
  return 2;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "wadtool: %s\n", message.c_str());
  return 1;
}

// A name that stays inside the folder it is extracted to: relative, without "." or ".." steps and
// without empty steps.
bool staysInside(const std::string& utf8Name) {
  if (utf8Name.empty() || utf8Name.front() == '/') return false;
  std::size_t start = 0;
  while (true) {
    std::size_t slash = utf8Name.find('/', start);
    std::string step = utf8Name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (step.empty() || step == "." || step == "..") return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

int pack(const fs::path& folder, const fs::path& archive, WadWriter::Compression compression) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) return fail("not a folder: " + folder.string());
  ArchivePacker::FileMap files;
  for (fs::recursive_directory_iterator i(folder, error), end; !error && i != end; i.increment(error))
    if (i->is_regular_file()) files[fromUtf8(i->path().lexically_relative(folder).generic_string())] = i->path();
  if (error) return fail("cannot read folder " + folder.string() + ": " + error.message());

  ArchivePacker::Result result = ArchivePacker::pack(files, archive, compression);
  if (!result.bOk) return fail(result.message);
  std::printf("packed %d files and %d preload records into %s\n", result.files, result.records,
              archive.string().c_str());
  return 0;
}

// The archive's entries in name order, without the marker entry the file manager adds for it.
std::vector<const WadEntry*> entriesOf(const FileManager& files, const UString& archive) {
  std::vector<const WadEntry*> entries;
  for (const auto& [name, entry] : files.getEntries())
    if (name != archive) entries.push_back(&entry);
  std::sort(entries.begin(), entries.end(), [](const WadEntry* a, const WadEntry* b) { return a->name < b->name; });
  return entries;
}

int list(const fs::path& archive) {
  FileManager files;
  UString archiveName = fromUtf8(archive.string());
  files.useWad(archiveName);
  for (const WadEntry* entry : entriesOf(files, archiveName))
    std::printf("%10d %10d %10d %s %s\n", entry->offset, entry->size, entry->storedSize,
                entry->isCompressed() ? "COMPRESSED" : "OK        ", toUtf8(entry->name).c_str());
  return 0;
}

int extract(const fs::path& archive, const fs::path& folder) {
  FileManager files;
  UString archiveName = fromUtf8(archive.string());
  files.useWad(archiveName);
  std::vector<const WadEntry*> entries = entriesOf(files, archiveName);
  for (const WadEntry* entry : entries)
    if (!staysInside(toUtf8(entry->name)))
      return fail("refusing an entry that leaves the folder: " + toUtf8(entry->name));

  for (const WadEntry* entry : entries) {
    fs::path target = folder / toUtf8(entry->name);
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    int size = 0;
    std::unique_ptr<Stream> stream = files.open(&size, entry->name);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (size > 0 && stream->read(bytes.data(), size) != size) return fail("cannot read entry " + toUtf8(entry->name));
    platform::AtomicFile file(target.string());
    file.write(bytes.data(), bytes.size());
    if (!file.commit()) return fail("cannot write " + target.string());
  }
  std::printf("extracted %zu files into %s\n", entries.size(), folder.string().c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A damaged input (an image or skin definition file that cannot be read) stops the tool with
  // the engine's message; a build tool leaves no crash files behind.
  ErrorManager::setHandler([](const UString& text) {
    std::fprintf(stderr, "wadtool: %s\n", toUtf8(text).c_str());
    std::exit(1);
  });
  if (argc < 3) return usage();
  std::string command = argv[1];
  if (command == "pack" && (argc == 4 || argc == 5)) {
    WadWriter::Compression compression = WadWriter::Compression::STORED;
    if (argc == 5) {
      std::string option = argv[4];
      if (option == "--zlib") {
        compression = WadWriter::Compression::ZLIB;
      } else if (option == "--zopfli") {
        compression = WadWriter::Compression::ZOPFLI;
      } else if (option != "--store") {
        return usage();
      }
    }
    return pack(argv[2], argv[3], compression);
  }
  if (command == "list" && argc == 3) return list(argv[2]);
  if (command == "extract" && argc == 4) return extract(argv[2], argv[3]);
  return usage();
}
