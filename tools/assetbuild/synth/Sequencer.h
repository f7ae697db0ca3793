#pragma once
// Renders a song (see Song.h) to interleaved stereo at a fixed rate: every note of every pattern
// in the song's order played by its instrument, panned, the reverb sends through the room, the
// whole through a low cut. A loop's ring-out past its end (releases, the room) is folded back
// onto its start, so the loop is exactly the song's length and plays on without a seam; the mix
// is then levelled to the song's loudness with its peaks rounded off under the ceiling. The same
// song always gives the same samples.

#include <cstdint>
#include <vector>

#include "Song.h"

namespace synth {

class Sequencer {
 public:
  explicit Sequencer(double rate) : rate(rate) {}

  // The finished song: song.frames(rate) stereo frames, folded and levelled.
  std::vector<float> render(const Song& song) const;
  // The mix before folding and levelling: the song's frames and then its ring-out.
  std::vector<double> renderUnfolded(const Song& song) const;
  // Adds the frames past loopFrames onto the loop's start (wrapping round as often as needed)
  // and keeps loopFrames stereo frames.
  static std::vector<double> foldTail(const std::vector<double>& stereo, std::int64_t loopFrames);
  // Scales the stereo mix to an RMS of levelDb, rounding off the peaks that would pass the
  // synthesiser's ceiling.
  static std::vector<float> level(const std::vector<double>& stereo, double levelDb);

  // The seconds a song rings on after its last step.
  static double ringOut(const Song& song);

 private:
  // Adds one note of the instrument, starting at frame first and held for gate frames.
  void playNote(const Instrument& instrument, const Note& note, std::int64_t first, std::int64_t gate,
                std::uint64_t seed, std::vector<double>& dry, std::vector<double>& send) const;

  double rate;
};

}  // namespace synth
