#pragma once
// The jagged, wobbling strip of the lightning weapon's chain shot, from the ship's muzzle to the
// locked target (or across the screen): seven vertex pairs on "lightning", each point turning on
// its own small circle, so the bolt's middle wobbles while its ends stay put. A local effect: a
// child of its shot, drawing from localRandom.

#include "effects/BeamStrip.h"

class LightningBolt : public BeamStrip {
 public:
  static constexpr std::int32_t POINT_COUNT = 7;

  // Each point draws a phase, a direction and an angular speed of 1 to 8 turns per second.
  LightningBolt();

  // Nothing while hidden or not yet shaped; otherwise the points turn on, the texture jitters by
  // one random fraction, and the vertices are rewritten.
  void tick(double time, double dt) override;
  // A straight bolt (bend 0) of the length it has keeps its wobble; otherwise the points are laid
  // out again with fresh wobble radii, bowed sideways by bend. locked is not used.
  void setShape(float length, float bend, bool locked) override;
};
