/*
 * Produces a reproducible stream of 32-bit numbers from a block of 624 words and an index into it.
 * next tempers one word per draw and has regenerate rebuild the block once it is used up; getI and
 * getF reduce that output to a range after checking the current role. store and restore carry
 * words and index together, so a restored generator goes on at the very same draw.
 */
#include "net/NetRandom.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/LittleEndian.h"
#include "core/RoleInterface.h"

namespace {

constexpr int M = 397;
constexpr std::uint32_t MATRIX_A = 0x9908b0dfu;
constexpr std::uint32_t UPPER_MASK = 0x80000000u;
constexpr std::uint32_t LOWER_MASK = 0x7fffffffu;

// Shared draws belong in bodies that run on server and clients alike.
void requireSharedBody(std::string_view function, int line) {
  const RoleInterface* role = coreServices().currentRole;
  if (!role || !(role->bExecutesOnServer && role->bExecutesOnClient))
    ErrorManager::error(u"Error: %s\n Statement: %s\n Function: %s()\n File: %s\n Line: %d", u"Assertion failed.",
                        u"THEROLE->bExecutesOnServer && THEROLE->bExecutesOnClient", function,
                        getFileName(fromUtf8(__FILE__)), line);
}

}  // namespace

void NetRandom::seed(std::uint32_t s) {
  words[0] = s;
  for (std::uint32_t i = 1; i < N; ++i) words[i] = 1812433253u * (words[i - 1] ^ (words[i - 1] >> 30)) + i;
  // An index of N marks the block as used up, so the first draw regenerates before it reads a
  // word.
  index = N;
}

void NetRandom::regenerate() {
  if (index == UNSEEDED) seed(DEFAULT_SEED);
  for (int k = 0; k < N; ++k) {
    const std::uint32_t y = (words[k] & UPPER_MASK) | (words[(k + 1) % N] & LOWER_MASK);
    // The pass works in place and must run upwards: from k = 227 on, (k + M) % N wraps to words
    // already replaced in this pass.
    words[k] = words[(k + M) % N] ^ (y >> 1) ^ ((y & 1u) ? MATRIX_A : 0u);
  }
  index = 0;
}

std::uint32_t NetRandom::next() {
  // UNSEEDED is N + 1, so a generator that was never seeded enters here as well.
  if (index >= N) regenerate();
  std::uint32_t y = words[index++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9d2c5680u;
  y ^= (y << 15) & 0xefc60000u;
  y ^= y >> 18;
  return y;
}

std::uint32_t NetRandom::getI(std::uint32_t n) {
  requireSharedBody(XAF_FUNCTION, __LINE__);
  if (n == 0) return 0;
  return next() % n;
}

float NetRandom::getF(float x) {
  requireSharedBody(XAF_FUNCTION, __LINE__);
  if (x == 0.0f) return 0.0f;
  const double r = static_cast<double>(x) * next() / 4294967295.0;
  return static_cast<float>(std::fmod(r, static_cast<double>(x)));
}

void NetRandom::store(std::uint8_t (&bytes)[STORED_SIZE]) const {
  for (int i = 0; i <= N; ++i) {
    const std::uint32_t word = i < N ? words[i] : index;
    writeUInt32LE(bytes + i * 4, word);
  }
}

void NetRandom::restore(const std::uint8_t (&bytes)[STORED_SIZE]) {
  for (int i = 0; i <= N; ++i) {
    (i < N ? words[i] : index) = readUInt32LE(bytes + i * 4);
  }
}

bool NetRandom::operator==(const NetRandom& other) const {
  return index == other.index && std::memcmp(words, other.words, sizeof words) == 0;
}
