/*
 * Serves asset reads from mounted archives or from the disk and, in creation mode, collects the
 * files it reads from disk into new archives. One map, entries, serves both: useWad fills it from
 * archive directories for lookups, while openDisk adds the names that saveSubWad later writes out.
 * The mode is worked out on each call, so a switch of bReadFromDisk takes effect at once.
 * Compressed entries are inflated by inflateEntry or handed over still packed by loadStored. An
 * archive must be mounted before its entries are asked for, and damage found in one is fatal.
 */
#include "core/FileManager.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "core/ByteBuffer.h"
#include "core/ErrorManager.h"
#include "core/FileStream.h"
#include "core/Logger.h"
#include "core/MemoryStream.h"
#include "core/PackedFile.h"
#include "core/PlatformUtils.h"
#include "core/ReadFromDiskScope.h"
#include "core/WadDirectory.h"
#include "core/WadFile.h"
#include "core/WadWriter.h"

XAF_REGISTER_CLASS_NO_FACTORY(FileManager, FileManager)

namespace {

constexpr std::int32_t WAD_VERSION = WadDirectory::WAD_VERSION;

UString errorText(int error) { return fromUtf8(std::strerror(error)); }

}  // namespace

FileManager::FileManager(bool bCreateWad, bool bUseWad)
    : bCreateWad(bCreateWad), bUseWad(bUseWad), wadHolder(std::make_unique<XafBase>()) {
  XAF_LOG(u"Starting...");
  if (bCreateWad) XAF_ASSERT(!bUseWad);
}

FileManager::~FileManager() {
  XAF_LOG(formatString(u"%d opened WAD files.", getOpenedWadCount()));
  // This must come while the members are still whole, because the recorded files are opened and
  // read again here.
  if (bCreateWad) writeCollectedWads();
  wadHolder.reset();
}

int FileManager::getOpenedWadCount() const { return wadHolder->countChildren(); }

// --- opening files ---

std::unique_ptr<Stream> FileManager::open(int* size, const UString& name) {
  return isArchiveMode() ? openWad(size, name) : openDisk(size, name);
}

std::unique_ptr<FileStream> FileManager::openDiskFile(const UString& name) {
  UString path = resolvePath(name);
  // Cleared so that the code of an older failure does not end up in the message below.
  errno = 0;
  auto stream = std::make_unique<FileStream>(path, FileStream::MODE_READ);
  if (!stream->isOpen()) {
    // Taken before the message is built, since the calls that build it may change errno.
    int error = errno;
    XAF_FATAL(formatString(u"Failed to open file '%s' (errno %d:%s, cwd %s)", path, error, errorText(error),
                           getCurrentDirectory()));
  }
  return stream;
}

std::unique_ptr<Stream> FileManager::openDisk(int* size, const UString& name) {
  std::unique_ptr<FileStream> stream = openDiskFile(name);
  if (size) *size = stream->getSize();
  if (bCreateWad && !bReadFromDisk) {
    // The first read of a name decides its archive: read again after useWad has named another, the
    // file stays recorded for the first.
    if (entries.count(name)) {
      XAF_LOG(formatString(u"Skipping already existing file '%s' in wad creation.", name));
    } else {
      WadEntry& entry = entries[name];
      entry.name = name;
      entry.wadName = currentWadName;
    }
  }
  return stream;
}

std::unique_ptr<Stream> FileManager::openWad(int* size, const UString& name) {
  const WadEntry entry = findEntry(name);
  if (!entry.isCompressed()) {
    // A plain entry gets its own stream on the archive file, so its position is independent of
    // other open entries. The stream does not stop at the entry's end: for an entry at offset 100
    // with size 20, the caller must read no more than 20 bytes.
    std::unique_ptr<Stream> stream = openDisk(nullptr, entry.wadName);
    stream->seek(entry.offset);
    if (size) *size = entry.size;
    return stream;
  }
  auto block = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(entry.size) + 1);
  inflateEntry(entry, block.get());
  if (size) *size = entry.size;
  return std::make_unique<MemoryStream>(std::move(block), entry.size);
}

