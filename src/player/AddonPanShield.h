#pragma once
// A frying pan that circles the ship and blocks enemy shots: its circle joins the player circles,
// so enemy shots spend themselves on it, and it breaks (the server deletes it) on the first enemy
// it touches, which it leaves unharmed. Its frames play forward and back once a second. Nothing in
// the game makes one: it exists through the class registry and its construct call.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "player/Addon.h"
#include "player/ShieldOrbit.h"

class CollisionCircle;
class Packet;
class Texture;

class AddonPanShield : public Addon {
  XAF_DECLARE_CLASS(AddonPanShield)

 public:
  static constexpr float CIRCLE_RADIUS = 22.0f;
  static constexpr float CIRCLE_OFFSET_X = -14.0f;

  // The first frame of "fryingPan", at a random phase of its cycle.
  AddonPanShield();
  ~AddonPanShield() override = default;

  // --- operations replaced ---
  // The orbit round the ship; the server resends the angle now and then and tests the enemy
  // circles; clients step the frames.
  void tick(double time, double dt) override;
  // GameObject's fields, then the orbit.
  void serializeFields(Packet& packet) override;
  // The circle into the controller's player circles.
  void netPostReplicate() override;
  // Server: the shield breaks. The enemy is not harmed.
  void onCollide(CollisionCircle* own, CollisionCircle* other) override;

  // --- remote call, server and clients ---
  void construct(XafBase* newOwner, float radius, float angularSpeed, float angleOffset);
  // The owner, the orbit, and the circle (radius 22, 14 units behind the pan's centre).
  void local_construct(XafBase* newOwner, float radius, float angularSpeed, float angleOffset);

  // The frame shown at a phase of the cycle: up from 0 and back once over [0, 1).
  static std::int32_t frameAt(float phase, std::int32_t frameCount);

  // --- fields, in their documented order ---
  Texture* panFrames = nullptr;  // "fryingPan"
  float animPhase = 0.0f;        // 0 to 1 through the frame cycle
  ShieldOrbit orbit;
};
