/*
 * Computes a note's level directly from the time, with no state between calls: heldLevelAt covers
 * attack, decay and sustain, and levelAt scales its value at the gate by the release curve.
 */
#include "Envelope.h"

#include <algorithm>

namespace synth {

namespace {

// 1 at x = 0, 0 at x = 1, falling steeply at first.
double fall(double x) {
  const double rest = 1.0 - std::clamp(x, 0.0, 1.0);
  return rest * rest * rest;
}

}  // namespace

Envelope::Envelope(double attack, double decay, double sustain, double release)
    : attack(std::max(0.0, attack)),
      decay(std::max(0.0, decay)),
      sustain(std::clamp(sustain, 0.0, 1.0)),
      release(std::max(0.0, release)) {}

double Envelope::heldLevelAt(double time) const {
  if (time < 0.0) return 0.0;
  if (time < attack) return time / attack;
  time -= attack;
  if (time < decay) return sustain + (1.0 - sustain) * fall(time / decay);
  return sustain;
}

double Envelope::levelAt(double time, double gate) const {
  if (time < 0.0) return 0.0;
  if (time < gate) return heldLevelAt(time);
  // A gate that ends mid-attack releases from the level reached: attack 0.1 with gate 0.05 starts
  // falling from 0.5.
  const double atGate = heldLevelAt(gate);
  if (release <= 0.0) return 0.0;
  return atGate * fall((time - gate) / release);
}

}  // namespace synth
