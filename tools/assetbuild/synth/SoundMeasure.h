#pragma once
// Measures of a rendered or decoded mono sound: what the renderer levels by and what the asset
// lint test holds every sound to.

#include <vector>

namespace synth {

struct SoundMeasure {
  // The loudness in dBFS: the RMS of the loudest 100 ms (of the whole sound when shorter), so a
  // short click and a long hum that sound as loud measure alike. -200 for silence.
  static double loudnessDb(const std::vector<float>& samples, double rate);
  // The RMS of every sample, in dBFS: the level music is matched by. -200 for silence.
  static double rmsDb(const std::vector<float>& samples);
  // The largest magnitude, in dBFS.
  static double peakDb(const std::vector<float>& samples);
  // The mean sample value.
  static double dcOffset(const std::vector<float>& samples);
  // The jump from the last sample back to the first, as a loop plays on.
  static double loopJoinStep(const std::vector<float>& samples);
  // The largest sample-to-sample step within the last seconds.
  static double largestStepOfTail(const std::vector<float>& samples, double rate, double seconds);
};

}  // namespace synth
