#pragma once
// The gatling's ray: the skin "bulletGatling:1", half width, drawn at its full length from the
// start; a hit shows a small white flare on high detail.

#include "core/RuntimeClass.h"
#include "player/BulletRay.h"

class BulletGatling : public BulletRay {
  XAF_DECLARE_CLASS(BulletGatling)

 public:
  // Damage 50 of the pellet type.
  BulletGatling();

  // The base's hit, then on clients with high detail the flare at the position.
  void onHit(CollisionCircle* circle, Vector3f position) override;
};