void FileManager::load(const UString& name, ByteBuffer& bytes) {
  if (isArchiveMode()) {
    // Both kinds of entry are read through the WadFile that is already mounted, so unlike openWad
    // for a plain entry this opens no file.
    const WadEntry& entry = findEntry(name);
    bytes.allocate(entry.size);
    if (entry.isCompressed()) {
      inflateEntry(entry, bytes.data());
    } else if (archives.at(entry.wadName)->readAt(entry.offset, bytes.data(), entry.size) != entry.size) {
      reportDamagedWad(entry.wadName, formatString(u"entry '%s' is cut short", entry.name));
    }
    return;
  }
  int size = 0;
  std::unique_ptr<Stream> stream = open(&size, name);
  bytes.allocate(size);
  // A short read is fatal, so the caller does not get partly filled bytes; an empty file skips the
  // read.
  if (size > 0) XAF_ASSERT(stream->read(bytes.data(), size) == size);
}

void FileManager::loadStored(const UString& name, ByteBuffer& bytes, int& inflatedSize) {
  // Stays -1 for a disk file or a plain entry, which tells the caller that the bytes need no
  // inflating.
  inflatedSize = -1;
  if (isArchiveMode()) {
    const WadEntry& entry = findEntry(name);
    if (entry.isCompressed()) {
      bytes.allocate(entry.storedSize);
      if (archives.at(entry.wadName)->readAt(entry.offset, bytes.data(), entry.storedSize) != entry.storedSize)
        reportDamagedWad(entry.wadName, formatString(u"entry '%s' is cut short", entry.name));
      inflatedSize = entry.size;
      return;
    }
  }
  load(name, bytes);
}

const WadEntry& FileManager::findEntry(const UString& name) const {
  auto found = entries.find(name);
  if (found == entries.end()) XAF_FATAL(formatString(u"WAD entry %s not found.", name));
  return found->second;
}

void FileManager::inflateEntry(const WadEntry& entry, std::uint8_t* destination) {
  // The directory was checked when the archive was mounted: the stored bytes lie inside the file
  // and the size is one they can inflate to.
  auto compressed = std::make_unique_for_overwrite<Bytef[]>(static_cast<std::size_t>(entry.storedSize) + 1);
  if (archives.at(entry.wadName)->readAt(entry.offset, compressed.get(), entry.storedSize) != entry.storedSize)
    reportDamagedWad(entry.wadName, formatString(u"entry '%s' is cut short", entry.name));

  Bytef* uncompressedData = destination;
  // On the way in this is the room at the destination; uncompress overwrites it with the number of
  // bytes produced.
  uLongf uncompressedSize = static_cast<uLongf>(entry.size);
  const Bytef* compressedData = compressed.get();
  uLong compressedSize = static_cast<uLong>(entry.storedSize);
  // A zero-length destination must still be a valid pointer for zlib.
  Bytef spare = 0;
  if (entry.size == 0) uncompressedData = &spare;
  // zlib checks the stream's own check value (Adler-32) as it inflates: damaged bytes, a stream cut
  // short and a size that does not match all end here, by the archive's and the entry's names.
  const int result = uncompress(uncompressedData, &uncompressedSize, compressedData, compressedSize);
  if (result != Z_OK)
    reportDamagedWad(entry.wadName, formatString(u"entry '%s' cannot be inflated (%hs)", entry.name, zError(result)));
  const uLongf correctUncompressedSize = static_cast<uLongf>(entry.size);
  // A valid but shorter stream still gives Z_OK: if it holds 80 bytes for an entry of 100,
  // uncompressedSize comes back as 80 and is caught here. A longer one has already failed above
  // for lack of room.
  if (correctUncompressedSize != uncompressedSize)
    reportDamagedWad(entry.wadName, formatString(u"entry '%s' inflates to %lld bytes, not %d", entry.name,
                                                 static_cast<long long>(uncompressedSize), entry.size));
}

