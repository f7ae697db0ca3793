/*
 * Reads from an owned block through a position that seek sets and read advances; the size stays
 * fixed.
 */
#include "core/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/ErrorManager.h"

MemoryStream::MemoryStream(int byteCount) : size(byteCount) {
  XAF_ASSERT(byteCount >= 0);
  block = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(byteCount));
}

// bytes must hold at least byteCount bytes, as read is bounded by that number alone.
MemoryStream::MemoryStream(std::unique_ptr<std::uint8_t[]> bytes, int byteCount)
    : size(byteCount), block(std::move(bytes)) {
  XAF_ASSERT(byteCount >= 0);
}

MemoryStream::~MemoryStream() = default;

int MemoryStream::read(void* destination, int count) {
  // Wider arithmetic: a position far past the end must not wrap.
  long long left = static_cast<long long>(size) - position;
  // With size 10 and position 8, a count of 5 copies 2. Position 12 leaves -2, which the clamp
  // turns into 0, as it does a negative count.
  int copied = static_cast<int>(std::clamp<long long>(std::min<long long>(count, left), 0, size));
  if (copied == 0) return 0;
  std::memcpy(destination, block.get() + position, static_cast<std::size_t>(copied));
  position += copied;
  return copied;
}

void MemoryStream::seek(int newPosition) {
  if (newPosition >= 0) position = newPosition;
}
