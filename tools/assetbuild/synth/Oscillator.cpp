#include "Oscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

namespace {

// The band-limited step correction (polyBLEP) around a jump of the wave at phase 0: it takes the
// corners off that would otherwise fold back as aliases at high pitches.
double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double wrap(double phase) { return phase - std::floor(phase); }

}  // namespace

std::optional<Waveform> waveformOfName(const std::string& name) {
  if (name == "sine") return Waveform::SINE;
  if (name == "square") return Waveform::SQUARE;
  if (name == "saw") return Waveform::SAW;
  if (name == "triangle") return Waveform::TRIANGLE;
  if (name == "white") return Waveform::WHITE;
  if (name == "pink") return Waveform::PINK;
  return std::nullopt;
}

bool isPeriodic(Waveform waveform) { return waveform != Waveform::WHITE && waveform != Waveform::PINK; }

Oscillator::Oscillator(Waveform waveform, double sampleRate, std::uint64_t seed)
    : waveform(waveform), sampleRate(sampleRate), state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

void Oscillator::setPulseWidth(double width) { pulseWidth = std::clamp(width, 0.05, 0.95); }

double Oscillator::nextNoise() {
  // splitmix64: a fixed sequence for a seed on every machine.
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) / static_cast<double>(1ull << 52) - 1.0;
}

double Oscillator::next(double hz, double phaseOffset) {
  if (waveform == Waveform::WHITE) return nextNoise();
  if (waveform == Waveform::PINK) {
    // Paul Kellet's economy filter: white noise through six one-pole stages, -3 dB per octave.
    const double white = nextNoise();
    double* b = pink;
    b[0] = 0.99886 * b[0] + white * 0.0555179;
    b[1] = 0.99332 * b[1] + white * 0.0750759;
    b[2] = 0.96900 * b[2] + white * 0.1538520;
    b[3] = 0.86650 * b[3] + white * 0.3104856;
    b[4] = 0.55000 * b[4] + white * 0.5329522;
    b[5] = -0.7616 * b[5] - white * 0.0168980;
    const double value = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + white * 0.5362;
    b[6] = white * 0.115926;
    return value * 0.2;
  }
  const double dt = std::clamp(hz / sampleRate, 0.0, 0.5);
  const double t = wrap(phase + phaseOffset);
  double value = 0.0;
  switch (waveform) {
    case Waveform::SINE:
      value = std::sin(2.0 * std::numbers::pi * t);
      break;
    case Waveform::SAW:
      value = 2.0 * t - 1.0 - polyBlep(t, dt);
      break;
    case Waveform::SQUARE:
      value = (t < pulseWidth ? 1.0 : -1.0) + polyBlep(t, dt) - polyBlep(wrap(t - pulseWidth), dt);
      break;
    case Waveform::TRIANGLE:
      value = t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t;
      break;
    default:
      break;
  }
  phase = wrap(phase + dt);
  return value;
}

}  // namespace synth
