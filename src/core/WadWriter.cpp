/*
 * Collects entries in a map sorted by name, each already in the form it will be stored in, and
 * turns them into an archive. Compression happens on adding; layout then walks the map to assign
 * positions, and writing walks it twice more, for the records and for the data. These walks share
 * one order, which makes the offsets in the records match where the data lands.
 */
#include "core/WadWriter.h"

#include <zlib.h>
#include <zopfli/zlib_container.h>

#include <climits>
#include <cstdlib>

#include "core/ErrorManager.h"
#include "core/LittleEndian.h"
#include "core/TextUtils.h"
#include "core/WadDirectory.h"
#include "platform/AtomicFile.h"

namespace {

constexpr int WADDISKENTRY_FILENAME_BYTESIZE = WadDirectory::WADDISKENTRY_FILENAME_BYTESIZE;

std::vector<std::uint8_t> compressZopfli(const std::uint8_t* bytes, std::size_t size) {
  ZopfliOptions options;
  ZopfliInitOptions(&options);
  options.verbose = 0;
  options.verbose_more = 0;
  options.numiterations = 1;
  options.blocksplitting = 1;
  options.blocksplittinglast = 0;
  options.blocksplittingmax = 15;
  unsigned char* out = nullptr;
  std::size_t outSize = 0;
  ZopfliZlibCompress(&options, bytes, size, &out, &outSize);
  std::vector<std::uint8_t> result(out, out + outSize);
  // Zopfli allocates its output with malloc, so it is released with free once copied.
  std::free(out);
  return result;
}

std::vector<std::uint8_t> compressZlib(const std::uint8_t* bytes, std::size_t size) {
  // This is the worst-case length, so the buffer is large enough; compress2 then replaces outSize
  // with the length it used.
  uLongf outSize = compressBound(static_cast<uLong>(size));
  std::vector<std::uint8_t> result(outSize);
  // An empty result makes add keep the plain bytes.
  if (compress2(result.data(), &outSize, bytes, static_cast<uLong>(size), Z_BEST_COMPRESSION) != Z_OK) return {};
  result.resize(outSize);
  return result;
}

}  // namespace

void WadWriter::add(const UString& name, const std::uint8_t* bytes, std::size_t size, Compression compression) {
  if (entries.count(name)) return;
  XAF_ASSERT(size <= static_cast<std::size_t>(INT32_MAX));
  PendingEntry entry;
  entry.filename = toUtf8(name);
  entry.size = static_cast<std::int32_t>(size);
  std::vector<std::uint8_t> packed;
  if (compression == Compression::ZOPFLI) packed = compressZopfli(bytes, size);
  if (compression == Compression::ZLIB) packed = compressZlib(bytes, size);
  // For 1000 bytes the limit is 980: a packed form of 979 bytes is kept, one of 990 is dropped. A
  // kept form is thus always shorter than the input, and readers recognise compression by the
  // unequal sizes. Empty input has a limit of 0 and is stored plainly.
  if (!packed.empty() && static_cast<double>(size) * 0.98 > static_cast<double>(packed.size())) {
    entry.stored = std::move(packed);
  } else {
    entry.stored.assign(bytes, bytes + size);
  }
  entry.storedSize = static_cast<std::int32_t>(entry.stored.size());
  entries.emplace(name, std::move(entry));
}

std::int64_t WadWriter::layout() {
  std::int64_t totalOffset = WadDirectory::WAD_HEADER_BYTESIZE +
                             std::int64_t{WadDirectory::WADDISKENTRY_BYTESIZE} * std::int64_t(entries.size());
  for (auto i = entries.begin(); i != entries.end(); ++i) {
    // A name must fit its field with its NUL, and start below 0x80 so that its scrambled first
    // byte tells readers the field is scrambled.
    XAF_ASSERT(i->second.filename.length() < WADDISKENTRY_FILENAME_BYTESIZE);
    XAF_ASSERT(i->second.filename.empty() || static_cast<std::uint8_t>(i->second.filename[0]) < 0x80);
    i->second.gap = 0;
    // With two entries the directory ends at 8 + 2 * 92 = 192, already a multiple of 8. If the
    // first stores 10 bytes, the next position is 202, so the second gets a gap of 6 and starts at
    // 208.
    if (totalOffset % WadDirectory::WAD_DATA_ALIGNMENT != 0) {
      i->second.gap =
          static_cast<std::int32_t>(WadDirectory::WAD_DATA_ALIGNMENT - totalOffset % WadDirectory::WAD_DATA_ALIGNMENT);
      totalOffset += i->second.gap;
    }
    XAF_ASSERT(totalOffset % 8 == 0);
    XAF_ASSERT(totalOffset + i->second.storedSize <= INT32_MAX);
    i->second.offset = static_cast<std::int32_t>(totalOffset);
    totalOffset += i->second.storedSize;
  }
  return totalOffset;
}

bool WadWriter::write(const UString& path) {
  // Offsets depend on the number of entries, so they are computed afresh before the records are
  // encoded.
  layout();
  platform::AtomicFile file(toUtf8(path));

  std::vector<std::uint8_t> head(WadDirectory::WAD_HEADER_BYTESIZE +
                                 WadDirectory::WADDISKENTRY_BYTESIZE * entries.size());
  writeInt32LE(head.data(), WadDirectory::WAD_VERSION);
  writeInt32LE(head.data() + 4, static_cast<std::int32_t>(entries.size()));
  // The filler restarts with every archive, so equal contents give equal files.
  std::uint32_t fillerState = 0x2f6b1d35u;
  std::uint8_t* record = head.data() + WadDirectory::WAD_HEADER_BYTESIZE;
  for (const auto& [name, entry] : entries) {
    WadDirectory::encodeRecord(entry.filename, entry.offset, entry.size, entry.storedSize, fillerState, record);
    record += WadDirectory::WADDISKENTRY_BYTESIZE;
  }
  file.write(head.data(), head.size());

  static constexpr std::uint8_t zeros[WadDirectory::WAD_DATA_ALIGNMENT] = {};
  for (const auto& [name, entry] : entries) {
    // A gap is at most 7 bytes, so the 8 zeros cover it.
    file.write(zeros, static_cast<std::size_t>(entry.gap));
    file.write(entry.stored.data(), entry.stored.size());
  }
  return file.commit();
}
