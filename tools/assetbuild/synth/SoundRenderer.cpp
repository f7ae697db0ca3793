/*
 * Turns a recipe into one channel of samples in two separate steps: render builds the sound, and
 * level sets its loudness afterwards. render lets renderLayer add each layer's notes to one shared
 * mix, filters and saturates that mix as a whole, then narrows it to float and treats its end as a
 * loop's seam or as a fade. For a loop, the layers first pass through tunedToLoop, and the mix
 * runs on past the loop's end to feed the cross-fade. Oscillators and filters are made anew for
 * each note, so the renderer itself holds only the rate.
 */
#include "SoundRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "BiquadFilter.h"
#include "OnePoleFilter.h"
#include "SoundMeasure.h"

namespace synth {

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;
// The fade of a note without an envelope, and of a sound's last moment: long enough to leave no
// click, short enough to keep an attack sharp.
constexpr double EDGE_FADE = 0.003;

}  // namespace

// Rounds each rate to a whole number of cycles per loop, at least one, so that it ends the loop at
// the phase it began with. In a loop of 2 s, 440.3 Hz makes 880.6 cycles, which round to 881 and
// give 440.5 Hz.
Layer SoundRenderer::tunedToLoop(Layer layer, std::int64_t samples) const {
  const double seconds = static_cast<double>(samples) / rate;
  const auto tune = [&](double hz) { return std::max(1.0, std::round(hz * seconds)) / seconds; };
  const double hz = layer.freq.valueAt(0.0);
  const double tuned = tune(hz);
  // One factor, found from the first point, scales the whole sweep, so the ratios between its
  // points stay as they were.
  layer.freq.scale(tuned / hz);
  // The modulator's frequency is what must fit the loop, so it is tuned and then turned back into
  // a ratio: over 1 s, a 100 Hz tone with ratio 1.503 gets 150 Hz and ratio 1.5.
  if (layer.fmRatio > 0.0) layer.fmRatio = tune(tuned * layer.fmRatio) / tuned;
  if (layer.vibratoRate > 0.0) layer.vibratoRate = tune(layer.vibratoRate);
  if (layer.tremoloRate > 0.0) layer.tremoloRate = tune(layer.tremoloRate);
  if (layer.wobbleRate > 0.0) layer.wobbleRate = tune(layer.wobbleRate);
  return layer;
}

void SoundRenderer::renderLayer(const Layer& layer, bool bLoop, std::vector<double>& mix) const {
  const double total = static_cast<double>(mix.size()) / rate;
  for (int note = 0; note < layer.repeats; ++note) {
    const double noteStart = layer.start + note * layer.interval;
    // Without a duration the note lasts to the end of the mix, which in a loop includes the
    // cross-fade's tail.
    const double length = layer.duration > 0.0 ? layer.duration : total - noteStart;
    const std::int64_t first = std::llround(noteStart * rate);
    const std::int64_t count =
        std::min<std::int64_t>(std::llround(length * rate), static_cast<std::int64_t>(mix.size()) - first);
    if (count <= 0) continue;
    Oscillator source(layer.waveform, rate, layer.seed + static_cast<std::uint64_t>(note));
    source.setPulseWidth(layer.pulseWidth);
    // The tremolo's seed is the same for each repeat, while the source's seed moves on by one per
    // note.
    Oscillator modulator(Waveform::SINE, rate), tremolo(layer.tremoloWave, rate, layer.seed + 1000);
    OnePoleFilter onePole(OnePoleFilter::Type::LOWPASS, rate);
    BiquadFilter lowpass(BiquadFilter::Type::LOWPASS, rate), highpass(BiquadFilter::Type::HIGHPASS, rate),
        bandpass(BiquadFilter::Type::BANDPASS, rate);
    FormantFilter formant(rate);
    // The release is taken off the length so that it fits inside the note: 1 s with a release of
    // 0.2 s gives a gate of 0.8 s.
    const double gate = layer.envelope ? length - layer.envelope->getRelease() : length;
    // A glide shorter than the note takes share past 1, where Sweep::valueAt holds the last point.
    const double glide = layer.glide > 0.0 ? layer.glide : length;
    const double pitch = std::pow(layer.repeatPitch, note);
    const double gain = layer.amp * std::pow(layer.repeatGain, note);
    for (std::int64_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / rate;
      const double share = t / glide;
      // Steps replace the pitch sweep, and the last one holds: with a stepTime of 0.1 s, t = 0.25
      // s plays step 2, counted from 0.
      double hz = layer.steps.empty()
                      ? layer.freq.valueAt(share)
                      : layer.steps[std::min(static_cast<std::size_t>(t / layer.stepTime), layer.steps.size() - 1)];
      hz *= pitch;
      // The depth is in semitones: 12 swings the pitch an octave up and down.
      if (layer.vibratoRate > 0.0)
        hz *= std::pow(2.0, layer.vibratoDepth / 12.0 * std::sin(TWO_PI * layer.vibratoRate * t));
      // Dividing by 2π turns an index in radians into a fraction of a cycle.
      const double offset =
          layer.fmRatio > 0.0 ? layer.fmIndex.valueAt(share) * modulator.next(hz * layer.fmRatio) / TWO_PI : 0.0;
      double value = source.next(hz, offset);
      // The wobble is in octaves and moves all the cut-offs together: a depth of 1 takes them from
      // half to double.
      const double cutoff =
          layer.wobbleRate > 0.0 ? std::pow(2.0, layer.wobbleDepth * std::sin(TWO_PI * layer.wobbleRate * t)) : 1.0;
      if (layer.onePole > 0.0) value = onePole.process(value, layer.onePole * cutoff);
      if (layer.lowpass) value = lowpass.process(value, layer.lowpass->valueAt(share) * cutoff, layer.q);
      if (layer.highpass) value = highpass.process(value, layer.highpass->valueAt(share) * cutoff, layer.q);
      if (layer.bandpass) value = bandpass.process(value, layer.bandpass->valueAt(share) * cutoff, layer.q);
      if (!layer.vowels.empty()) {
        // With three vowels, a share of 0.75 gives position 1.5: halfway from vowel 1 to vowel 2.
        // At a share of 1 both indices are the last vowel.
        const double position = std::clamp(share, 0.0, 1.0) * static_cast<double>(layer.vowels.size() - 1);
        const std::size_t from = std::min(static_cast<std::size_t>(position), layer.vowels.size() - 1);
        const std::size_t to = std::min(from + 1, layer.vowels.size() - 1);
        value = formant.process(
            value, FormantFilter::blend(layer.vowels[from], layer.vowels[to], position - static_cast<double>(from)));
      }
      double level = 1.0;
      if (layer.envelope) {
        level = layer.envelope->levelAt(t, gate);
      } else if (!bLoop) {
        // Only outside loops: in a loop this fade would leave a dip at the seam.
        level = std::clamp(std::min(t, length - t) / EDGE_FADE, 0.0, 1.0);
      }
      if (layer.tremoloRate > 0.0) level *= 1.0 - layer.tremoloDepth * (0.5 - 0.5 * tremolo.next(layer.tremoloRate));
      mix[static_cast<std::size_t>(first + i)] += gain * level * value;
    }
  }
}

