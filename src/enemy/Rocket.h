#pragma once
// A rocket that flies its Navigator's path trailing smoke puffs, whose launch is heard once it
// first comes into view, and that hurts a ship only by flying into it. It explodes, with smoke, a
// bang and a shake of the screen, when it is shot down (paying points and dropping a coin) or, as
// a RocketGuided, at the end of its one curve. It explodes once, whichever comes first.
//
// The plain rocket's construct is registered for the wire but sent by nothing: the waves make
// guided rockets (RocketGuided).

#include <cstdint>

#include "core/RuntimeClass.h"
#include "enemy/Enemy.h"

class Rocket : public Enemy {
  XAF_DECLARE_CLASS(Rocket)

 public:
  // The circle's radius.
  static constexpr float CIRCLE_RADIUS = 24.0f;
  // How far behind the rocket's centre the puffs leave.
  static constexpr float TRAIL_OFFSET = 25.0f;
  static constexpr float SHAKE_AMPLITUDE = 0.06f;
  static constexpr float SHAKE_TIME = 0.35f;

  // 2500 points, the sprite "rocket:0", always a coin; no attacks.
  Rocket();

  // --- operations replaced ---
  // Placed by its Navigator; clients turn it, puff smoke behind it every trailInterval and play
  // the launch once it is first in view; then the enemy's tick.
  void tick(double time, double dt) override;
  // The enemy's death, then the explosion.
  void local_onDeath(GameObject* killer) override;

  // --- remote calls on every machine ---
  void construct();
  void explode();
  // Bodies. local_construct: the enemy's construct, health by planet, one circle.
  void local_construct();
  // Client side: smoke, the bang and a shake, once in the rocket's life.
  void local_explode();

  // --- other operations ---
  // 100 + 200 × the planets after the first.
  static std::int32_t healthOn(std::int32_t planet);

  // --- fields, in their documented order ---
  bool bLaunchSoundPending = true;  // "rocketSound" not played yet
  double trailTimer = 0.0;          // seconds since the last puff
  double trailInterval = 0.05;      // seconds between puffs
  // The explosion has run: the curve's end and the death each explode only a rocket that has not.
  bool bExploded = false;
};
