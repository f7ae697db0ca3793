#pragma once
// The enemies' purple bolt (the mother hen's, a UFO tentacle's): it flies straight at its speed,
// hits the first ship circle whose path since its last update came within 10 units of it (so a
// fast ship that crossed the bolt between two updates is still hit), and goes on its hit or as it
// leaves the view. It has no owner and never counts in the wave's statistics.

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "player/Bullet.h"

class BulletPurpleBolt : public Bullet {
  XAF_DECLARE_CLASS(BulletPurpleBolt)

 public:
  // How close a ship circle's path must come to the bolt.
  static constexpr float HIT_RADIUS = 10.0f;

  // Skin "bulletPurpleBolt:0".
  BulletPurpleBolt();

  // --- operations replaced ---
  // Moves; on the server the swept hit test against the ships, then removal out of view.
  void tick(double time, double dt) override;
  // GameObject's fields, then the speed as a 16-bit float.
  void serializeFields(Packet& packet) override;

  // --- remote call on every machine ---
  // Sends this class's construct call (x, y, angle, speed travel as 16-bit floats).
  virtual void construct(const Vector3f& newPosition, float angle, float newSpeed);
  // Body: the position, the heading (direction and drawn rotation alike), the speed; no owner.
  void local_construct(const Vector3f& newPosition, float angle, float newSpeed);

  // --- fields ---
  float speed = 0.0f;  // units per second
};
