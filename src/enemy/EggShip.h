#pragma once
// A regular enemy craft that flies along its Navigator's path and shoots bursts of eggs backwards
// out of its tail: four eggs a quarter of a second apart, every three seconds. Hits ring off its
// hull (at most one ricochet every half second); it dies in a red explosion.
//
// The wave builders make it on every machine as they make any enemy:
//
//   createObject<EggShip>(nullptr);      // health by planet, one circle of radius 40

#include <cstdint>

#include "core/RuntimeClass.h"
#include "enemy/Enemy.h"

class EggShip : public Enemy {
  XAF_DECLARE_CLASS(EggShip)

 public:
  // Ricochets of one ship stay this many seconds of game time apart.
  static constexpr double RICOCHET_SPACING = 0.5;
  // Where the eggs leave, in the ship's own space: its tail.
  static constexpr float TAIL_X = -30.0f;
  static constexpr float EGG_SPEED = 200.0f;

  // Bursts of 4 eggs 0.25 s apart every 3 s, 7000 points, a one-in-ten chance of four coins of
  // random types, the sprite "eggShip:0".
  EggShip();

  // --- operations replaced ---
  // Placed and turned by its Navigator, then the enemy's tick.
  void tick(double time, double dt) override;
  // A ricochet (client side) for a hit that is not fatal, at most every RICOCHET_SPACING.
  void local_onHit(float x, float y, float z, bool bFatal) override;
  // The enemy's death, then (client side) an explosion and its sound.
  void local_onDeath(GameObject* killer) override;
  // The server fires one egg backwards out of the tail; every machine hears the pop.
  void local_attack(const Vector3f& position, std::int32_t kind) override;

  // --- remote calls on every machine ---
  void construct();
  // Body: the enemy's construct, the health by planet and the circle.
  void local_construct();

  // --- other operations ---
  // (planet above the first, at least 0, + 5) × 200: 1000 on planets 0 and 1.
  static std::int32_t healthOn(std::int32_t planet);
  // Client side, for a hit that is not fatal: one of the three ricochets at the point, unless one
  // played within RICOCHET_SPACING of game time. Hulls of other kinds ring the same way.
  static void ricochet(GameObject& hull, double& lastRicochet, const Vector3f& where, bool bFatal);

  // --- fields ---
  double lastRicochetTime = 0.0;  // game time of the last ricochet
};
