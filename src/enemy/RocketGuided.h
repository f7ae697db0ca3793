#pragma once
// The rocket of the waves. On its first server tick it aims, once, at the ship of a randomly
// chosen player (the screen's centre when there is none): it leaves along its heading on a Bezier
// curve that bends onto that point and runs 100 units past it along the line of approach, at its
// homing speed. A ship that moves away afterwards is not followed. When the curve is done the
// rocket explodes and is removed.
//
// A wave builder makes it on the server and places it:
//
//   auto* rocket = createObject<RocketGuided>(nullptr, 300.0f);  // health by planet, one circle; the homing speed
//   rocket->getNavigator()->setPlacement(Vector3f(-450.0f, 100.0f, 0.0f), 0.0f, 0.0f);
//   GC->enemyLayer->rpcAddChild(rocket);
//
// The clients learn the target only through the curve, which reaches them as it is made.

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "enemy/Rocket.h"

class Packet;

class RocketGuided : public Rocket {
  XAF_DECLARE_CLASS(RocketGuided)

 public:
  // The curve overshoots the target by this much, and both its tangents are this long.
  static constexpr float OVERSHOOT = 100.0f;
  static constexpr float TANGENT = 200.0f;

  RocketGuided() = default;

  // --- operations replaced ---
  // The rocket's tick; then the server aims on the first tick, and explodes and removes the
  // rocket once its curve is done.
  void tick(double time, double dt) override;
  // The enemy's fields, then the homing speed (16-bit float).
  void serializeFields(Packet& packet) override;

  // --- remote calls on every machine ---
  void construct(float newHomingSpeed);
  // Body: the rocket's construct, then the homing speed.
  void local_construct(float newHomingSpeed);

  // --- other operations ---
  // Server: the curve from the Navigator's output towards the target, queued on the Navigator.
  void server_aimAt(const Vector3f& target);
  // Server: the ship of a random player, or the origin when there is no player or no ship.
  static Vector3f server_findTarget();

  // --- fields, in their documented order ---
  bool bAimPending = true;
  float homingSpeed = 0.0f;  // units per second along the curve
};
