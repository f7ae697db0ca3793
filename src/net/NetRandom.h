#pragma once
// The shared random generator of a role: MT19937, used for every random draw that all machines of
// a session must repeat identically. Draws are allowed only inside the body of a remote call that
// runs on the server and on the clients, where every machine makes the same draws in the same
// order; the server reseeds every machine when a player joins.

#include <cstdint>

class NetRandom {
 public:
  static constexpr int N = 624;
  // The index of a generator that was never seeded.
  static constexpr std::uint32_t UNSEEDED = N + 1;
  // The seed an unseeded generator starts from on its first draw.
  static constexpr std::uint32_t DEFAULT_SEED = 5489;
  // The size of the stored state: the 624 words, then the index.
  static constexpr int STORED_SIZE = (N + 1) * 4;

  // The standard initialisation: word 0 = s, word i = 1812433253 x (word i-1 ^ (word i-1 >> 30)) + i.
  void seed(std::uint32_t s);
  // The next 32-bit output of MT19937, regenerating the words every 624 draws.
  std::uint32_t next();
  // A value in [0, n): 0 for n = 0 (nothing drawn), else next () modulo n. Fatal outside a body
  // that runs on both sides.
  std::uint32_t getI(std::uint32_t n);
  // A float from 0 to x: 0 for x = 0 (nothing drawn), else x x next () / 4294967295 modulo x,
  // computed in double and rounded to float. The rounding gives x itself for the few outputs just
  // below the largest (204 of 2^32 for x = 10); every machine computes the same, so callers take
  // the bound as a possible result. Fatal outside a body that runs on both sides.
  float getF(float x);
  // a + getF (b - a): from a to b (b to a when b < a), exactly a with nothing drawn when a = b.
  float getFRange(float a, float b) { return a + getF(b - a); }

  // The state as stored in recordings: 2500 bytes, little-endian words then the index.
  void store(std::uint8_t (&bytes)[STORED_SIZE]) const;
  void restore(const std::uint8_t (&bytes)[STORED_SIZE]);

  bool operator==(const NetRandom& other) const;

  std::uint32_t words[N] = {};
  std::uint32_t index = UNSEEDED;

 private:
  void regenerate();
};
static_assert(NetRandom::STORED_SIZE == 2500);
