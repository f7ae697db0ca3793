/*
 * Turns a map of entry names and disk files into archive entries in one pass, in the map's name
 * order, and writes the archive in a single step at the end. Each file is read whole into memory,
 * and an image's bytes are used twice: as its own entry and as the source of its preload record. A
 * name or read failure returns at once, before the writer has been given the archive path.
 */
#include "pack/ArchivePacker.h"

#include <memory>
#include <vector>

#include "core/ByteBuffer.h"
#include "core/FileStream.h"
#include "core/TextUtils.h"
#include "core/WadDirectory.h"
#include "render/PreloadRecord.h"

namespace {

// An empty file succeeds without a read call; a read shorter than the reported size fails.
bool readWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
  FileStream file(fromUtf8(path.string()), FileStream::MODE_READ);
  if (!file.isOpen()) return false;
  bytes.resize(static_cast<std::size_t>(file.getSize()));
  return bytes.empty() || file.read(bytes.data(), file.getSize()) == file.getSize();
}

ArchivePacker::Result failure(const std::string& message) {
  ArchivePacker::Result result;
  result.message = message;
  return result;
}

}  // namespace

bool ArchivePacker::fitsArchive(const std::string& utf8Name) {
  return utf8Name.size() < static_cast<std::size_t>(WadDirectory::WADDISKENTRY_FILENAME_BYTESIZE) &&
         (utf8Name.empty() || static_cast<unsigned char>(utf8Name[0]) < 0x80);
}

ArchivePacker::Result ArchivePacker::pack(const FileMap& files, const std::filesystem::path& archivePath,
                                          WadWriter::Compression compression) {
  Result result;
  WadWriter writer;
  const std::u16string_view recordSuffix = u".ini.preload";
  for (const auto& [entryName, file] : files) {
    const std::string name = toUtf8(entryName);
    if (!fitsArchive(name)) return failure("name cannot be stored in an archive: " + name);
    // With "a.tga" among the files, "a.tga.ini.preload" is skipped here, because the image's own
    // turn adds the record. Without the image it is packed like an ordinary file.
    if (entryName.ends_with(recordSuffix)) {
      const UString image = entryName.substr(0, entryName.size() - recordSuffix.size());
      if (files.count(image) && PreloadRecord::isImageName(image)) continue;
    }
    std::vector<std::uint8_t> bytes;
    if (!readWholeFile(file, bytes)) return failure("cannot read " + file.string());
    writer.add(entryName, bytes.data(), bytes.size(), compression);
    ++result.files;
    if (!PreloadRecord::isImageName(entryName)) continue;

    const UString recordName = PreloadRecord::recordName(entryName);
    // Checked separately, since the record's name is longer than the image's and may not fit where
    // the image's did.
    if (!fitsArchive(toUtf8(recordName))) return failure("name cannot be stored in an archive: " + toUtf8(recordName));
    // Stays null when the image has no skin definition file. That file is also packed as an entry
    // on its own turn.
    std::unique_ptr<ByteBuffer> skinIni;
    auto ini = files.find(PreloadRecord::skinIniName(entryName));
    if (ini != files.end()) {
      std::vector<std::uint8_t> iniBytes;
      if (!readWholeFile(ini->second, iniBytes)) return failure("cannot read " + ini->second.string());
      skinIni = std::make_unique<ByteBuffer>(iniBytes.data(), static_cast<int>(iniBytes.size()));
    }
    PreloadRecord record =
        PreloadRecord::fromImageBytes(entryName, bytes.data(), static_cast<int>(bytes.size()), skinIni.get());
    record.checkSkins(entryName);
    ByteBuffer recordBytes = record.toBytes();
    writer.add(recordName, recordBytes.data(), static_cast<std::size_t>(recordBytes.length()), compression);
    ++result.records;
  }
  if (!writer.write(fromUtf8(archivePath.string()))) return failure("cannot write " + archivePath.string());
  result.bOk = true;
  return result;
}
