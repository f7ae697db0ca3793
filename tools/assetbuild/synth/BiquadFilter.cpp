/*
 * Runs samples through a second-order recursive filter: setup derives the coefficients from
 * cut-off and q, process calls it only when either differs from the last call, and gainAt
 * evaluates those same coefficients without touching the signal state.
 */
#include "BiquadFilter.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace synth {

void BiquadFilter::setup(double hz, double q) {
  lastHz = hz;
  lastQ = q;
  // The upper clamp keeps w0 at or below 0.9 pi, so sin(w0) and alpha stay positive and the
  // recursion stays stable.
  const double w0 = 2.0 * std::numbers::pi * std::clamp(hz, 10.0, sampleRate * 0.45) / sampleRate;
  const double alpha = std::sin(w0) / (2.0 * std::max(q, 0.1));
  const double cosW0 = std::cos(w0);
  const double a0 = 1.0 + alpha;
  switch (type) {
    case Type::LOWPASS:
      b0 = (1.0 - cosW0) / 2.0;
      b1 = 1.0 - cosW0;
      b2 = b0;
      break;
    case Type::HIGHPASS:
      b0 = (1.0 + cosW0) / 2.0;
      b1 = -(1.0 + cosW0);
      b2 = b0;
      break;
    case Type::BANDPASS:
      b0 = alpha;
      b1 = 0.0;
      b2 = -alpha;
      break;
  }
  b0 /= a0;
  b1 /= a0;
  b2 /= a0;
  a1 = -2.0 * cosW0 / a0;
  a2 = (1.0 - alpha) / a0;
}

double BiquadFilter::process(double input, double hz, double q) {
  if (hz != lastHz || q != lastQ) setup(hz, q);
  const double output = b0 * input + z1;
  // z1 takes in the old z2, so it has to be updated before z2 is overwritten.
  z1 = b1 * input - a1 * output + z2;
  z2 = b2 * input - a2 * output;
  return output;
}

double BiquadFilter::gainAt(double hz) const {
  const std::complex<double> z = std::polar(1.0, -2.0 * std::numbers::pi * hz / sampleRate);
  const std::complex<double> numerator = b0 + b1 * z + b2 * z * z;
  const std::complex<double> denominator = 1.0 + a1 * z + a2 * z * z;
  return std::abs(numerator / denominator);
}

}  // namespace synth
