#pragma once
// The neutron gun's shot: constant speed, a small hit radius, dies on its hit or as it leaves the
// view; like the fork shot it may still hit in the tick in which it leaves. A hit shows one green
// particle on high detail.

#include "core/RuntimeClass.h"
#include "player/Bullet.h"

class BulletNeutron : public Bullet {
  XAF_DECLARE_CLASS(BulletNeutron)

 public:
  // The particle a hit shows.
  static constexpr std::uint32_t PARTICLE_COLOUR = 0xFF80FF00;

  // Skin "bulletNeutron:0", damage 175 of the neutron type, speed 512, hit radius 3.
  BulletNeutron();

  // --- operations replaced ---
  // Moves; on the server the hit test, then the visibility.
  void tick(double time, double dt) override;
  // The base's hit, then on clients with high detail one particle at the position, flying off in
  // a random direction.
  void onHit(CollisionCircle* circle, Vector3f position) override;

  // --- remote call on every machine ---
  // Owner, position and heading (the shot base's construct body); for the variants too.
  void construct(XafBase* newOwner, const Vector3f& newPosition, float angle);

  // --- fields, in their documented order (constants of the class, never sent) ---
  float hitRadius = 3.0f;
  float speed = 512.0f;  // units per second
};
