#pragma once
// The default weapon's pellet: it starts slow and speeds up (128 units per second, growing by 384
// per second), hits the first enemy circle it overlaps while it is on screen, and dies on its hit
// or as it leaves the view, with a flare and three sparks on high detail.

#include "core/RuntimeClass.h"
#include "player/Bullet.h"

class BulletDefault : public Bullet {
  XAF_DECLARE_CLASS(BulletDefault)

 public:
  // Skin "bulletDefault:0", damage 100 of the pellet type, hit radius 6.
  BulletDefault();

  // --- operations replaced ---
  // Speeds up, then moves; on the server a shot off screen goes before any hit test.
  void tick(double time, double dt) override;
  // GameObject's fields, then the speed as a raw 32-bit float, since it changes every frame.
  void serializeFields(Packet& packet) override;
  // The base's hit, then on clients with high detail a flare burst at the position.
  void onHit(CollisionCircle* circle, Vector3f position) override;

  // --- remote call on every machine ---
  // Owner, position and heading (the shot base's construct body); for BulletDefaultB too.
  void construct(XafBase* newOwner, const Vector3f& newPosition, float angle);

  // --- fields, in their documented order ---
  float hitRadius = 6.0f;
  float acceleration = 384.0f;  // units per second, per second
  float speed = 128.0f;         // units per second
};
