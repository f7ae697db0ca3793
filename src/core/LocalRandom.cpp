#include "core/LocalRandom.h"

std::uint32_t& localRandomSeed() {
  // Starts at 1; the engine reseeds it whenever it is built.
  static std::uint32_t seed = 1;
  return seed;
}

std::uint32_t localRandom() {
  std::uint32_t& seed = localRandomSeed();
  seed = seed * 214013u + 2531011u;
  return seed >> 16;
}
