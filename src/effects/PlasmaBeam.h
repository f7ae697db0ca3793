#pragma once
// The waving strip of the plasma weapon's chain shot: sixteen vertex pairs whose points turn in
// step, 2π / 15 apart along the beam, so a sine wave travels along it with its largest
// swing in the middle. "plasmaSmooth" while the shot has no target, "plasmaNoise" while it is
// locked on one. A local effect: a child of its shot.

#include "effects/BeamStrip.h"

class Texture;

class PlasmaBeam : public BeamStrip {
 public:
  static constexpr std::int32_t POINT_COUNT = 16;

  // Point i starts at phase 2π × i / 15 and turns at two turns per second; nothing is drawn from
  // the random generator.
  PlasmaBeam();

  // Nothing while hidden or not yet shaped; otherwise the wave moves on and the texture scrolls
  // two repeats per second of the clock.
  void tick(double time, double dt) override;
  // The texture follows locked on every call; a beam of the length it has keeps its layout.
  // bend is not used.
  void setShape(float length, float bend, bool locked) override;

  Texture* smoothTexture;
  Texture* noiseTexture;
};
