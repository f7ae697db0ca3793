#include "OnePoleFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

double OnePoleFilter::process(double input, double hz) {
  // The impulse-invariant pole: exact -3 dB at the cut-off for cut-offs well below Nyquist.
  const double coefficient =
      1.0 - std::exp(-2.0 * std::numbers::pi * std::clamp(hz, 1.0, sampleRate * 0.49) / sampleRate);
  low += coefficient * (input - low);
  return type == Type::LOWPASS ? low : input - low;
}

}  // namespace synth
