#pragma once
// A chicken on a scooter that rides its Navigator's path upright, showing the frame of its heading,
// and leaves exhaust puffs behind it: in front of the other objects while it heads up the screen,
// behind them while it heads down. It never attacks and carries nothing. No wave makes scooters;
// the class and its construct are registered, so one can be made by name:
//
//   auto* scooter = createObject<Scooter>(nullptr);  // 100 health, one circle of radius 16
//   scooter->getNavigator()->setPlacement(Vector3f(-300.0f, 0.0f, 0.0f), 0.0f, 0.0f);

#include <cstdint>

#include "core/RuntimeClass.h"
#include "enemy/Enemy.h"

class Texture;

class Scooter : public Enemy {
  XAF_DECLARE_CLASS(Scooter)

 public:
  static constexpr std::int32_t HEALTH = 100;
  static constexpr float CIRCLE_RADIUS = 16.0f;
  static constexpr float CIRCLE_DROP = -8.0f;  // the circle's centre below the scooter's

  // 1000 points; the frames of "scooter".
  Scooter();

  // --- operations replaced ---
  // Placed by its Navigator without turning; clients show the heading's frame and puff exhaust
  // every exhaustInterval; then the enemy's tick.
  void tick(double time, double dt) override;

  // --- remote calls on every machine ---
  void construct();
  // Body: the enemy's construct, 100 health, one circle.
  void local_construct();

  // --- other operations ---
  // The frame of n that shows a heading in [0, 2π): the circle split into n + 1 sectors from
  // angle 0, the last of which shows frame 0 again.
  static std::int32_t frameOf(float heading, std::int32_t n);

  // --- fields, in their documented order ---
  Texture* frames;                // one frame per heading sector
  double exhaustTimer = 0.0;      // seconds since the last puff
  double exhaustInterval = 0.05;  // seconds between puffs
};
