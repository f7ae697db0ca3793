#pragma once
// The synthesiser's sound sources: band-limited periodic waves and seeded noise, one sample per
// call at a rate fixed when made. Sounds and music build every voice on them.

#include <cstdint>
#include <optional>
#include <string>

namespace synth {

enum class Waveform { SINE, SQUARE, SAW, TRIANGLE, WHITE, PINK };

// "sine", "square", "saw", "triangle", "white", "pink"; nothing for another name.
std::optional<Waveform> waveformOfName(const std::string& name);
// True for the waves that repeat (everything but the noises).
bool isPeriodic(Waveform waveform);

class Oscillator {
 public:
  // seed only matters to the noises: the same seed gives the same noise.
  Oscillator(Waveform waveform, double sampleRate, std::uint64_t seed = 1);

  // The next sample (-1 to 1) at hz, its phase advanced by one sample. phaseOffset (in cycles)
  // shifts the wave without moving the phase: the modulator's input of FM.
  double next(double hz, double phaseOffset = 0.0);
  // The square wave's share of the cycle spent high (0.05 to 0.95; 0.5 by default).
  void setPulseWidth(double width);
  // Restarts the wave at phase 0 (noise keeps running: it has no phase).
  void reset() { phase = 0.0; }

 private:
  double nextNoise();

  Waveform waveform;
  double sampleRate;
  double phase = 0.0;  // cycles, 0 to 1
  double pulseWidth = 0.5;
  std::uint64_t state;
  double pink[7] = {};  // the pink filter's stages
};

}  // namespace synth
