#pragma once
// Interface for a later folder: effects/Exhaust implements it.
// What the super missile sees of its exhaust trail, which the effects folder builds and the
// effects seam makes. The missile sets the width once and calls resetParticles when it is set up,
// then sets the position, direction and speed every frame.

#include "core/Vector3f.h"
#include "core/XafBase.h"

class MissileExhaust : public XafBase {
 public:
  // Spawns every particle again at a random point of its life, so the trail starts full.
  virtual void resetParticles() = 0;

  Vector3f position;       // the tail point
  float direction = 0.0f;  // of the trail, radians
  float width = 8.0f;      // spawn spread across the direction
  float speed = 100.0f;    // particle speed, units per second
};
