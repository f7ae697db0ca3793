#pragma once
// A feather knocked off a chicken: thrown from its start towards a point, settling within a second,
// while it sinks at 64 units a second, sways ever wider and spins through the frames of "feather",
// slower and slower. It shrinks away over the last 15 % of its life of 1.5 to 3 seconds and then
// marks itself deleted.

#include "core/Vector3f.h"
#include "render/Renderable.h"

class Texture;

class Feather : public Renderable {
 public:
  // From position towards the point distance away along angle (radians). Draws from localRandom,
  // in order: lifetime, sway frequency, sway phase, size, the frames' direction (the parity of a
  // draw) and speed, and the first frame.
  Feather(const Vector3f& position, float angle, float distance);

  // Past the lifetime the feather marks itself deleted; otherwise it moves, sways, shrinks and
  // shows its frame for its age. Skins 0 to n - 2 of "feather" are shown, never the last.
  void tick(double time, double dt) override;

  Vector3f start;
  Vector3f end;
  double lifetime;       // seconds
  double swayFrequency;  // radians per second
  double swayPhase;      // radians
  float size;
  Texture* frames;             // "feather": its skins are the frames
  float frameSpeed;            // frame cycles per second, signed: negative runs the frames backwards
  float framePosition = 0.0f;  // in [0, 1)
};