UString FileManager::resolvePath(const UString& name) const {
  if (hq2x == 2) {
    // At scale 2, "a.dat" is looked for as "override.hq2x/a.dat" first. Archive files pass through
    // here too, by way of openDiskFile.
    UString overridePath = u"override.hq2x/" + name;
    if (fileExists(overridePath)) return overridePath;
  }
  return name;
}

// --- existence ---

bool FileManager::exists(const UString& name) const { return isArchiveMode() ? existsInWad(name) : existsOnDisk(name); }

bool FileManager::existsOnDisk(const UString& name) const { return fileExists(resolvePath(name)); }

// The names of mounted archives count as well, since useWad adds an entry for each.
bool FileManager::existsInWad(const UString& name) const { return entries.count(name) != 0; }

void FileManager::verifyFile(const UString& name) const {
  if (isArchiveMode()) {
    verifyFileWad(name);
  } else {
    verifyFileDisk(name);
  }
}

void FileManager::verifyFileDisk(const UString& name) const {
  errno = 0;
  if (existsOnDisk(name)) return;
  int error = errno;
  XAF_FATAL(formatString(u"File %s verification failed (errno %d:%s, cwd %s)", name, error, errorText(error),
                         getCurrentDirectory()));
}

void FileManager::verifyFileWad(const UString& name) const {
  if (!existsInWad(name)) XAF_FATAL(u"File '" + name + u"' does not exist.");
}

// --- archives ---

void FileManager::useWad(UString name) {
  // The suffix goes on before the name is used, so the map keys and the opened path both carry it:
  // "main.wad" is known as "main.wad.hq2x".
  if (hq2x == 2) name += u".hq2x";
  currentWadName = name;
  if (bCreateWad || !bUseWad) return;
  // The archive's own entry, added below, marks it as mounted, so asking for it again does
  // nothing.
  if (entries.count(name)) return;

  WadEntry& archiveEntry = entries[name];
  archiveEntry.name = name;
  archiveEntry.wadName = name;
  // The archive becomes a child of wadHolder, while archives keeps a plain pointer to it under the
  // name that its entries store as wadName.
  auto* archive = new WadFile(openDiskFile(name));
  wadHolder->addChild(archive);
  archives[name] = archive;

  const int archiveSize = archive->getSize();
  std::uint8_t header[WadDirectory::WAD_HEADER_BYTESIZE];
  if (archive->readAt(0, header, sizeof header) != static_cast<int>(sizeof header))
    reportDamagedWad(name, u"the header is cut short");
  std::int32_t wadVersion = 0;
  std::int32_t entryCount = 0;
  UString problem;
  // Garbage or another format reads as another version: reported like any other damage, by the
  // archive's name, never as an assertion.
  WadDirectory::Status status = WadDirectory::decodeHeader(header, archiveSize, wadVersion, entryCount, problem);
  if (status == WadDirectory::Status::BAD_VERSION)
    reportDamagedWad(name, formatString(u"its version is %d, not %d", wadVersion, WAD_VERSION));
  if (status != WadDirectory::Status::OK) reportDamagedWad(name, problem);

  // decodeHeader has checked that the whole directory lies inside the file.
  std::vector<std::uint8_t> directory(static_cast<std::size_t>(entryCount) * WadDirectory::WADDISKENTRY_BYTESIZE);
  if (archive->readAt(sizeof header, directory.data(), static_cast<int>(directory.size())) !=
      static_cast<int>(directory.size()))
    reportDamagedWad(name, u"the directory is cut short");

  for (std::int32_t i = 0; i < entryCount; ++i) {
    WadRecord record;
    if (!WadDirectory::decodeRecord(directory.data() + std::size_t(i) * WadDirectory::WADDISKENTRY_BYTESIZE,
                                    archiveSize, record, problem))
      reportDamagedWad(name, problem);
    // An entry of an archive mounted earlier (or earlier in this one) stays.
    auto [entry, added] = entries.try_emplace(record.name);
    if (added) {
      entry->second.name = record.name;
      entry->second.wadName = name;
      entry->second.offset = record.offset;
      entry->second.size = record.size;
      entry->second.storedSize = record.storedSize;
    }
    if (isDebugLockOpen && isDebugLockOpen())
      XAF_LOG(formatString(u"%s WAD contents: %s @ %d (%d/%d bytes) %s", name, record.name, record.offset,
                           record.storedSize, record.size, record.storedSize != record.size ? u"COMPRESSED" : u"OK"));
  }
}

