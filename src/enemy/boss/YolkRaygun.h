#pragma once
// One of the four ray guns under the yolk boss's shell. It patrols an interval of the yolk's
// underside, riding a curve that dips lowest under the middle, and keeps a cycle of its own:
//
//   1 move to a random point of the interval → 2 charge (a hum) → 1 s → 3 fire: a wide beam straight
//   down from the muzzle → 4 cool-down → 1.5 s → 1 move ...
//
// The server decides only when a move is over; every other step runs on every machine from the
// state changes. A gun has no health: it is never damaged, never killed and never worth points,
// and its circle stops the shots that reach it. It lives and goes with the yolk, which makes it in
// its construct body:
//
//   yolk->addMember(createObject<YolkRaygun>(nullptr, -360.0f, -200.0f));  // the interval, in the yolk's space
//
// Guns count as spawned enemies (Enemy's default) although they never die, as a UFO boss's arms do.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "enemy/Enemy.h"

class YolkRaygun : public Enemy {
  XAF_DECLARE_CLASS(YolkRaygun)

 public:
  // The cycle's states (0 before the first).
  static constexpr std::int32_t STATE_MOVE = 1;
  static constexpr std::int32_t STATE_CHARGE = 2;
  static constexpr std::int32_t STATE_FIRE = 3;
  static constexpr std::int32_t STATE_COOL = 4;
  static constexpr double CHARGE_TIME = 1.0;
  static constexpr double COOL_TIME = 1.5;
  // The first move starts this many seconds after the construct, plus up to one more.
  static constexpr double FIRST_MOVE_DELAY = 7.0;
  // Patrol moves, units per second.
  static constexpr float MOVE_SPEED = 300.0f;
  // The guns ride this far up in the yolk's space, and this much lower under the middle of the yolk, level again this
  // far out.
  static constexpr float RIDE_HEIGHT = 150.0f;
  static constexpr float CURVE_DEPTH = 110.0f;
  static constexpr float CURVE_HALF_WIDTH = 1000.0f;
  // The circle, along the barrel, and the beam's start below the gun.
  static constexpr float CIRCLE_ALONG = 48.0f;
  static constexpr float CIRCLE_RADIUS = 24.0f;
  static constexpr float MUZZLE_DROP = 120.0f;
  static constexpr float BEAM_CONE = 3.14159265f / 16.0f;
  static constexpr double BEAM_RATE = 0.75;

  // "yolkRaygun:0"; no health, no points, no attack timer.
  YolkRaygun();

  // --- operations replaced ---
  // The enemy's tick (the state machine), then the Navigator and the ride on the curve; the
  // server starts the charge once a move is done.
  void tick(double time, double dt) override;
  // The enemy's fields, the state, the pending state, the time in the state, xMin and xMax.
  void serializeFields(Packet& packet) override;
  // On every machine, entering a state: the move, the hum, the beam, the pause.
  void local_onStateChange() override;
  // A yolk beam from below the gun, straight down; the kind is not used.
  void local_attack(const Vector3f& position, std::int32_t kind) override;

  // --- remote calls on every machine ---
  // Only from inside a body, as the attack below.
  void construct(float newXMin, float newXMax);
  void attack(const Vector3f& position, std::int32_t kind);
  // Body: the enemy's construct, the interval, the barrel turned down, a random start in the
  // interval, the circle, and the first move 7 to 8 s later.
  void local_construct(float newXMin, float newXMax);

  // --- other operations ---
  // How far below its Navigator's output the gun rides at that x.
  static float curveDrop(float x);
  // A random point of the interval, RIDE_HEIGHT up in the yolk's space: one shared draw.
  Vector3f drawPatrolPoint() const;

  // --- fields, in their documented order ---
  float xMin = 0.0f;  // the patrol interval, in the yolk's space
  float xMax = 0.0f;
};
