/*
 * Owns a byte block stored as 32-bit words and decodes it as text. Growth goes through append,
 * which the copy operations reuse, and each append allocates a block of the exact new size;
 * byteCount holds the true length, as the block is rounded up to whole words.
 */
#include "core/ByteBuffer.h"

#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

#include "core/ErrorManager.h"
#include "core/LittleEndian.h"
#include "core/TextUtils.h"

namespace {

// A block of at least count bytes, in whole words, its values unset.
std::unique_ptr<std::uint32_t[]> wordsFor(int count) {
  // Rounds up: 5 bytes need (5 + 3) / 4 = 2 words.
  return std::make_unique_for_overwrite<std::uint32_t[]>((static_cast<std::size_t>(count) + 3) / 4);
}

}  // namespace

ByteBuffer::ByteBuffer(const void* bytes, int count) { append(bytes, count); }

ByteBuffer::ByteBuffer(const ByteBuffer& other) { append(other.data(), other.length()); }

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : block(std::move(other.block)), byteCount(std::exchange(other.byteCount, 0)) {}

ByteBuffer& ByteBuffer::operator=(const ByteBuffer& other) {
  if (this != &other) {
    clear();
    append(other.data(), other.length());
  }
  return *this;
}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
  if (this != &other) {
    block = std::move(other.block);
    byteCount = std::exchange(other.byteCount, 0);
  }
  return *this;
}

ByteBuffer::~ByteBuffer() = default;

void ByteBuffer::allocate(int count) {
  XAF_ASSERT(count >= 0);
  block = count > 0 ? wordsFor(count) : nullptr;
  byteCount = count;
}

void ByteBuffer::append(const void* bytes, int count) {
  // Subtracting from the maximum tests the total without overflowing int.
  XAF_ASSERT(count >= 0 && count <= std::numeric_limits<int>::max() - byteCount);
  if (count == 0) return;
  auto grown = wordsFor(byteCount + count);
  auto* grownBytes = reinterpret_cast<std::uint8_t*>(grown.get());
  if (byteCount > 0) std::memcpy(grownBytes, data(), static_cast<std::size_t>(byteCount));
  std::memcpy(grownBytes + byteCount, bytes, static_cast<std::size_t>(count));
  // The old block lives until both copies are done, so bytes may point into this buffer's own
  // contents.
  block = std::move(grown);
  byteCount += count;
}

void ByteBuffer::clear() {
  block.reset();
  byteCount = 0;
}

std::unique_ptr<std::uint32_t[]> ByteBuffer::releaseWords() {
  // The length must drop to 0 along with the block, or data() would be null beside a non-zero
  // length.
  byteCount = 0;
  return std::move(block);
}

UString ByteBuffer::decodeText() const {
  const auto* bytes = data();
  const auto count = static_cast<std::size_t>(byteCount);
  auto utf8 = [&](std::size_t skip) {
    return fromUtf8(std::string_view(reinterpret_cast<const char*>(bytes) + skip, count - skip));
  };

  if (count >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) return utf8(3);
  if (count >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    // Integer division drops an odd last byte: 7 bytes give (7 - 2) / 2 = 2 code units.
    UString text((count - 2) / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(readUInt16LE(bytes + 2 + 2 * i));
    return cutAtNul(text);
  }
  return count == 0 ? UString() : utf8(0);
}
