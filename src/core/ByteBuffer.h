#pragma once
// An owned block of bytes and its length: file contents, web replies, preload records. Also turns
// such bytes into text, whichever of the encodings the engine's text files use they are in.

#include <cstdint>
#include <memory>

#include "core/UString.h"

class ByteBuffer {
 public:
  ByteBuffer() = default;
  // A copy of count bytes.
  ByteBuffer(const void* bytes, int count);
  ByteBuffer(const ByteBuffer& other);
  ByteBuffer(ByteBuffer&& other) noexcept;
  ByteBuffer& operator=(const ByteBuffer& other);
  ByteBuffer& operator=(ByteBuffer&& other) noexcept;
  // Frees the block.
  virtual ~ByteBuffer();

  // --- contents ---
  // The block, or null while the buffer is empty.
  std::uint8_t* data() { return reinterpret_cast<std::uint8_t*>(block.get()); }
  const std::uint8_t* data() const { return reinterpret_cast<const std::uint8_t*>(block.get()); }
  int length() const { return byteCount; }
  bool empty() const { return byteCount == 0; }

  // --- changing ---
  // Replaces the contents by a new block of count bytes whose values are unset: the caller fills
  // every one (a read, an inflate), so nothing is written twice.
  void allocate(int count);
  // Makes the contents the old bytes followed by count new ones, in a new block of the total length.
  void append(const void* bytes, int count);
  // Frees the block; the length becomes 0.
  void clear();
  // Hands the block over as 32-bit words, the bytes in their order from the first word on (the
  // last word's bytes past the length unset), and leaves the buffer empty: a reader that turns
  // the bytes into words where they lie keeps them without a copy.
  std::unique_ptr<std::uint32_t[]> releaseWords();

  // --- text ---
  // UTF-8 after its byte-order mark, UTF-16 little-endian after FF FE (cut at the first NUL), else
  // UTF-8 without a mark (zero bytes stay in the text as NUL code units).
  UString decodeText() const;

 private:
  // Held as words, so that the block can be handed over as such.
  std::unique_ptr<std::uint32_t[]> block;
  int byteCount = 0;
};
