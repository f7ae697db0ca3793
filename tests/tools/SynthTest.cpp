// The asset builder's synthesiser: oscillators at their pitch, envelope stages, filters at their
// cut-off, recipes read or refused with their line, loops that join without a seam, levelling,
// and the same recipe giving the same bytes every time.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/VorbisEncoder.h"
#include "synth/BiquadFilter.h"
#include "synth/Envelope.h"
#include "synth/OnePoleFilter.h"
#include "synth/Oscillator.h"
#include "synth/SoundMeasure.h"
#include "synth/SoundRenderer.h"

namespace {

using namespace synth;

// Measures signals built in memory instead of comparing them with stored audio. The oscillator and
// filter tests feed one sample at a time and check pitch, correlation or gain against known
// values. The renderer tests take the longer path: recipe text through SoundRecipe::parse,
// SoundRenderer::render, level in place, then SoundMeasure. Oscillators and filters carry state
// between samples, so each case builds a fresh one.
constexpr double SYNTH_RATE = 22050.0;

// Upward zero crossings per second of a second of samples.
int risingCrossings(const std::vector<double>& samples) {
  // Only a step from negative to non-negative counts, so a cycle counts once even if a sample is
  // exactly 0. A wave that starts at 0 and rises has no such step at its start, so the count can
  // be one short.
  int crossings = 0;
  for (std::size_t i = 1; i < samples.size(); ++i)
    if (samples[i - 1] < 0.0 && samples[i] >= 0.0) ++crossings;
  return crossings;
}

// Starting at from leaves a filter's settling out of the figure. It must be below the size: at the
// size the division is 0 by 0, and beyond it the unsigned count wraps.
double rms(const std::vector<double>& samples, std::size_t from) {
  double sum = 0.0;
  for (std::size_t i = from; i < samples.size(); ++i) sum += samples[i] * samples[i];
  return std::sqrt(sum / static_cast<double>(samples.size() - from));
}

std::vector<double> sine(double hz, int count) {
  std::vector<double> samples(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    samples[static_cast<std::size_t>(i)] = std::sin(2.0 * std::numbers::pi * hz * i / SYNTH_RATE);
  return samples;
}

TEST(SynthOscillator, EveryWaveRunsAtItsPitch) {
  for (Waveform waveform : {Waveform::SINE, Waveform::SQUARE, Waveform::SAW, Waveform::TRIANGLE}) {
    // At 22050 samples a second these pitches have about 401, 50 and 8 samples to a cycle, so the
    // last is the hardest to place.
    for (double hz : {55.0, 440.0, 2637.0}) {
      Oscillator oscillator(waveform, SYNTH_RATE);
      std::vector<double> second;
      double peak = 0.0;
      for (int i = 0; i < SYNTH_RATE; ++i) {
        second.push_back(oscillator.next(hz));
        peak = std::max(peak, std::fabs(second.back()));
      }
      // One crossing of tolerance covers a cycle cut off at the start or end of the second.
      EXPECT_NEAR(hz, risingCrossings(second), 1.0) << static_cast<int>(waveform) << " at " << hz;
      EXPECT_LE(peak, 1.2) << "band-limited corners overshoot a little at most";
    }
  }
}

TEST(SynthOscillator, NoiseFollowsItsSeedAndPinkNoiseLeansLow) {
  Oscillator a(Waveform::WHITE, SYNTH_RATE, 7), b(Waveform::WHITE, SYNTH_RATE, 7), c(Waveform::WHITE, SYNTH_RATE, 8);
  std::vector<double> white;
  bool bDiffers = false;
  for (int i = 0; i < 4096; ++i) {
    white.push_back(a.next(0));
    EXPECT_EQ(white.back(), b.next(0));
    bDiffers = bDiffers || white.back() != c.next(0);
  }
  EXPECT_TRUE(bDiffers) << "another seed, another noise";
  // Neighbouring samples of white noise are unrelated; pink noise's move together.
  Oscillator pinkSource(Waveform::PINK, SYNTH_RATE, 7);
  std::vector<double> pink;
  for (int i = 0; i < 4096; ++i) pink.push_back(pinkSource.next(0));
  // Correlation between neighbours, divided by the energy so that loudness cancels. Samples 1, 1,
  // 1 give 2 / 2 = 1, while 1, -1, 1 give -2 / 2 = -1.
  const auto correlation = [](const std::vector<double>& s) {
    double together = 0.0, alone = 0.0;
    for (std::size_t i = 1; i < s.size(); ++i) {
      together += s[i] * s[i - 1];
      alone += s[i] * s[i];
    }
    return together / alone;
  };
  // Over 4096 unrelated samples chance gives a correlation of about 1 / 64, or 0.016, so 0.1 is a
  // wide margin.
  EXPECT_LT(std::fabs(correlation(white)), 0.1);
  EXPECT_GT(correlation(pink), 0.5);
}

TEST(SynthEnvelope, PassesThroughItsStages) {
  const Envelope envelope(0.1, 0.2, 0.5, 0.4);  // held for 1 s
  // The attack ends at 0.1 s, the decay at 0.1 + 0.2 = 0.3 s, and the release runs from the gate
  // at 1 s to 1.4 s. Outside that span the level must be 0, not a stage carried on.
  const struct {
    double time;
    double level;
  } cases[] = {
      {-0.1, 0.0}, {0.0, 0.0}, {0.05, 0.5}, {0.1, 1.0},  // attack
      {0.3, 0.5},  {0.6, 0.5},                           // decay done, sustain
      {1.0, 0.5},  {1.4, 0.0}, {2.0, 0.0},               // release from the gate
  };
  for (const auto& c : cases) EXPECT_NEAR(c.level, envelope.levelAt(c.time, 1.0), 1e-9) << c.time;
  EXPECT_GT(envelope.levelAt(0.15, 1.0), 0.5);
  EXPECT_LT(envelope.levelAt(0.15, 1.0), 1.0);
  EXPECT_LT(envelope.levelAt(0.12, 1.0), envelope.levelAt(0.11, 1.0)) << "the decay falls";
  // A gate inside the attack releases from where the attack had got to.
  EXPECT_NEAR(0.5, envelope.levelAt(0.05, 0.05), 1e-9);
  EXPECT_LT(envelope.levelAt(0.1, 0.05), 0.5);
  EXPECT_EQ(1.0, Envelope().levelAt(3.0, 5.0)) << "no envelope holds at 1";
}

TEST(SynthFilter, GainAtTheCutOff) {
  const double cutoff = 1000.0;
  const int count = static_cast<int>(SYNTH_RATE) / 2;
  const std::size_t settled = static_cast<std::size_t>(count / 4);
  // A second-order lowpass or highpass has a gain of q at its cut-off, so a q of 0.7071 gives the
  // square root of 0.5, which is 3 dB down, and a q of 4 gives 4. The bandpass row expects its
  // centre to pass unchanged.
  const struct {
    BiquadFilter::Type type;
    double q;
    double gain;
  } cases[] = {
      {BiquadFilter::Type::LOWPASS, 0.7071, std::sqrt(0.5)},
      {BiquadFilter::Type::HIGHPASS, 0.7071, std::sqrt(0.5)},
      {BiquadFilter::Type::LOWPASS, 4.0, 4.0},  // resonance peaks at q
      {BiquadFilter::Type::BANDPASS, 2.0, 1.0},
  };
  const std::vector<double> input = sine(cutoff, count);
  for (const auto& c : cases) {
    BiquadFilter filter(c.type, SYNTH_RATE);
    std::vector<double> output;
    for (double value : input) output.push_back(filter.process(value, cutoff, c.q));
    EXPECT_NEAR(c.gain, rms(output, settled) / rms(input, settled), 0.02 * c.gain) << static_cast<int>(c.type);
    // No setup call comes before this: gainAt must answer for the cut-off and q that the process
    // calls left behind, and so agree with the measured ratio.
    EXPECT_NEAR(c.gain, filter.gainAt(cutoff), 1e-4);
  }
  // Far from the cut-off a lowpass passes lows and stops highs.
  BiquadFilter lowpass(BiquadFilter::Type::LOWPASS, SYNTH_RATE);
  lowpass.setup(cutoff, 0.7071);
  EXPECT_NEAR(1.0, lowpass.gainAt(100.0), 0.01);
  // 8000 Hz is three octaves above the cut-off. At 12 dB an octave that leaves about 1 / 64, or
  // 0.016, just under the limit.
  EXPECT_LT(lowpass.gainAt(8000.0), 0.02);

  // The one-pole lowpass is 3 dB down at its cut-off; its highpass twin passes highs, not lows.
  const auto onePoleGain = [&](OnePoleFilter::Type type, double hz) {
    OnePoleFilter filter(type, SYNTH_RATE);
    const std::vector<double> tone = sine(hz, count);
    std::vector<double> output;
    for (double value : tone) output.push_back(filter.process(value, cutoff));
    return rms(output, settled) / rms(tone, settled);
  };
  EXPECT_NEAR(std::sqrt(0.5), onePoleGain(OnePoleFilter::Type::LOWPASS, cutoff), 0.02);
  EXPECT_GT(onePoleGain(OnePoleFilter::Type::HIGHPASS, 6000.0), 0.8);
  EXPECT_LT(onePoleGain(OnePoleFilter::Type::HIGHPASS, 40.0), 0.1);
}

TEST(SynthRecipe, ReadsLayersAndRefusesMistakesWithTheirLine) {
  const SoundRecipe recipe = SoundRecipe::parse(
      "# a test\nfamily weapons\nlength 0.5\n\nlayer saw freq=800>200 env=0.01,0.1,0.5,0.1 repeat=2,0.2,0.5 # pew\n"
      "layer white bandpass=300>900 q=2 seed=4 amp=0.5\n");
  EXPECT_EQ("weapons", recipe.family);
  EXPECT_EQ(11025, recipe.frames(SYNTH_RATE));
  ASSERT_EQ(2u, recipe.layers.size());
  EXPECT_EQ(Waveform::SAW, recipe.layers[0].waveform);
  EXPECT_EQ(2, recipe.layers[0].repeats);
  // Halfway from 800 to 200 in equal ratios is 800 × 0.5 = 400. A straight sweep would give 500.
  EXPECT_DOUBLE_EQ(400.0, recipe.layers[0].freq.valueAt(0.5)) << "pitch sweeps in equal ratios";
  EXPECT_EQ(4u, recipe.layers[1].seed);

  // Each problem is searched for inside the message, so other text may surround it. Faults of one
  // line expect its number; a missing family, a length beside a loop and a missing layer belong to
  // the whole recipe, and their rows name no line.
  const struct {
    std::string text;
    std::string problem;
  } cases[] = {
      {"family a\nlength 1\nlayer kazoo\n", "line 3: unknown wave kazoo"},
      {"family a\nlength 1\nlayer sine freq\n", "line 3: not key=value: freq"},
      {"family a\nlength 1\nlayer sine freq=0>100\n", "line 3: freq is not a sweep of numbers above 0"},
      {"family a\nlength 1\nlayer sine env=0.1,0.1,2,0\n", "line 3: env's sustain is 0 to 1"},
      {"family a\nlength 1\nlayer sine color=red\n", "line 3: unknown layer key color"},
      {"family a\nlength 1\nlayer sine formant=y\n", "line 3: unknown vowel y"},
      {"family a\nlength x\nlayer sine\n", "line 2: length is not a number"},
      {"length 1\nlayer sine\n", "the recipe names no family"},
      {"family a\nlength 1\nloop 100\nlayer sine\n", "either a length or a loop"},
      {"family a\nloop 100.5\nlayer sine\n", "line 2: a loop is a whole number of samples"},
      {"family a\nloop 100\nlayer sine freq=100>200\n", "line 3: a loop's layers hold still"},
      {"family a\nloop 100\nlayer sine env=0,0,1,0.1\n", "line 3: a loop's layers sound all the way through"},
      {"family a\nlength 1\n", "no layer"},
  };
  for (const auto& c : cases) {
    try {
      SoundRecipe::parse(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const SynthError& error) {
      EXPECT_NE(std::string::npos, std::string(error.what()).find(c.problem)) << error.what();
    }
  }
}

// In 9000 samples the saw runs about 180.1 cycles and the square about 39.6, so simply cutting the
// sound at 9000 would leave a jump between its end and its start.
TEST(SynthRenderer, LoopsJoinWithoutASeamAtTheirExactLength) {
  // Pitches that fit no whole number of cycles, noise, and slow motion: the loop must still join.
  const SoundRecipe recipe = SoundRecipe::parse(
      "family loops\nloop 9000\n"
      "layer saw freq=441.3 lowpass=1200 wobble=3.3,1\n"
      "layer square freq=97.1 pw=0.3 tremolo=5.2,0.6 amp=0.5\n"
      "layer white bandpass=2000 q=2 amp=0.4\n");
  const SoundRenderer renderer(SYNTH_RATE);
  std::vector<float> samples = renderer.render(recipe);
  renderer.level(samples, -16.0);
  ASSERT_EQ(9000u, samples.size());
  // The join is held to the sound's own motion near its end, not to a fixed limit, because saw and
  // square waves already have large steps of their own.
  EXPECT_LE(SoundMeasure::loopJoinStep(samples), SoundMeasure::largestStepOfTail(samples, SYNTH_RATE, 0.01));
}

TEST(SynthRenderer, LevelsToTheLoudnessUnderTheCeiling) {
  const SoundRenderer renderer(SYNTH_RATE);
  for (const char* text :
       {"family a\nlength 0.3\nlayer pink env=0.001,0.25,0,0\nlayer sine freq=80>40 env=0.001,0.2,0,0\n",
        "family a\nlength 0.05\nlayer sine freq=900>300 env=0.0005,0.04,0,0\n",
        "family a\nlength 1\nlayer square freq=220 amp=0.01\n"}) {
    std::vector<float> samples = renderer.render(SoundRecipe::parse(text));
    renderer.level(samples, -9.0);
    EXPECT_NEAR(-9.0, SoundMeasure::loudnessDb(samples, SYNTH_RATE), 0.3) << text;
    EXPECT_LE(SoundMeasure::peakDb(samples), 20.0 * std::log10(SoundRenderer::CEILING) + 1e-6) << text;
    EXPECT_LT(std::fabs(SoundMeasure::dcOffset(samples)), 0.005) << text;
    // The square recipe has no env and would still be sounding at its end, so this fade has to
    // come from the renderer and not from the recipe. The comparison is exact.
    EXPECT_EQ(0.0f, samples.back()) << "a sound played once fades out to its last sample";
  }
}

TEST(SynthRenderer, TheSameRecipeGivesTheSameBytes) {
  const std::string text =
      "family a\nlength 0.4\ndrive 2\nlayer white lowpass=3000>300 env=0.001,0.3,0,0 seed=9\n"
      "layer saw freq=600>900>300 fm=2,3>1 vibrato=7,1 formant=a>o env=0.01,0.1,0.6,0.1 repeat=2,0.15,0.8,1.1\n";
  const SoundRenderer renderer(SYNTH_RATE);
  std::vector<float> first = renderer.render(SoundRecipe::parse(text));
  std::vector<float> second = renderer.render(SoundRecipe::parse(text));
  renderer.level(first, -14.0);
  renderer.level(second, -14.0);
  EXPECT_EQ(first, second);
  // Equal samples alone do not make equal files: the encoder, too, must put nothing into its
  // output that varies from one call to the next.
  EXPECT_EQ(platform::VorbisEncoder::encode(static_cast<int>(SYNTH_RATE), 1, first, 0.4f),
            platform::VorbisEncoder::encode(static_cast<int>(SYNTH_RATE), 1, second, 0.4f));
}

}  // namespace