std::vector<float> SoundRenderer::render(const SoundRecipe& recipe) const {
  const std::int64_t frames = recipe.frames(rate);
  // Held to half the loop, so that its second half is never touched by the cross-fade.
  const std::int64_t fade =
      recipe.loops() ? std::min<std::int64_t>(std::llround(recipe.crossfade * rate), frames / 2) : 0;
  std::vector<double> mix(static_cast<std::size_t>(frames + fade), 0.0);
  for (const Layer& layer : recipe.layers)
    renderLayer(recipe.loops() ? tunedToLoop(layer, frames) : layer, recipe.loops(), mix);

  // The whole sound's band: a second-order low cut, and a fourth-order (Butterworth) high cut.
  BiquadFilter lowCut(BiquadFilter::Type::HIGHPASS, rate), highCut1(BiquadFilter::Type::LOWPASS, rate),
      highCut2(BiquadFilter::Type::LOWPASS, rate);
  double peak = 0.0;
  for (double& value : mix) {
    value = lowCut.process(value, recipe.highpass, 0.7071);
    value = highCut2.process(highCut1.process(value, recipe.lowpass, 0.5412), recipe.lowpass, 1.3066);
    peak = std::max(peak, std::fabs(value));
  }
  // Dividing by the peak makes the saturation independent of how loud the layers add up: the peak
  // lands at tanh(drive), about 0.96 for a drive of 2. A silent mix is left out, as it would
  // divide by 0.
  if (recipe.drive > 0.0 && peak > 0.0)
    for (double& value : mix) value = std::tanh(recipe.drive * value / peak);

  std::vector<float> samples(static_cast<std::size_t>(frames));
  for (std::int64_t i = 0; i < frames; ++i)
    samples[static_cast<std::size_t>(i)] = static_cast<float>(mix[static_cast<std::size_t>(i)]);
  if (recipe.loops()) {
    // The tail past the loop's end fades out over its start as the start fades in: sample 0 is
    // the one that followed the last, so the loop plays on without a seam.
    for (std::int64_t i = 0; i < fade; ++i) {
      // The squares of the two gains add up to 1, so the power holds through the fade; halfway
      // both are about 0.707.
      const double angle = 0.5 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(fade);
      samples[static_cast<std::size_t>(i)] =
          static_cast<float>(mix[static_cast<std::size_t>(i)] * std::sin(angle) +
                             mix[static_cast<std::size_t>(frames + i)] * std::cos(angle));
    }
  } else {
    // Counted back from the end: the last sample is multiplied by 0.
    const std::int64_t edge = std::min<std::int64_t>(std::llround(EDGE_FADE * rate), frames);
    for (std::int64_t i = 0; i < edge; ++i)
      samples[static_cast<std::size_t>(frames - 1 - i)] *=
          static_cast<float>(static_cast<double>(i) / static_cast<double>(edge));
  }
  return samples;
}

double SoundRenderer::softClip(double value) {
  constexpr double knee = 0.6;
  const double magnitude = std::fabs(value);
  if (magnitude <= knee) return value;
  const double room = CEILING - knee;
  // The curve leaves the knee with a slope of 1, so there is no corner. A magnitude of 1.0 gives
  // 0.6 + 0.25 * tanh(1.6), about 0.83.
  return std::copysign(knee + room * std::tanh((magnitude - knee) / room), value);
}

void SoundRenderer::level(std::vector<float>& samples, double loudnessDb) const {
  // Each round clips the untouched samples afresh; clipping the previous round's result would
  // round the peaks again and again.
  const std::vector<float> dry = samples;
  const double measured = SoundMeasure::loudnessDb(dry, rate);
  if (measured <= -200.0) return;
  double gain = std::pow(10.0, (loudnessDb - measured) / 20.0);
  // The rounded peaks take a little loudness away: a few rounds of correction find the gain.
  for (int round = 0; round < 4; ++round) {
    for (std::size_t i = 0; i < dry.size(); ++i) samples[i] = static_cast<float>(softClip(dry[i] * gain));
    // The cap stops the gain from running away when the clipped peaks keep the loudness out of
    // reach.
    gain = std::min(gain * std::pow(10.0, (loudnessDb - SoundMeasure::loudnessDb(samples, rate)) / 20.0), 1e4);
  }
}

}  // namespace synth
