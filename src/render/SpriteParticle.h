#pragma once
// One particle of a sprite burst: a frame-animated sprite that flies from its start to its end
// point on a quadratic ease-out (fast at first, slowing to a stop), runs once through the frames of
// its texture over its life of 1 / rate seconds, and then marks itself deleted. Its age is its
// state time, so it follows the enclosing context's clock.

#include "core/UColor.h"
#include "core/Vector3f.h"
#include "render/Renderable.h"

class Texture;

class SpriteParticle : public Renderable {
 public:
  // Flies distance units along angle (radians) from start, scaled by size and tinted, turned by
  // a random roll (one draw from localRandom). The skin is set by the first tick.
  SpriteParticle(const Vector3f& start, float distance, float angle, float size, UColor colour, Texture* frames,
                 double rate);

  // Age t = rate × timeInState: past 1 the particle marks itself deleted; otherwise it shows frame
  // truncate(t × (frames - 1)), so the last frame only at t = 1, and moves to its eased point.
  void tick(double time, double dt) override;

  Texture* pFrames;  // the animation: its skins are the frames in order; not owned
  Vector3f start;
  Vector3f end;
  double rate;  // life per second
};
