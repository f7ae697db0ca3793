#pragma once
// The boss of planet 5: a large sphere that drops in from above the screen, then glides from one
// random point to the next, 4 s each, and at the end of every glide fires four green beams in a
// cross. On clients it rolls with its direction of travel, up to a turn per second. Hits ring off
// it; it dies in a large explosion, and its beams end with it.
//
// The server decides each glide (its own generator) and sends the volley; every machine makes the
// beams in the volley's body. The boss wave builds it on every machine:
//
//   waveGroup->addMember(createObject<BossSphereship>(nullptr));  // health, the entry path, one circle

#include <cstdint>

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "enemy/Enemy.h"

class BossSphereship : public Enemy {
  XAF_DECLARE_CLASS(BossSphereship)

 public:
  static constexpr std::int32_t HEALTH = 100000;
  static constexpr std::int32_t POINTS = 75000;
  static constexpr float CIRCLE_RADIUS = 80.0f;
  // Progress per second of the entry and of every glide: 4 s each.
  static constexpr float GLIDE_RATE = 0.25f;
  // The glides' targets: x in [-300, 300), y in [-100, 240).
  static constexpr float TARGET_WIDTH = 600.0f;
  static constexpr float TARGET_LEFT = -300.0f;
  static constexpr float TARGET_HEIGHT = 340.0f;
  static constexpr float TARGET_BOTTOM = -100.0f;
  // The spin gained each tick along the heading, and its limit (radians per second).
  static constexpr float SPIN_STEP = 0.05f;
  static constexpr float SPIN_LIMIT = 6.2831855f;
  // The beams of a volley.
  static constexpr std::int32_t BEAMS = 4;
  static constexpr float BEAM_CONE = 6.2831855f / 16.0f;
  static constexpr double BEAM_RATE = 1.0;

  // "sphereship:0", weak to lightning, 75000 points, one atom carried.
  BossSphereship();

  // --- operations replaced ---
  // Placed by its Navigator; the server fires and starts the next glide when the last has ended;
  // clients roll the sphere; then the enemy's tick.
  void tick(double time, double dt) override;
  // A ricochet, at most every half second, for a hit that is not fatal.
  void local_onHit(float x, float y, float z, bool bFatal) override;
  // The enemy's death, then (client side) the explosion and the shake. Only its own beams end.
  void local_onDeath(GameObject* killer) override;
  // Four green beams from the position, towards +x, +y, -x and -y; the kind is not used.
  void local_attack(const Vector3f& position, std::int32_t kind) override;

  // --- remote calls on every machine ---
  void construct();
  // Body: the enemy's, the health, the entry path from 0.75 H down to 0.25 H, the circle.
  void local_construct();

  // --- fields ---
  double lastRicochetTime = 0.0;  // game time
  float spin = 0.0f;              // radians per second; client side

 private:
  // Server side: a straight glide of 4 s from where the Navigator is to the point.
  void glideTo(const Vector3f& point);
};
