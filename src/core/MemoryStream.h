#pragma once
// A stream over an owned block of bytes in memory, such as an archive entry after decompression.

#include <cstdint>
#include <memory>

#include "core/Stream.h"

class MemoryStream : public Stream {
 public:
  // A new zero-filled block of byteCount bytes, which the owner fills through data().
  explicit MemoryStream(int byteCount);
  // Takes over a block of byteCount bytes.
  MemoryStream(std::unique_ptr<std::uint8_t[]> bytes, int byteCount);
  // Frees the block.
  ~MemoryStream() override;
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;

  int getSize() const { return size; }
  int getPosition() const { return position; }
  // The block itself, for the owner that fills it.
  std::uint8_t* data() { return block.get(); }

  // Copies the smaller of count and the bytes left from the position on, and moves past them;
  // 0 at or past the end.
  int read(void* destination, int count) override;
  // Sets the position; past the end is allowed (reads then give 0), before the start is ignored.
  void seek(int position) override;

 private:
  int size;
  std::unique_ptr<std::uint8_t[]> block;
  int position = 0;
};
