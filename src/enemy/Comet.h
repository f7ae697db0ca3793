#pragma once
// A spinning rock with a flickering tail that flies in a straight line at a constant velocity and
// never attacks. Like the asteroid it leaves its Navigator idle and moves by its own velocity; the
// server removes it once it is out of sight, moving away and beyond a margin of twice its sprite's
// width, so the long tail has left the screen too. It has 300 health on every planet.
//
// The comet waves make it in a body that runs on every machine:
//
//   createObject<Comet>(nullptr, Vector3f(0.0f, -300.0f, 0.0f), 120.0f, QUARTER_TURN, 0.8f);  // rising

#include <cstdint>

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "enemy/Enemy.h"

class Packet;

class Comet : public Enemy {
  XAF_DECLARE_CLASS(Comet)

 public:
  static constexpr std::int32_t HEALTH = 300;
  // The collision radius at scale 1.
  static constexpr float CIRCLE_RADIUS = 100.0f;
  // The removal margin in widths of the comet's sprite, times its scale.
  static constexpr float MARGIN_WIDTHS = 2.0f;

  // 1000 points, the sprite "comet:0", an atom now and then and always a coin; a random spin and
  // tail flicker (local); on clients the tail "cometTail:0" as its child.
  Comet();

  // --- operations replaced ---
  // Every machine moves the comet by its velocity; the server removes it once it is out of sight
  // beyond the margin and moving away; clients spin it and place the flickering tail behind it;
  // then the enemy's tick.
  void tick(double time, double dt) override;
  // The enemy's fields, then the velocity's x and y (16-bit floats).
  void serializeFields(Packet& packet) override;
  // The enemy's death, then (client side) a flare of sparks, fewer at detail 0, and a crack.
  void local_onDeath(GameObject* killer) override;

  // --- remote calls on every machine ---
  void construct(const Vector3f& newPosition, float speed, float angle, float newScale);
  // Body: 300 health, one circle of 100 × scale, heading, velocity, position, a slant of π/8 and
  // the scale.
  void local_construct(const Vector3f& newPosition, float speed, float angle, float newScale);

  // --- other operations ---
  // The removal margin: twice the sprite's width, times the comet's scale.
  float removalMargin() const;

  // --- fields, in their documented order ---
  float spin;                  // radians per second, each machine's own
  float tailPhase;             // [0, 2π), each machine's own
  Renderable* tail = nullptr;  // clients only; a child of the comet
  Vector3f velocity;           // units per second; z is always 0
};
