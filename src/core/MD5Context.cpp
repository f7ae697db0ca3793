/*
 * Computes the MD5 digest of a message that may arrive in pieces of different lengths. update()
 * counts the bits, completes a block left over from earlier calls, hashes whole blocks straight
 * from the input and keeps the tail in block. finish() sends the padding and the length through
 * update() as well, then writes out the state. transformBlocks() is the one place that mixes data
 * into the state. The number of bytes waiting in block is not stored but derived from bitCount, so
 * the two must stay in step.
 */
#include "core/MD5Context.h"

#include <bit>
#include <cstring>

#include "core/LittleEndian.h"

// The four auxiliary functions of RFC 1321. F selects y or z by x in one operation fewer than the
// textbook form. G selects x or y by z; its two halves share no bits, so they are added rather
// than or-ed, which lets the compiler fold one half into the step's sum before the other is ready.
#define MD5_F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define MD5_G(x, y, z) (((z) & (x)) + (~(z) & (y)))
#define MD5_H(x, y, z) ((x) ^ (y) ^ (z))
#define MD5_I(x, y, z) ((y) ^ ((x) | ~(z)))

// One of the 64 steps: a = b + ((a + f(b, c, d) + word + constant) <<< shift).
#define MD5_STEP(f, a, b, c, d, word, constant, shift) \
  (a) += f((b), (c), (d)) + (word) + (constant);       \
  (a) = std::rotl((a), (shift));                       \
  (a) += (b)

namespace {

// The block's sixteen little-endian words; the optimiser makes each a plain load on a
// little-endian machine.
inline void loadWords(std::uint32_t (&words)[16], const std::uint8_t* bytes) {
  for (int i = 0; i < 16; ++i) words[i] = readUInt32LE(bytes + 4 * i);
}

}  // namespace

MD5Context::MD5Context() { reset(); }

// Starts a new message. The contents of block need no clearing, since a zero bitCount marks them
// all as unused.
void MD5Context::reset() {
  bitCount[0] = 0;
  bitCount[1] = 0;
  state[0] = 0x67452301;
  state[1] = 0xefcdab89;
  state[2] = 0x98badcfe;
  state[3] = 0x10325476;
}

void MD5Context::update(const void* bytes, std::size_t length) {
  if (length == 0) return;
  const auto* input = static_cast<const std::uint8_t*>(bytes);

  // Bits divided by 8, modulo 64, give the bytes waiting in block. This must be read before the
  // count is advanced below.
  std::size_t pending = (bitCount[0] >> 3) & 63;
  // The two halves are joined so that a carry reaches the high word: 0xFFFFFFF8 bits plus one byte
  // leaves low 0 and high 1.
  std::uint64_t bits = (std::uint64_t{bitCount[1]} << 32 | bitCount[0]) + (std::uint64_t{length} << 3);
  bitCount[0] = static_cast<std::uint32_t>(bits);
  bitCount[1] = static_cast<std::uint32_t>(bits >> 32);

  if (pending != 0) {
    // With 60 bytes waiting and 10 arriving, fill is 4: the block is completed and hashed, and the
    // remaining 6 bytes start the next one.
    std::size_t fill = 64 - pending;
    if (length < fill) {
      std::memcpy(block + pending, input, length);
      return;
    }
    std::memcpy(block + pending, input, fill);
    transformBlocks(block, 1);
    input += fill;
    length -= fill;
  }
  // Whole blocks are hashed in place without passing through block. With fewer than 64 bytes left
  // the count is 0 and the state is unchanged.
  transformBlocks(input, length / 64);
  std::size_t rest = length % 64;
  // Any earlier partial block has been used up by now, so the tail goes to the start of block.
  if (rest != 0) std::memcpy(block, input + (length - rest), rest);
}

