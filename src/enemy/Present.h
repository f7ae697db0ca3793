#pragma once
// A gift box with a ribbon bow that drifts in a straight line and spins, and never attacks. Shot
// down, it releases its coins (more for bigger boxes: one at scale 0.25 or less, five from scale
// 1) and now and then an atom or a gift. Like the asteroid it moves by its own velocity with its
// Navigator idle, and the server removes it once it is out of sight and moving away.
//
// The present waves make it in a body that runs on every machine:
//
//   createObject<Present>(nullptr, Vector3f(100.0f, 290.0f, 0.0f), 80.0f, -QUARTER_TURN, 0.5f);   // falling
//
// Post-replicate lists its circle and sets its coins by scale.
//
// The box and the bow each take a random bright colour of their own on every machine.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "enemy/Enemy.h"
#include "render/Renderable.h"

class Packet;

class Present : public Enemy {
  XAF_DECLARE_CLASS(Present)

 public:
  static constexpr std::int32_t HEALTH = 100;
  // The collision radius at scale 1, and its centre above the box's.
  static constexpr float CIRCLE_RADIUS = 48.0f;
  static constexpr float CIRCLE_RISE = 10.0f;
  // A box at this scale or less holds one coin; one at FULL_SCALE or more holds MAX_COINS.
  static constexpr float EMPTY_SCALE = 0.25f;
  static constexpr float FULL_SCALE = 1.0f;
  static constexpr std::int32_t MAX_COINS = 5;

  // 1000 points, the box "present:0" and the bow "present:1" in random colours, a random tilt and
  // spin (local), a chance of an atom or a gift.
  Present();

  // --- operations replaced ---
  // Every machine moves the box by its velocity; the server removes it once it is out of sight
  // and moving away; clients spin it and carry the bow along; then the enemy's tick.
  void tick(double time, double dt) override;
  // The enemy's drawing, then the bow over it.
  void render() override;
  // The enemy's fields, then the velocity's x and y (16-bit floats).
  void serializeFields(Packet& packet) override;
  // The circle listed, and the coins the box's scale holds.
  void netPostReplicate() override;
  // The enemy's death, then (client side) smoke in the box's colour and sleigh bells.
  void local_onDeath(GameObject* killer) override;

  // --- remote calls on every machine ---
  void construct(const Vector3f& newPosition, float speed, float angle, float newScale);
  // Body: 100 health, one circle of 48 × scale 10 above the centre, heading, velocity, position
  // and scale.
  void local_construct(const Vector3f& newPosition, float speed, float angle, float newScale);

  // --- other operations ---
  // The coins a box of the scale holds: trunc(1 + 4 t), t = (scale - 0.25) / 0.75 within [0, 1].
  static std::int32_t coinsAt(float boxScale);

  // --- fields, in their documented order ---
  float spin;         // radians per second, each machine's own
  Vector3f velocity;  // units per second; z is always 0
  Renderable bow;     // drawn over the box
};
