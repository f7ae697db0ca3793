#pragma once
// The on-disk layout of a WAD archive: an 8-byte header (version, entry count), a directory of
// fixed 92-byte records, then the entries' data, each starting at a multiple of 8.
//
// Record: an 80-byte name field (the UTF-8 name with its NUL, then filler; the whole field is
// scrambled by exclusive or with one key byte whose top bit is set), then the data's offset from
// the start of the file, its size after decompression and the number of bytes stored. An entry
// whose stored size differs from its size holds a zlib stream. Integers are 32-bit little-endian.
//
// Decoding checks every number against the archive's length, so a damaged archive is reported
// before anything is read or allocated from it.

#include <cstdint>
#include <string>

#include "core/UString.h"

// One directory record.
struct WadRecord {
  UString name;
  std::int32_t offset = 0;
  std::int32_t size = 0;
  std::int32_t storedSize = 0;
};

class WadDirectory {
 public:
  static constexpr std::int32_t WAD_VERSION = 2;
  static constexpr int WAD_HEADER_BYTESIZE = 8;
  static constexpr int WADDISKENTRY_BYTESIZE = 92;
  static constexpr int WADDISKENTRY_FILENAME_BYTESIZE = 80;
  // Entries' data start at multiples of this.
  static constexpr int WAD_DATA_ALIGNMENT = 8;
  // The byte every name field is combined with; a scrambled field's first byte has its top bit set.
  static constexpr std::uint8_t NAME_SCRAMBLE_KEY = 0xB5;

  enum class Status { OK, BAD_VERSION, DAMAGED };

  // --- reading ---
  // Decodes the 8-byte header of an archive of archiveSize bytes. BAD_VERSION when the version is
  // not WAD_VERSION; DAMAGED (with the reason in problem) when the directory cannot fit the file.
  static Status decodeHeader(const std::uint8_t* header, std::int64_t archiveSize, std::int32_t& version,
                             std::int32_t& entryCount, UString& problem);
  // Decodes one 92-byte record. False (with the reason in problem) when its data would lie outside
  // the archive or its sizes cannot be right.
  static bool decodeRecord(const std::uint8_t* record, std::int64_t archiveSize, WadRecord& out, UString& problem);

  // --- writing ---
  // Fills the 92-byte record: the name's UTF-8 bytes with their NUL over filler bytes drawn from
  // fillerState, scrambled, then the three numbers. The caller has checked that the name fits.
  static void encodeRecord(const std::string& utf8Name, std::int32_t offset, std::int32_t size, std::int32_t storedSize,
                           std::uint32_t& fillerState, std::uint8_t* record);

  // Combines the 80-byte name field with the key; applying it twice gives the field back.
  static void scrambleName(std::uint8_t* field);
};

static_assert(WadDirectory::WADDISKENTRY_BYTESIZE == WadDirectory::WADDISKENTRY_FILENAME_BYTESIZE + 3 * 4);
static_assert(WadDirectory::WAD_HEADER_BYTESIZE == 2 * 4);
static_assert(WadDirectory::NAME_SCRAMBLE_KEY & 0x80, "a scrambled name must be recognisable by its top bit");
