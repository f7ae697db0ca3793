#pragma once
// Incremental MD5 (RFC 1321): feed any number of pieces with update, then take the digest with
// finish. Full 64-byte blocks are transformed straight from the caller's bytes; only a partial
// block is copied into the context.

#include <array>
#include <cstddef>
#include <cstdint>

// A 16-byte MD5 digest, the four state words in little-endian order.
using MD5Digest = std::array<std::uint8_t, 16>;

class MD5Context {
 public:
  // The standard initial state, no input yet.
  MD5Context();

  // Adds length bytes of input.
  void update(const void* bytes, std::size_t length);
  // Pads, appends the bit length and writes the digest. The context must be reset before reuse.
  void finish(MD5Digest& digest);
  // Returns to the initial state.
  void reset();

 private:
  // Transforms count consecutive 64-byte blocks into the state.
  void transformBlocks(const std::uint8_t* blocks, std::size_t count);

  std::uint32_t bitCount[2];  // message length in bits, low word first
  std::uint32_t state[4];     // A, B, C, D
  std::uint8_t block[64];     // pending input of an unfinished block
};
