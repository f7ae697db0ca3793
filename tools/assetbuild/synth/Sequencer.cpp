/*
 * Renders a song in two stages. renderUnfolded walks the order pattern by pattern and has playNote
 * add each note to two shared buffers, a stereo dry mix and a mono send; the room's answer to the
 * send then joins the dry mix ahead of the low cut. render folds the tail only for a looping song
 * and sets the loudness last, since folding changes it. Seeds count up in playing order, so
 * reordering the loops over patterns, instruments or notes changes the noise each note gets.
 */
#include "Sequencer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "BiquadFilter.h"
#include "Envelope.h"
#include "Reverb.h"
#include "SoundMeasure.h"
#include "SoundRenderer.h"

namespace synth {

namespace {

constexpr double DROP_TIME = 0.04;  // seconds a drum's pitch takes to fall by e
constexpr double VIBRATO_HZ = 5.5;
constexpr double VIBRATO_DELAY = 0.25;  // seconds before the vibrato starts to swell in
constexpr double LOW_CUT_HZ = 25.0;     // takes off the pulse waves' offset
constexpr double JINGLE_FADE = 0.05;    // seconds a jingle's last samples fade to silence

double hzOfPitch(int pitch) { return 440.0 * std::pow(2.0, (pitch - 69) / 12.0); }

}  // namespace

double Sequencer::ringOut(const Song& song) {
  double release = 0.0;
  for (const Instrument& instrument : song.instruments) release = std::max(release, instrument.release);
  // A loop gets time for its longest release and then the room's decay; another song gets just its
  // ending, and whatever rings longer is cut there.
  return song.loops() ? release + song.reverbDecay + 0.1 : song.ending;
}

void Sequencer::playNote(const Instrument& instrument, const Note& note, std::int64_t first, std::int64_t gate,
                         std::uint64_t seed, std::vector<double>& dry, std::vector<double>& send) const {
  const Envelope envelope(instrument.attack, instrument.decay, instrument.sustain, instrument.release);
  const double gateSeconds = static_cast<double>(gate) / rate;
  // The release is cut at the end of the buffers. A note starting past the end gets a negative
  // total, so its sample loop never runs.
  const std::int64_t total = std::min<std::int64_t>(gate + std::llround(instrument.release * rate),
                                                    static_cast<std::int64_t>(send.size()) - first);
  // Pan -1 to 1 becomes an angle from 0 to pi/2. The factor sqrt2 leaves both sides at 1 in the
  // centre, and the squares of left and right add up to 2 at every pan.
  const double angle = (instrument.pan + 1.0) * std::numbers::pi / 4.0;
  const double left = std::cos(angle) * std::numbers::sqrt2, right = std::sin(angle) * std::numbers::sqrt2;
  // The single 0 gives a note without pitches one voice; a drum ignores the number and takes its
  // frequency from the instrument.
  const std::vector<int> pitches = note.pitches.empty() ? std::vector<int>{0} : note.pitches;
  // Dividing by the root of the voice count keeps a chord's power near that of a single note: four
  // pitches play at half gain each.
  const double gain = instrument.gain * note.velocity / std::sqrt(static_cast<double>(pitches.size()));
  const double detune = std::pow(2.0, instrument.detune / 1200.0);
  for (std::size_t p = 0; p < pitches.size(); ++p) {
    const double base = instrument.isDrum() ? instrument.pitch : hzOfPitch(pitches[p]);
    // Each note owns a block of eight seeds, p for voice and p + 4 for second, which keeps the
    // noises distinct for up to four pitches.
    Oscillator voice(instrument.wave, rate, seed * 8 + p), second(instrument.wave, rate, seed * 8 + p + 4),
        modulator(Waveform::SINE, rate), vibrato(Waveform::SINE, rate);
    voice.setPulseWidth(instrument.width);
    second.setPulseWidth(instrument.width);
    BiquadFilter lowpass(BiquadFilter::Type::LOWPASS, rate), highpass(BiquadFilter::Type::HIGHPASS, rate);
    for (std::int64_t i = 0; i < total; ++i) {
      const double t = static_cast<double>(i) / rate;
      const double level = envelope.levelAt(t, gateSeconds);
      double hz = base;
      if (instrument.drop > 0.0) hz *= 1.0 + instrument.drop * std::exp(-t / DROP_TIME);
      if (instrument.vibrato > 0.0) {
        const double swell = std::clamp((t - VIBRATO_DELAY) / VIBRATO_DELAY, 0.0, 1.0);
        // A few cents: the first term of 2^x is as good as the power, and far cheaper per sample.
        hz *= 1.0 + std::numbers::ln2 * instrument.vibrato / 1200.0 * swell * vibrato.next(VIBRATO_HZ);
      }
      double offset = 0.0;
      // The envelope scales the modulation too, so the tone dulls as the note fades. Dividing by 2
      // pi turns radians into the cycles that next expects.
      if (instrument.fm > 0.0)
        offset = instrument.fm * level * modulator.next(hz * instrument.ratio) / (2.0 * std::numbers::pi);
      double value = voice.next(hz, offset);
      if (instrument.detune > 0.0) value = 0.5 * (value + second.next(hz * detune, offset));
      if (instrument.lowpass > 0.0) value = lowpass.process(value, instrument.lowpass, instrument.q);
      if (instrument.highpass > 0.0) value = highpass.process(value, instrument.highpass, 0.7071);
      value *= gain * level;
      const std::size_t at = static_cast<std::size_t>(first + i);
      dry[2 * at] += value * left;
      dry[2 * at + 1] += value * right;
      send[at] += value * instrument.send;
    }
  }
}

std::vector<double> Sequencer::renderUnfolded(const Song& song) const {
  const std::int64_t steps = song.stepFrame(song.totalSteps(), rate);
  const std::int64_t frames = steps + std::llround(ringOut(song) * rate);
  std::vector<double> dry(static_cast<std::size_t>(frames) * 2, 0.0), send(static_cast<std::size_t>(frames), 0.0);
  std::int64_t patternStep = 0;
  std::uint64_t seed = 1;
  for (const std::string& name : song.order) {
    const Pattern& pattern = song.patterns.at(name);
    for (const Instrument& instrument : song.instruments) {
      const auto notes = pattern.notes.find(instrument.name);
      if (notes == pattern.notes.end()) continue;
      for (const Note& note : notes->second) {
        const std::int64_t first = song.stepFrame(patternStep + note.step, rate);
        // Subtracting two step positions ends the gate exactly on the frame where a note at the
        // closing step would begin.
        const std::int64_t gate = song.stepFrame(patternStep + note.step + note.steps, rate) - first;
        playNote(instrument, note, first, gate, seed++, dry, send);
      }
    }
    patternStep += pattern.bars * song.stepsPerBar();
  }
  const std::vector<double> room = Reverb(rate, song.reverbDecay).process(send);
  // One filter per side, picked by i % 2, because the interleaved channels must not share filter
  // state.
  BiquadFilter lowCut[2] = {{BiquadFilter::Type::HIGHPASS, rate}, {BiquadFilter::Type::HIGHPASS, rate}};
  for (std::size_t i = 0; i < dry.size(); ++i)
    dry[i] = lowCut[i % 2].process(dry[i] + song.reverbMix * room[i], LOW_CUT_HZ, 0.7071);
  if (!song.loops()) {
    // Counts back from the last frame, which is multiplied by 0, with the factor rising by 1 /
    // fade per frame. The cap at frames keeps a very short song from being indexed before its
    // start.
    const std::int64_t fade = std::min<std::int64_t>(std::llround(JINGLE_FADE * rate), frames);
    for (std::int64_t i = 0; i < fade; ++i)
      for (std::size_t side = 0; side < 2; ++side)
        dry[2 * static_cast<std::size_t>(frames - 1 - i) + side] *= static_cast<double>(i) / static_cast<double>(fade);
  }
  return dry;
}

std::vector<double> Sequencer::foldTail(const std::vector<double>& stereo, std::int64_t loopFrames) {
  std::vector<double> loop(static_cast<std::size_t>(loopFrames) * 2, 0.0);
  // An empty loop has to return here, as the modulo below would divide by zero.
  if (loopFrames <= 0) return loop;
  // The loop's size is even, so left stays on left: with 100 loop frames, sample 205 (frame 102,
  // right) lands on sample 5 (frame 2, right).
  for (std::size_t i = 0; i < stereo.size(); ++i) loop[i % loop.size()] += stereo[i];
  return loop;
}

std::vector<float> Sequencer::level(const std::vector<double>& stereo, double levelDb) {
  std::vector<float> out(stereo.begin(), stereo.end());
  const double measured = SoundMeasure::rmsDb(out);
  // Near silence there is no useful loudness to scale from, so the mix goes back unchanged.
  if (measured <= -200.0) return out;
  double gain = std::pow(10.0, (levelDb - measured) / 20.0);
  // The rounded peaks take a little loudness away: a few rounds of correction find the gain.
  for (int round = 0; round < 4; ++round) {
    // Each round starts again from the unclipped stereo, so the rounding of peaks does not build
    // up from round to round.
    for (std::size_t i = 0; i < stereo.size(); ++i)
      out[i] = static_cast<float>(SoundRenderer::softClip(stereo[i] * gain));
    // The cap stops the gain from running away when clipping holds the mix below levelDb however
    // far it is raised.
    gain = std::min(gain * std::pow(10.0, (levelDb - SoundMeasure::rmsDb(out)) / 20.0), 1e4);
  }
  return out;
}

std::vector<float> Sequencer::render(const Song& song) const {
  const std::vector<double> mix = renderUnfolded(song);
  return level(song.loops() ? foldTail(mix, song.stepFrame(song.totalSteps(), rate)) : mix, song.level);
}

}  // namespace synth
