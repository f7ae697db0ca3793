// The music sequencer: notes land on their sample at a tempo and swing, patterns and songs last
// exactly their bars, songs are read or refused with their line, a loop's ring-out folded onto
// its start keeps the length and closes the gap at the join, levels and peaks, and the same song
// giving the same samples every time.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "synth/Sequencer.h"
#include "synth/SoundRecipe.h"
#include "synth/SoundRenderer.h"

namespace {

using namespace synth;

constexpr double RATE = Song::RATE;

// A loop of one pattern at tempo with swing; body is the pattern's step lines.
std::string loopSong(double tempo, double swing, int bars, std::int64_t length, const std::string& body) {
  return "tempo " + std::to_string(tempo) + "\nmeter 4 4\nswing " + std::to_string(swing) +
         "\nkey A minor\nreverb 0 1\nlength " + std::to_string(length) +
         "\ninstrument tone sine octave=4 attack=0 decay=0 sustain=1 release=0 send=0\n"
         "instrument click sine pitch=1000 attack=0 decay=0 sustain=1 release=0 send=0\n"
         "pattern a " +
         std::to_string(bars) + "\n" + body + "\nplay a\n";
}

// The first frame where the left channel is no longer silent, from frame from on.
std::int64_t firstSound(const std::vector<double>& stereo, std::int64_t from) {
  for (std::int64_t i = from; 2 * i < static_cast<std::int64_t>(stereo.size()); ++i)
    if (std::fabs(stereo[static_cast<std::size_t>(2 * i)]) > 1e-9) return i;
  return -1;
}

TEST(Sequencer, StepsLandOnTheirSampleAtTheTempoAndSwing) {
  struct Case {
    double tempo, swing;
    std::int64_t step, frame;
  };
  // A sixteenth at 120 bpm is 5,512.5 samples; every second step is late by the swing's share.
  const Case cases[] = {{120, 0.0, 1, 5513},   {120, 0.0, 2, 11025},  {120, 0.0, 16, 88200},  {120, 0.25, 1, 6891},
                        {120, 0.25, 2, 11025}, {120, 0.25, 3, 17916}, {100, 0.0, 16, 105840}, {160, 0.1, 33, 136848}};
  for (const Case& c : cases) {
    Song song;
    song.tempo = c.tempo;
    song.swing = c.swing;
    EXPECT_EQ(c.frame, song.stepFrame(c.step, RATE)) << c.tempo << " bpm, swing " << c.swing << ", step " << c.step;
  }
  // Rendered: the click on the fourth step (swung) starts on its sample, nothing sounds before
  // it (a sine starts at zero, so its first sound is the sample after).
  const std::string clicks = "click . . . x . . . . . . . . . . . .";
  const Song song = Song::parse(loopSong(120, 0.25, 1, 88200, clicks));
  const std::vector<double> mix = Sequencer(RATE).renderUnfolded(song);
  EXPECT_EQ(song.stepFrame(3, RATE) + 1, firstSound(mix, 0));
  EXPECT_EQ(17917, firstSound(mix, 0));
}

TEST(Sequencer, ASongLastsItsBarsToTheSample) {
  // Two bars at 150 bpm are 3.2 s: 141,120 samples, and a loop renders exactly that many.
  const std::string bars = "tone 1 - - - 3 - - - 5 - - - 8 - - - 1 - - - 3 - - - 5 - - - 8 - - -";
  const Song song = Song::parse(loopSong(150, 0.0, 2, 141120, bars));
  EXPECT_EQ(32, song.totalSteps());
  EXPECT_EQ(141120, song.frames(RATE));
  EXPECT_EQ(141120u * 2, Sequencer(RATE).render(song).size());
  // A jingle is its bars and then its ring-out.
  Song jingle = song;
  jingle.length = 0;
  jingle.ending = 0.5;
  EXPECT_EQ(141120 + 22050, jingle.frames(RATE));
  EXPECT_EQ((141120u + 22050u) * 2, Sequencer(RATE).render(jingle).size());
}

TEST(Sequencer, ReadsNotesInTheKeyAndRefusesMistakesWithTheirLine) {
  const Song song = Song::parse(loopSong(120, 0.0, 1, 88200, "tone 1 3 5 8 1' 1, 4# 7b 1+3+5 - - . 2 - . ."));
  const std::vector<Note>& notes = song.patterns.at("a").notes.at("tone");
  ASSERT_EQ(10u, notes.size());
  // A minor, degree 1 in octave 4 is A4 (MIDI 69).
  const std::vector<int> pitches = {69, 72, 76, 81, 81, 57, 75, 78};
  for (std::size_t i = 0; i < pitches.size(); ++i) EXPECT_EQ(pitches[i], notes[i].pitches.at(0)) << "note " << i;
  EXPECT_EQ((std::vector<int>{69, 72, 76}), notes[8].pitches);
  EXPECT_EQ(3, notes[8].steps) << "a chord held for two more steps";
  EXPECT_EQ(12, notes[9].step);
  EXPECT_EQ(2, notes[9].steps);

  struct Refusal {
    std::string text;
    std::string problem;
  };
  const std::string head = "tempo 120\nmeter 4 4\nlength 88200\ninstrument t sine\n";
  const Refusal refusals[] = {
      {head + "pattern a 1\nt 1 . .\nplay a\n", "gives t 3 steps, not 16"},
      {head + "pattern a 1\nt - . . . . . . . . . . . . . . .\nplay a\n", "line 6: \"-\" holds no note"},
      {head + "pattern a 1\nt 1 . . . . . . . . . . . . . . 0\nplay a\n", "line 6: not a note: 0"},
      {head + "pattern a 1\nt 1 . . . . . . . . . . . . . . 1x\nplay a\n", "line 6: not a note: 1x"},
      {head + "pattern a 1\nu 1 . . . . . . . . . . . . . . .\nplay a\n", "line 6: no instrument or statement u"},
      {head + "play b\n", "line 5: no pattern b"},
      {head + "tempo 1000\n", "line 5: 1000 is outside 30 to 300"},
      {head + "instrument d white pitch=100\npattern a 1\nd 1 . . . . . . . . . . . . . . .\nplay a\n",
       "line 7: a drum step is x, o or .: 1"},
      {head + "instrument v sine wobble=3\n", "line 5: no instrument key wobble"},
      {head + "instrument v hum\n", "line 5: no wave hum"},
      {head + "key H major\n", "line 5: not a tonic: H"},
      {"tempo 120\nmeter 4 4\nlength 88000\ninstrument t sine\npattern a 1\nt 1 . . . . . . . . . . . . . . .\nplay "
       "a\n",
       "the patterns make 88200 samples, the song states 88000"},
      {"tempo 120\nmeter 4 4\ninstrument t sine\npattern a 1\nt 1 . . . . . . . . . . . . . . .\nplay a\n",
       "either its length (a loop) or its ending"},
  };
  for (const Refusal& refusal : refusals) {
    try {
      Song::parse(refusal.text);
      ADD_FAILURE() << "accepted: " << refusal.text;
    } catch (const SynthError& error) {
      EXPECT_NE(std::string(error.what()).find(refusal.problem), std::string::npos)
          << error.what() << " (expected " << refusal.problem << ")";
    }
  }
}

TEST(Sequencer, AFoldedTailKeepsTheLengthAndClosesTheGapAtTheJoin) {
  // A long note on the last beat rings on past the loop's end, and the room rings with it; the
  // first beat is a rest.
  std::string text = loopSong(120, 0.0, 1, 88200, "tone . . . . . . . . . . . . 1 - - -");
  text.replace(text.find("reverb 0 1"), 10, "reverb 0.5 1.5");
  text.replace(text.find("release=0 send=0"), 16, "release=0.8 send=0.6");
  const Song song = Song::parse(text);
  const Sequencer sequencer(RATE);
  const std::vector<double> unfolded = sequencer.renderUnfolded(song);
  ASSERT_GT(unfolded.size(), 88200u * 2);
  const std::vector<double> folded = Sequencer::foldTail(unfolded, 88200);
  ASSERT_EQ(88200u * 2, folded.size());

  // Cut off without the fold, the loop would jump from the ringing note into silence.
  double end = 0.0;
  for (std::size_t i = 2 * (88200 - 100); i < 2 * 88200; i += 2) end = std::max(end, std::fabs(unfolded[i]));
  EXPECT_GT(end, 0.01);
  EXPECT_EQ(0.0, unfolded[0]);
  // Folded, its start carries on where the end left off: the step at the join is as small as
  // the steps just before it.
  double largestTailStep = 0.0;
  for (std::size_t i = 2 * (88200 - 441); i + 2 < folded.size(); i += 2)
    largestTailStep = std::max(largestTailStep, std::fabs(folded[i + 2] - folded[i]));
  EXPECT_LE(std::fabs(folded[0] - folded[folded.size() - 2]), largestTailStep);
  double start = 0.0;
  for (std::size_t i = 0; i < 2 * 100; i += 2) start = std::max(start, std::fabs(folded[i]));
  EXPECT_GT(start, 0.01) << "the ring-out fills the rest at the start";
  // Nothing is lost: the fold adds every sample once.
  double before = 0.0, after = 0.0;
  for (double value : unfolded) before += value;
  for (double value : folded) after += value;
  EXPECT_NEAR(before, after, 1e-6);
}

TEST(Sequencer, LevelsToTheSongsLoudnessUnderTheCeiling) {
  const Song song = Song::parse(loopSong(120, 0.0, 1, 88200, "tone 1 - - - 5 - - - 8 - - - 5 - - -"));
  for (const double level : {-20.0, -12.0}) {
    std::vector<double> mix = Sequencer(RATE).renderUnfolded(song);
    const std::vector<float> levelled = Sequencer::level(mix, level);
    double sum = 0.0, peak = 0.0;
    for (float value : levelled) {
      sum += double{value} * value;
      peak = std::max(peak, std::fabs(double{value}));
    }
    EXPECT_NEAR(level, 10.0 * std::log10(sum / static_cast<double>(levelled.size())), 0.1);
    EXPECT_LE(peak, SoundRenderer::CEILING);
  }
}

TEST(Sequencer, TheSameSongGivesTheSameSamples) {
  // Noise drums, chords, swing and the room: everything that could wander.
  std::string text = loopSong(128, 0.2, 1, 82688, "tone 1+3+5 - . 2 . 4# - . 5 . . 6 - . 1' .");
  text.replace(text.find("pattern a"), 0,
               "instrument hat white pitch=8000 highpass=6000 attack=0.001 decay=0.05 sustain=0 send=0.3\n");
  text.replace(text.find("\nplay"), 0, "\nhat x o x o x o x o x o x o x o x o");
  text.replace(text.find("reverb 0 1"), 10, "reverb 0.3 1.2");
  const Song song = Song::parse(text);
  const std::vector<float> first = Sequencer(RATE).render(song);
  const std::vector<float> second = Sequencer(RATE).render(Song::parse(text));
  ASSERT_EQ(first.size(), second.size());
  EXPECT_TRUE(first == second);
}

}  // namespace