bool FileManager::saveSubWad(bool compress, UString wadName) {
  int count = 0;
  for (const auto& [name, entry] : entries)
    if (entry.wadName == wadName) ++count;
  // For "main.wad" this gives "./wad/win/main.wad", with ".z" added when compressed.
  UString path = formatString(u"%s%s", WAD_OUTPUT_FOLDER, wadName);
  if (compress) path += u".z";

  // The recorded files are read from the disk, and reading them records nothing further.
  WadWriter writer;
  {
    ReadFromDiskScope fromDisk(this, true);
    for (const auto& [name, entry] : entries) {
      if (entry.wadName != wadName) continue;
      int size = 0;
      // Opened anew, so the archive gets the file's content as it is now, not as it was when first
      // read; a file that no longer opens is fatal.
      std::unique_ptr<Stream> stream = openDisk(&size, name);
      std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
      if (size > 0) XAF_ASSERT(stream->read(bytes.data(), size) == size);
      writer.add(name, bytes.data(), bytes.size(),
                 compress ? WadWriter::Compression::ZOPFLI : WadWriter::Compression::STORED);
    }
  }

  XAF_LOG(formatString(u"Writing: WAD %s (%d entries).", wadName, count));
  writer.layout();
  for (const auto& [name, entry] : writer.getEntries())
    XAF_LOG(formatString(u"Writing: %s (%d/%d bytes).", name, entry.storedSize, entry.size));
  bool bWritten = writer.write(path);
  if (!bWritten) XAF_LOG(formatString(u"Could not write WAD file '%s'.", path));

  // The entries go even after a failed write. writeCollectedWads depends on this, as its loop ends
  // only when none are left.
  std::erase_if(entries, [&](const auto& item) { return item.second.wadName == wadName; });
  return bWritten;
}

// Each pass takes the archive that the first entry belongs to and removes all of its entries, so
// every archive name gets one pass.
void FileManager::writeCollectedWads() {
  while (!entries.empty()) saveSubWad(false, entries.begin()->second.wadName);  // copied: the entry goes
}

void FileManager::reportDamagedWad(const UString& wadName, const UString& problem) const {
  XAF_FATAL(formatString(u"WAD archive '%s' is damaged: %s.", wadName, problem));
}

// --- packed data files ---

bool FileManager::savePackedFile(const UString& folder, const UString& fileName, const UString& versionText,
                                 const void* record, int size) {
  if (size == 0) return true;
  PackedFile packed;
  // The version text is part of the key, so loading must use the same file name and version text;
  // the folder does not count.
  if (!packed.pack(record, size, hashName(fileName + versionText))) return false;
  return packed.write(folder + u"/" + fileName);
}

bool FileManager::loadPackedFile(const UString& folder, const UString& fileName, const UString& versionText,
                                 void* destination, int size) {
  if (size == 0) return true;
  PackedFile packed;
  if (!packed.read(hashName(fileName + versionText), folder + u"/" + fileName, size)) return false;
  // Checked before the copy, so a block of another length leaves destination untouched.
  if (packed.getBlock().length() != size) return false;
  std::memcpy(destination, packed.getBlock().data(), static_cast<std::size_t>(size));
  return true;
}

// Multiplies first and then adds each code unit, wrapping at 32 bits. An empty text gives the
// start value, and "A" gives 0x050c5d1f + 0x41 = 0x050c5d60. Packed files are keyed by this, so a
// change to it stops saved files from matching their keys.
std::uint32_t FileManager::hashName(std::u16string_view text) {
  std::uint32_t hash = 0x811c9dc5u;
  for (char16_t unit : text) hash = hash * 0x01000193u + unit;
  return hash;
}
