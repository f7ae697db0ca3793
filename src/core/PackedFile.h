#pragma once
// A checksummed, compressed data file: a 64-byte header (the game name in 32 bytes, the writing
// version in 16, an MD5 digest in 16) followed by the record's size (4 bytes, little-endian) and
// the record as a zlib stream. The digest covers a 32-bit key (four little-endian bytes, derived
// from the file name and a version text) followed by everything from byte 64 on, so a file that
// was changed, renamed or written for another version fails the check.

#include <cstdint>

#include "core/ByteBuffer.h"
#include "core/UString.h"

class PackedFile {
 public:
  static constexpr int PACKEDFILE_NAME_BYTESIZE = 32;
  static constexpr int PACKEDFILE_VERSION_BYTESIZE = 16;
  static constexpr int PACKEDFILE_DIGEST_BYTESIZE = 16;
  static constexpr int PACKEDFILE_HEADER_BYTESIZE = 64;
  static constexpr int PACKEDFILE_COMPRESSION_LEVEL = 6;

  virtual ~PackedFile();

  // Builds the file image of size bytes of record. False for an empty record or when compression
  // fails.
  bool pack(const void* record, int size, std::uint32_t key);
  // Checks the file image and inflates its record into the block. False when the image is too short,
  // fails its digest, does not inflate, or (expectedSize 0 or more) holds a record of another size.
  bool unpack(const std::uint8_t* bytes, std::int64_t length, std::uint32_t key, int expectedSize = -1);

  // Writes the image to path, replacing any previous file only when the whole image was written.
  // False without an image or when the file could not be written.
  bool write(const UString& path) const;
  // Reads the whole file at path and unpacks it. False when it cannot be read or unpacked.
  bool read(std::uint32_t key, const UString& path, int expectedSize = -1);

  // The image after pack, the record after unpack.
  const ByteBuffer& getBlock() const { return block; }

 private:
  ByteBuffer block;
};

static_assert(PackedFile::PACKEDFILE_NAME_BYTESIZE + PackedFile::PACKEDFILE_VERSION_BYTESIZE +
                  PackedFile::PACKEDFILE_DIGEST_BYTESIZE ==
              PackedFile::PACKEDFILE_HEADER_BYTESIZE);
