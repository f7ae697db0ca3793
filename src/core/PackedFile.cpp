/*
 * Turns a record into a compressed image with a keyed digest, and turns such an image back into
 * the record, both through the one block member. To save, pack builds the image and write stores
 * it; to load, read fetches the bytes and hands them to unpack. Those two and pack empty the block
 * first and fill it as their last step, so a failure leaves no half-built result behind.
 */
#include "core/PackedFile.h"

#include <zlib.h>

#include <climits>
#include <cstring>
#include <vector>

#include "core/DeflateLimit.h"
#include "core/FileStream.h"
#include "core/FixedUTF8String.h"
#include "core/LittleEndian.h"
#include "core/Md5.h"
#include "core/PlatformUtils.h"
#include "core/TextUtils.h"
#include "platform/AtomicFile.h"

namespace {

constexpr int HEADER = PackedFile::PACKEDFILE_HEADER_BYTESIZE;
constexpr int DIGEST_POSITION = PackedFile::PACKEDFILE_NAME_BYTESIZE + PackedFile::PACKEDFILE_VERSION_BYTESIZE;

}  // namespace

PackedFile::~PackedFile() {}

bool PackedFile::pack(const void* record, int size, std::uint32_t key) {
  block.clear();
  if (size <= 0) return false;
  // compressBound gives the worst-case length, so compress2 cannot run out of room. It then
  // replaces compressedSize with the real length, to which the payload is trimmed before the
  // digest is taken.
  uLongf compressedSize = compressBound(static_cast<uLong>(size));
  std::vector<std::uint8_t> payload(4 + compressedSize);
  writeUInt32LE(payload.data(), static_cast<std::uint32_t>(size));
  if (compress2(payload.data() + 4, &compressedSize, static_cast<const Bytef*>(record), static_cast<uLong>(size),
                PACKEDFILE_COMPRESSION_LEVEL) != Z_OK)
    return false;
  payload.resize(4 + compressedSize);
  if (payload.size() > static_cast<std::size_t>(INT_MAX - HEADER)) return false;

  MD5Digest digest = md5DigestPrefixed(key, payload.data(), payload.size());
  std::uint8_t header[HEADER];
  writeZeroFilledField<PACKEDFILE_NAME_BYTESIZE>(header, GAME_NAME);
  writeZeroFilledField<PACKEDFILE_VERSION_BYTESIZE>(header + PACKEDFILE_NAME_BYTESIZE, GAME_VERSION);
  std::memcpy(header + DIGEST_POSITION, digest.data(), digest.size());
  block.append(header, HEADER);
  block.append(payload.data(), static_cast<int>(payload.size()));
  return true;
}

bool PackedFile::unpack(const std::uint8_t* bytes, std::int64_t length, std::uint32_t key, int expectedSize) {
  block.clear();
  // An image of exactly 64 bytes leaves a payload of 0 and is refused. This test also keeps the
  // digest read at bytes 48 to 63 within the input.
  std::int64_t payloadLength = length - HEADER;
  if (payloadLength <= 0) return false;
  const std::uint8_t* payload = bytes + HEADER;
  MD5Digest digest = md5DigestPrefixed(key, payload, static_cast<std::size_t>(payloadLength));
  MD5Digest stored;
  std::memcpy(stored.data(), bytes + DIGEST_POSITION, stored.size());
  if (!md5Equal(digest, stored)) return false;
  if (payloadLength < 4) return false;

  // The size is checked before anything is allocated for it.
  std::uint32_t recordSize = readUInt32LE(payload);
  if (recordSize == 0 || recordSize > static_cast<std::uint32_t>(INT_MAX)) return false;
  if (expectedSize >= 0 && recordSize != static_cast<std::uint32_t>(expectedSize)) return false;
  // A payload of just the 4 size bytes gives a bound of 0, so no record size passes.
  if (recordSize > (payloadLength - 4) * MAX_INFLATE_RATIO) return false;

  ByteBuffer record;
  record.allocate(static_cast<int>(recordSize));
  uLongf inflatedSize = recordSize;
  int result = uncompress(record.data(), &inflatedSize, payload + 4, static_cast<uLong>(payloadLength - 4));
  // A stream longer than recordSize makes uncompress fail; a shorter one returns Z_OK and is
  // caught by the length comparison.
  if (result != Z_OK || inflatedSize != recordSize) return false;
  block = std::move(record);
  return true;
}

// Stores whatever the block holds, so it belongs after pack: after unpack that is the bare record
// without a header.
bool PackedFile::write(const UString& path) const {
  if (block.empty()) return false;
  platform::AtomicFile file(toUtf8(path));
  file.write(block.data(), static_cast<std::size_t>(block.length()));
  return file.commit();
}

bool PackedFile::read(std::uint32_t key, const UString& path, int expectedSize) {
  block.clear();
  FileStream file(path, FileStream::MODE_READ);
  if (!file.isOpen()) return false;
  int length = file.getSize();
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
  if (length > 0 && file.read(bytes.data(), length) != length) return false;
  return unpack(bytes.data(), length, key, expectedSize);
}
