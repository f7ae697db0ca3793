#pragma once
// An attack-decay-sustain-release envelope over a note of known length: the level (0 to 1) at a
// time since the note began. The attack rises straight to 1; the decay falls to the sustain
// level and the release to 0 along a cubic curve that reaches each end exactly, fast first as a
// struck or plucked sound fades.

namespace synth {

class Envelope {
 public:
  // Seconds of attack, decay and release, the sustain level (0 to 1). A note with no envelope
  // stays at 1.
  Envelope() = default;
  Envelope(double attack, double decay, double sustain, double release);

  // The level at time seconds into a note held for gate seconds (the release starts at the gate).
  double levelAt(double time, double gate) const;

  double getRelease() const { return release; }

 private:
  // The level of the attack, decay and sustain alone.
  double heldLevelAt(double time) const;

  double attack = 0.0;
  double decay = 0.0;
  double sustain = 1.0;
  double release = 0.0;
};

}  // namespace synth
