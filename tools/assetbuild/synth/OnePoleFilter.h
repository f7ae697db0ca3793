#pragma once
// A one-pole filter: 6 dB per octave, lowpass or highpass, its cut-off free to move every sample.
// Gentle: the tilt of a tone, the dulling of a noise, the removal of a DC offset.

namespace synth {

class OnePoleFilter {
 public:
  enum class Type { LOWPASS, HIGHPASS };

  OnePoleFilter(Type type, double sampleRate) : type(type), sampleRate(sampleRate) {}

  // Filters one sample with the cut-off at hz.
  double process(double input, double hz);

 private:
  Type type;
  double sampleRate;
  double low = 0.0;  // the lowpass state
};

}  // namespace synth
