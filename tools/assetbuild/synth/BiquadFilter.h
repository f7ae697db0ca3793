#pragma once
// A second-order filter (the audio-EQ cookbook's biquads): 12 dB per octave lowpass and highpass
// and a bandpass of constant peak gain, with a resonance q. Its cut-off and q may change every
// sample: sweeps recompute the coefficients only when they moved.

namespace synth {

class BiquadFilter {
 public:
  enum class Type { LOWPASS, HIGHPASS, BANDPASS };

  BiquadFilter(Type type, double sampleRate) : type(type), sampleRate(sampleRate) {}

  // Filters one sample with the cut-off (or centre) at hz and the resonance q (0.707: flat).
  double process(double input, double hz, double q);
  // The filter's gain at hz for its current settings (set by the last process call, or by setup).
  double gainAt(double hz) const;
  void setup(double hz, double q);

 private:
  Type type;
  double sampleRate;
  double lastHz = -1.0, lastQ = -1.0;
  double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
  double z1 = 0.0, z2 = 0.0;  // transposed direct form II state
};

}  // namespace synth
