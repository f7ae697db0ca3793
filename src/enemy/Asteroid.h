#pragma once
// A tumbling space rock in three sizes, grey or glowing lava, that flies in a straight line at a
// constant velocity and never attacks. Its Navigator stays idle: every machine moves the rock by
// its own velocity, and the server removes it once it is out of sight and still moving away from
// the screen. Shot down, it pays points by size and planet and drops what it carries (coins by
// size, now and then an atom or a gift, likelier as the game goes on); it never splits.
//
// The asteroid waves make it in a body that runs on every machine:
//
//   createObject<Asteroid>(nullptr, 0, Vector3f(-450.0f, 290.0f, 0.0f), 150.0f, -0.7f, 2);   // grey, large
//
// Post-replicate lists its circle and sets its frames, points and carried table.
//
// Comets and presents leave the screen by the same rule (isLeavingScreen).

#include <array>
#include <cstdint>

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "enemy/Enemy.h"

class GameObject;
class Packet;
class Texture;

class Asteroid : public Enemy {
  XAF_DECLARE_CLASS(Asteroid)

 public:
  static constexpr std::int32_t SIZE_COUNT = 3;  // 0 small, 1 medium, 2 large
  // The collision radius at scale 1; the sizes scale it.
  static constexpr float CIRCLE_RADIUS = 24.0f;
  static constexpr std::array<float, SIZE_COUNT> SCALES = {0.6f, 1.0f, 1.5f};
  static constexpr std::array<std::int32_t, SIZE_COUNT> BASE_HEALTH = {100, 200, 300};
  static constexpr std::array<std::int32_t, SIZE_COUNT> BASE_POINTS = {100, 200, 400};
  // Points added per planet after the first.
  static constexpr std::int32_t POINTS_PER_PLANET = 50;
  // The chance of coins, whose count is the size.
  static constexpr float COIN_CHANCE = 0.1f;

  // A random tumbling phase (local).
  Asteroid();

  // --- operations replaced ---
  // Every machine moves the rock by its velocity and tumbles it; the server removes it once it is
  // out of sight and moving away; then the enemy's tick.
  void tick(double time, double dt) override;
  // The enemy's fields, the velocity's x and y and the tumbling rate (16-bit floats), lava and
  // size. A peer's size outside 0 to 2 is malformed.
  void serializeFields(Packet& packet) override;
  // The circle listed, the frames by lava, the points and the carried table by planet and progress.
  void netPostReplicate() override;
  // The enemy's death, then (client side) smoke or fire by kind and a rock's crack, higher for
  // smaller rocks.
  void local_onDeath(GameObject* killer) override;

  // --- remote calls on every machine ---
  void construct(std::int32_t newLava, const Vector3f& newPosition, float speed, float angle, std::int32_t newSize);
  // Body: health by size and planet, one circle of 24 × scale, heading, velocity, position, a
  // random tilt (local), scale and tumbling rate by speed. A size outside 0 to 2 is the program's
  // own fault.
  void local_construct(std::int32_t newLava, const Vector3f& newPosition, float speed, float angle,
                       std::int32_t newSize);

  // --- other operations ---
  static bool isValidSize(std::int32_t value) { return value >= 0 && value < SIZE_COUNT; }
  // base + P × (base / 4) with P the planets after the first.
  static std::int32_t healthOf(std::int32_t size, std::int32_t planet);
  static std::int32_t pointsOf(std::int32_t size, std::int32_t planet);
  // The chance of an atom, and of a gift, at the game's progress (0 to 1): 1/60 to 1/30.
  static float powerupChanceAt(float progress);
  // Beyond an edge of the screen grown by margin, with the velocity on that axis zero or pointing
  // away from the screen: a resting rock beside the screen counts as leaving it.
  static bool isLeavingScreen(const Vector3f& where, const Vector3f& velocity, float margin);
  // A velocity in the fields of what flies straight: x and y as 16-bit floats; z is always 0.
  static void serializeVelocity(Packet& packet, Vector3f& velocity);
  // Server: unless hidden, the object's visibility again; out of sight and leaving the screen, it
  // is marked for removal.
  static void server_removeWhenGone(GameObject& object, const Vector3f& velocity, float margin);

  // --- fields, in their documented order ---
  std::int32_t lava = 0;  // 0 grey ("asteroid" frames), else lava ("asteroidLava")
  std::int32_t size = 0;
  Vector3f velocity;          // units per second; z is always 0
  float phase;                // [0, 1): where the tumble is, each machine's own
  float rate = 0.0f;          // tumbles per second
  Texture* frames = nullptr;  // chosen by netPostReplicate
};
