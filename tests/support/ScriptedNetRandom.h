#pragma once
// A shared generator that gives chosen outputs: MT19937's tempering is undone for each, so that
// the next draws are exactly those (up to the 624 words of one round).
//
//   nettest::scriptOutputs(role.netRandom, {nettest::outputForF(1.6f, 0.8f), 7});
//   role.netRandom.getF(1.6f);   // 0.8
//   role.netRandom.getI(5);      // 2

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/ErrorManager.h"
#include "net/NetRandom.h"

namespace nettest {

// The raw state word that MT19937's tempering turns into the given output.
inline std::uint32_t untemper(std::uint32_t y) {
  y ^= y >> 18;
  y ^= (y << 15) & 0xefc60000u;
  std::uint32_t x = y;
  for (int i = 0; i < 5; ++i) x = y ^ ((x << 7) & 0x9d2c5680u);
  y = x;
  x = y;
  for (int i = 0; i < 3; ++i) x = y ^ (x >> 11);
  return x;
}

// The generator's next outputs are these, in order.
inline void scriptOutputs(NetRandom& random, const std::vector<std::uint32_t>& outputs) {
  XAF_ASSERT(outputs.size() <= static_cast<std::size_t>(NetRandom::N));
  std::size_t i = 0;
  for (const std::uint32_t output : outputs) random.words[i++] = untemper(output);
  random.index = 0;
}

// The output for which getF (bound) gives value, for a value from 0 up to the bound.
inline std::uint32_t outputForF(float bound, float value) {
  return static_cast<std::uint32_t>(std::llround(static_cast<double>(value) / bound * 4294967295.0));
}

}  // namespace nettest
