#pragma once
// A small stereo room: four damped comb filters and two all-passes a side (the sides' delays a
// little apart, so the room spreads a mono send across the stereo field). Linear and
// time-invariant, so a loop's ring-out can be folded back onto its start.

#include <vector>

namespace synth {

class Reverb {
 public:
  // decay: seconds for the ring-out to fall by 60 dB.
  Reverb(double rate, double decay);

  // The room's answer to the mono send: interleaved stereo, as many frames as the send has.
  std::vector<double> process(const std::vector<double>& send) const;

 private:
  double rate;
  double decay;
};

}  // namespace synth
