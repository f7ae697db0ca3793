#pragma once
// The fork weapon's shot: constant speed, hit radius 8, dies on its hit or as it leaves the view.
// It tests for a hit before it looks whether it is still on screen, so it may hit in the tick in
// which it leaves.

#include "core/RuntimeClass.h"
#include "player/Bullet.h"

class BulletFork : public Bullet {
  XAF_DECLARE_CLASS(BulletFork)

 public:
  static constexpr float HIT_RADIUS = 8.0f;

  // Skin "bulletFork:0", damage 300 of the fork type.
  BulletFork();

  // Moves; on the server the hit test, then the visibility.
  void tick(double time, double dt) override;

  // --- remote call on every machine ---
  // Owner, position and heading (the shot base's construct body); for BulletForkB too.
  void construct(XafBase* newOwner, const Vector3f& newPosition, float angle);

  // --- fields ---
  float speed = 512.0f;  // units per second; a constant of the class, never sent
};