// Leaves the context in its finished state, so reset() must come before the next message.
void MD5Context::finish(MD5Digest& digest) {
  std::uint8_t lengthBytes[8];
  // The length is captured before padding, because update() counts the padding bytes too and the
  // digest needs the message's own length.
  writeUInt32LE(lengthBytes, bitCount[0]);
  writeUInt32LE(lengthBytes + 4, bitCount[1]);

  // 0x80, then zeros up to 56 bytes into a block, then the 64-bit bit length.
  static constexpr std::uint8_t padding[64] = {0x80};
  std::size_t pending = (bitCount[0] >> 3) & 63;
  // At least one byte is added, for the 0x80. With 3 bytes pending, 53 more reach 56 and the
  // length completes the block at 64. With 60 pending the length no longer fits, so 60 bytes run
  // on to 56 in the next block.
  update(padding, pending < 56 ? 56 - pending : 120 - pending);
  update(lengthBytes, sizeof lengthBytes);

  for (int i = 0; i < 4; ++i) writeUInt32LE(digest.data() + 4 * i, state[i]);
}

void MD5Context::transformBlocks(const std::uint8_t* blocks, std::size_t count) {
  // The state is worked on in locals across all blocks and stored once at the end.
  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  std::uint32_t x[16];

  for (; count != 0; --count, blocks += 64) {
    loadWords(x, blocks);
    const std::uint32_t a0 = a, b0 = b, c0 = c, d0 = d;

    // Round one takes the words in order. Instead of moving values, each step names the four
    // variables in rotated roles, and after four steps the roles are back where they began.
    MD5_STEP(MD5_F, a, b, c, d, x[0], 0xd76aa478, 7);
    MD5_STEP(MD5_F, d, a, b, c, x[1], 0xe8c7b756, 12);
    MD5_STEP(MD5_F, c, d, a, b, x[2], 0x242070db, 17);
    MD5_STEP(MD5_F, b, c, d, a, x[3], 0xc1bdceee, 22);
    MD5_STEP(MD5_F, a, b, c, d, x[4], 0xf57c0faf, 7);
    MD5_STEP(MD5_F, d, a, b, c, x[5], 0x4787c62a, 12);
    MD5_STEP(MD5_F, c, d, a, b, x[6], 0xa8304613, 17);
    MD5_STEP(MD5_F, b, c, d, a, x[7], 0xfd469501, 22);
    MD5_STEP(MD5_F, a, b, c, d, x[8], 0x698098d8, 7);
    MD5_STEP(MD5_F, d, a, b, c, x[9], 0x8b44f7af, 12);
    MD5_STEP(MD5_F, c, d, a, b, x[10], 0xffff5bb1, 17);
    MD5_STEP(MD5_F, b, c, d, a, x[11], 0x895cd7be, 22);
    MD5_STEP(MD5_F, a, b, c, d, x[12], 0x6b901122, 7);
    MD5_STEP(MD5_F, d, a, b, c, x[13], 0xfd987193, 12);
    MD5_STEP(MD5_F, c, d, a, b, x[14], 0xa679438e, 17);
    MD5_STEP(MD5_F, b, c, d, a, x[15], 0x49b40821, 22);

    // Round two starts at word 1 and advances by 5 modulo 16: 1, 6, 11, 0 and so on.
    MD5_STEP(MD5_G, a, b, c, d, x[1], 0xf61e2562, 5);
    MD5_STEP(MD5_G, d, a, b, c, x[6], 0xc040b340, 9);
    MD5_STEP(MD5_G, c, d, a, b, x[11], 0x265e5a51, 14);
    MD5_STEP(MD5_G, b, c, d, a, x[0], 0xe9b6c7aa, 20);
    MD5_STEP(MD5_G, a, b, c, d, x[5], 0xd62f105d, 5);
    MD5_STEP(MD5_G, d, a, b, c, x[10], 0x02441453, 9);
    MD5_STEP(MD5_G, c, d, a, b, x[15], 0xd8a1e681, 14);
    MD5_STEP(MD5_G, b, c, d, a, x[4], 0xe7d3fbc8, 20);
    MD5_STEP(MD5_G, a, b, c, d, x[9], 0x21e1cde6, 5);
    MD5_STEP(MD5_G, d, a, b, c, x[14], 0xc33707d6, 9);
    MD5_STEP(MD5_G, c, d, a, b, x[3], 0xf4d50d87, 14);
    MD5_STEP(MD5_G, b, c, d, a, x[8], 0x455a14ed, 20);
    MD5_STEP(MD5_G, a, b, c, d, x[13], 0xa9e3e905, 5);
    MD5_STEP(MD5_G, d, a, b, c, x[2], 0xfcefa3f8, 9);
    MD5_STEP(MD5_G, c, d, a, b, x[7], 0x676f02d9, 14);
    MD5_STEP(MD5_G, b, c, d, a, x[12], 0x8d2a4c8a, 20);

    // Round three starts at word 5 and advances by 3 modulo 16.
    MD5_STEP(MD5_H, a, b, c, d, x[5], 0xfffa3942, 4);
    MD5_STEP(MD5_H, d, a, b, c, x[8], 0x8771f681, 11);
    MD5_STEP(MD5_H, c, d, a, b, x[11], 0x6d9d6122, 16);
    MD5_STEP(MD5_H, b, c, d, a, x[14], 0xfde5380c, 23);
    MD5_STEP(MD5_H, a, b, c, d, x[1], 0xa4beea44, 4);
    MD5_STEP(MD5_H, d, a, b, c, x[4], 0x4bdecfa9, 11);
    MD5_STEP(MD5_H, c, d, a, b, x[7], 0xf6bb4b60, 16);
    MD5_STEP(MD5_H, b, c, d, a, x[10], 0xbebfbc70, 23);
    MD5_STEP(MD5_H, a, b, c, d, x[13], 0x289b7ec6, 4);
    MD5_STEP(MD5_H, d, a, b, c, x[0], 0xeaa127fa, 11);
    MD5_STEP(MD5_H, c, d, a, b, x[3], 0xd4ef3085, 16);
    MD5_STEP(MD5_H, b, c, d, a, x[6], 0x04881d05, 23);
    MD5_STEP(MD5_H, a, b, c, d, x[9], 0xd9d4d039, 4);
    MD5_STEP(MD5_H, d, a, b, c, x[12], 0xe6db99e5, 11);
    MD5_STEP(MD5_H, c, d, a, b, x[15], 0x1fa27cf8, 16);
    MD5_STEP(MD5_H, b, c, d, a, x[2], 0xc4ac5665, 23);

    // Round four starts at word 0 and advances by 7 modulo 16. Each round thus uses every word
    // exactly once.
    MD5_STEP(MD5_I, a, b, c, d, x[0], 0xf4292244, 6);
    MD5_STEP(MD5_I, d, a, b, c, x[7], 0x432aff97, 10);
    MD5_STEP(MD5_I, c, d, a, b, x[14], 0xab9423a7, 15);
    MD5_STEP(MD5_I, b, c, d, a, x[5], 0xfc93a039, 21);
    MD5_STEP(MD5_I, a, b, c, d, x[12], 0x655b59c3, 6);
    MD5_STEP(MD5_I, d, a, b, c, x[3], 0x8f0ccc92, 10);
    MD5_STEP(MD5_I, c, d, a, b, x[10], 0xffeff47d, 15);
    MD5_STEP(MD5_I, b, c, d, a, x[1], 0x85845dd1, 21);
    MD5_STEP(MD5_I, a, b, c, d, x[8], 0x6fa87e4f, 6);
    MD5_STEP(MD5_I, d, a, b, c, x[15], 0xfe2ce6e0, 10);
    MD5_STEP(MD5_I, c, d, a, b, x[6], 0xa3014314, 15);
    MD5_STEP(MD5_I, b, c, d, a, x[13], 0x4e0811a1, 21);
    MD5_STEP(MD5_I, a, b, c, d, x[4], 0xf7537e82, 6);
    MD5_STEP(MD5_I, d, a, b, c, x[11], 0xbd3af235, 10);
    MD5_STEP(MD5_I, c, d, a, b, x[2], 0x2ad7d2bb, 15);
    MD5_STEP(MD5_I, b, c, d, a, x[9], 0xeb86d391, 21);

    // Adding the values from before the block chains it to its predecessors; without this the
    // rounds could be run backwards. The sums wrap at 32 bits, as MD5 requires.
    a += a0;
    b += b0;
    c += c0;
    d += d0;
  }

  state[0] = a;
  state[1] = b;
  state[2] = c;
  state[3] = d;
}

#undef MD5_STEP
#undef MD5_I
#undef MD5_H
#undef MD5_G
#undef MD5_F
