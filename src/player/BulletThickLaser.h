#pragma once
// A UFO tentacle's thick laser: a ray without owner (so it tests the ships' circles) showing
// "thickLaser:0", whose hit throws a green flare on the clients whatever the detail setting.

#include "core/RuntimeClass.h"
#include "player/BulletRay.h"

class BulletThickLaser : public BulletRay {
  XAF_DECLARE_CLASS(BulletThickLaser)

 public:
  BulletThickLaser();

  // The base's hit, then on clients the flare at the hit position.
  void onHit(CollisionCircle* circle, Vector3f position) override;
};
