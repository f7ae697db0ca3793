/*
 * Computes levels, offset and jumps of a mono sample buffer, each from its arguments alone with no
 * shared state. The level measures end in toDb, so an amplitude of 1 reads 0 dB and silence -200.
 */
#include "SoundMeasure.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

// The floor avoids the logarithm of 0 and leaves no jump, as 1e-10 is itself -200 dB. An amplitude
// of 0.5 gives about -6.02.
double toDb(double amplitude) { return amplitude > 1e-10 ? 20.0 * std::log10(amplitude) : -200.0; }

}  // namespace

double SoundMeasure::loudnessDb(const std::vector<float>& samples, double rate) {
  if (samples.empty()) return -200.0;
  // 4410 samples at 44100. The empty case must return first, since a clamp from 1 to 0 is
  // undefined.
  const std::size_t window = std::clamp<std::size_t>(static_cast<std::size_t>(rate * 0.1), 1, samples.size());
  double sum = 0.0;
  for (std::size_t i = 0; i < window; ++i) sum += double{samples[i]} * samples[i];
  double loudest = sum;
  // The window slides by adding the new square and dropping the oldest, so the cost doesn't grow
  // with its length.
  for (std::size_t i = window; i < samples.size(); ++i) {
    sum += double{samples[i]} * samples[i] - double{samples[i - window]} * samples[i - window];
    loudest = std::max(loudest, sum);
  }
  return toDb(std::sqrt(std::max(0.0, loudest) / static_cast<double>(window)));
}

double SoundMeasure::rmsDb(const std::vector<float>& samples) {
  double sum = 0.0;
  for (float sample : samples) sum += double{sample} * sample;
  return samples.empty() ? -200.0 : toDb(std::sqrt(sum / static_cast<double>(samples.size())));
}

double SoundMeasure::peakDb(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (float sample : samples) peak = std::max(peak, std::fabs(sample));
  return toDb(peak);
}

double SoundMeasure::dcOffset(const std::vector<float>& samples) {
  if (samples.empty()) return 0.0;
  double sum = 0.0;
  for (float sample : samples) sum += sample;
  return sum / static_cast<double>(samples.size());
}

double SoundMeasure::loopJoinStep(const std::vector<float>& samples) {
  return samples.empty() ? 0.0 : std::fabs(double{samples.back()} - samples.front());
}

double SoundMeasure::largestStepOfTail(const std::vector<float>& samples, double rate, double seconds) {
  // One sample more than the steps wanted, since n steps join n + 1 samples; with fewer than two
  // samples the loop doesn't run.
  const std::size_t count = std::min(samples.size(), static_cast<std::size_t>(rate * seconds) + 1);
  double largest = 0.0;
  for (std::size_t i = samples.size() - count + 1; i < samples.size(); ++i)
    largest = std::max(largest, std::fabs(double{samples[i]} - samples[i - 1]));
  return largest;
}

}  // namespace synth
