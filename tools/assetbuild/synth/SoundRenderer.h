#pragma once
// Renders a sound recipe in double precision at a fixed rate: each layer's voice (oscillator,
// pitch and filter sweeps, FM, envelope) mixed in, the whole through its low and high cuts and
// saturation, a loop's tail cross-faded onto its start so its last sample leads into its first,
// then levelled to a loudness with its peaks held under the ceiling. The same recipe always gives
// the same samples.

#include <vector>

#include "SoundRecipe.h"

namespace synth {

class SoundRenderer {
 public:
  // The highest peak a levelled sound reaches before encoding (-1.4 dBFS: lossy coding may add
  // a little).
  static constexpr double CEILING = 0.85;

  explicit SoundRenderer(double rate) : rate(rate) {}

  // A level below the knee (0.6) passes unchanged; above it, it bends smoothly towards CEILING.
  static double softClip(double value);

  // The recipe's samples (frames(rate) of them), not yet levelled.
  std::vector<float> render(const SoundRecipe& recipe) const;
  // Scales the samples to the loudness (dBFS, as SoundMeasure::loudnessDb measures), rounding
  // off the peaks that would pass the ceiling.
  void level(std::vector<float>& samples, double loudnessDb) const;

 private:
  // Adds the layer's notes to the mix of total samples.
  void renderLayer(const Layer& layer, bool bLoop, std::vector<double>& mix) const;
  // The layer with its pitches and motions tuned to whole cycles of a loop of samples.
  Layer tunedToLoop(Layer layer, std::int64_t samples) const;

  double rate;
};

}  // namespace synth
