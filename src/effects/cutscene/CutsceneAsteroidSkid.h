#pragma once
// The planet scene of stack type 12: the hero, half asleep at the controls, drifts towards a
// spinning asteroid, skids, swerves round it (his heading thrown a quarter turn either way), and
// is woken by the narrator; a second skid, an octave lower, and he is off, up and out of the
// screen. It lasts 25.5 s, the star map's music fading and the screen covered for the last two.

#include "effects/cutscene/CutsceneRoad.h"

class CutsceneAsteroidSkid : public CutsceneRoad {
 public:
  // The asteroid stands this far left of the centre, in halves of the screen's width, at this scale,
  // turning at this rate.
  static constexpr float ASTEROID_X = -0.1f;
  static constexpr float ASTEROID_SCALE = 1.5f;
  static constexpr float ASTEROID_SPIN = 0.25f;  // radians per second

  // The path round the asteroid ("asteroid:40").
  CutsceneAsteroidSkid();
  ~CutsceneAsteroidSkid() override;

  // --- the script's own actions ---
  // Every frame, after the path: the swerve added to the ship's heading.
  void swerve(double total, double dt);
  // The swerve moves to v, the move done in 1 / rate seconds.
  template <float v, float rate>
  static CutsceneScript::Cue swerveTo(double time) {
    return CutsceneScript::call(time, u"swerveTo", [](ContextCutscene& s) {
      static_cast<CutsceneAsteroidSkid&>(s).headingOffset.setTarget(v, rate);
    });
  }

  // Radians added to the heading of the path, eased in and out.
  InterpolatedValue headingOffset{6, 1.0f, true, false};
};
