/*
 * Converts an archive's header and directory records between raw bytes and numbers, without
 * touching a file itself. A reader decodes the header first, as its entry count tells how many
 * records follow, then each record by itself. Both decoders describe damage in problem. Encoding
 * does the reverse and carries only the filler state from one record to the next.
 */
#include "core/WadDirectory.h"

#include <cstring>

#include "core/DeflateLimit.h"
#include "core/LittleEndian.h"
#include "core/TextFormat.h"
#include "core/TextUtils.h"

WadDirectory::Status WadDirectory::decodeHeader(const std::uint8_t* header, std::int64_t archiveSize,
                                                std::int32_t& version, std::int32_t& entryCount, UString& problem) {
  version = readInt32LE(header);
  entryCount = readInt32LE(header + 4);
  if (version != WAD_VERSION) return Status::BAD_VERSION;
  // Computed in 64 bits, as a large count times 92 would overflow 32. An archive of 100 bytes has
  // room for one record (8 + 92) but not for two (192).
  std::int64_t directoryEnd = WAD_HEADER_BYTESIZE + std::int64_t{WADDISKENTRY_BYTESIZE} * entryCount;
  // A negative count gives a small directoryEnd that would pass the second test, so it is refused
  // separately.
  if (entryCount < 0 || directoryEnd > archiveSize) {
    problem = formatString(u"a directory of %d entries does not fit in %lld bytes", entryCount,
                           static_cast<long long>(archiveSize));
    return Status::DAMAGED;
  }
  return Status::OK;
}

bool WadDirectory::decodeRecord(const std::uint8_t* record, std::int64_t archiveSize, WadRecord& out,
                                UString& problem) {
  std::uint8_t field[WADDISKENTRY_FILENAME_BYTESIZE];
  std::memcpy(field, record, sizeof field);
  // A first byte below 0x80 means the name was stored unscrambled and is taken as it is.
  if (field[0] & 0x80) scrambleName(field);
  // Without a NUL the name takes up all 80 bytes.
  const void* nul = std::memchr(field, 0, sizeof field);
  std::size_t nameLength = nul ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - field) : sizeof field;
  out.name = fromUtf8(std::string_view(reinterpret_cast<const char*>(field), nameLength));
  out.offset = readInt32LE(record + WADDISKENTRY_FILENAME_BYTESIZE);
  out.size = readInt32LE(record + WADDISKENTRY_FILENAME_BYTESIZE + 4);
  out.storedSize = readInt32LE(record + WADDISKENTRY_FILENAME_BYTESIZE + 8);

  if (out.offset < 0 || out.size < 0 || out.storedSize < 0) {
    problem = formatString(u"entry '%s' has a negative offset or size", out.name);
    return false;
  }
  if (std::int64_t{out.offset} + out.storedSize > archiveSize) {
    problem = formatString(u"entry '%s' (%d bytes at %d) lies outside the file of %lld bytes", out.name, out.storedSize,
                           out.offset, static_cast<long long>(archiveSize));
    return false;
  }
  // Equal sizes mean plain data, so the ratio limits compressed entries only.
  if (out.storedSize != out.size && out.size > out.storedSize * MAX_INFLATE_RATIO) {
    problem = formatString(u"entry '%s' claims %d bytes from %d compressed bytes", out.name, out.size, out.storedSize);
    return false;
  }
  return true;
}

void WadDirectory::encodeRecord(const std::string& utf8Name, std::int32_t offset, std::int32_t size,
                                std::int32_t storedSize, std::uint32_t& fillerState, std::uint8_t* record) {
  // Filler covers the whole field first, the name and its NUL then overwrite the start, and
  // scrambling comes last so that it covers both.
  for (int i = 0; i < WADDISKENTRY_FILENAME_BYTESIZE; ++i) {
    // A small linear congruential generator: the filler only has to carry no meaning.
    fillerState = fillerState * 1664525u + 1013904223u;
    record[i] = static_cast<std::uint8_t>(fillerState >> 24);
  }
  std::memcpy(record, utf8Name.c_str(), utf8Name.size() + 1);
  scrambleName(record);
  writeInt32LE(record + WADDISKENTRY_FILENAME_BYTESIZE, offset);
  writeInt32LE(record + WADDISKENTRY_FILENAME_BYTESIZE + 4, size);
  writeInt32LE(record + WADDISKENTRY_FILENAME_BYTESIZE + 8, storedSize);
}

void WadDirectory::scrambleName(std::uint8_t* field) {
  for (int i = 0; i < WADDISKENTRY_FILENAME_BYTESIZE; ++i) field[i] ^= NAME_SCRAMBLE_KEY;
}
