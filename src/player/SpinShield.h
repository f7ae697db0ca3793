#pragma once
// An energy arc that circles the ship like the pan shield: its skin bends along the orbit, its
// circle joins the player circles where the arc's middle lies, and it breaks (the server deletes
// it) on the first enemy it touches. Nothing in the game makes one: it exists through the class
// registry and its construct call. The server's copy is hidden.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "player/Addon.h"
#include "player/ShieldOrbit.h"

class BendableQuad;
class CollisionCircle;
class Packet;

class SpinShield : public Addon {
  XAF_DECLARE_CLASS(SpinShield)

 public:
  static constexpr float CIRCLE_RADIUS = 32.0f;
  static constexpr std::int32_t SEGMENTS = 8;

  // Its own bendable strip with the texture and rectangle of "energyPull2:0", flat.
  SpinShield();
  ~SpinShield() override = default;

  // --- operations replaced ---
  // The orbit round the ship; the server resends the angle now and then and tests the enemy
  // circles.
  void tick(double time, double dt) override;
  // GameObject's fields, then the orbit.
  void serializeFields(Packet& packet) override;
  // The circle into the controller's player circles, then the arc bent to the orbit.
  void netPostReplicate() override;
  // Server: the shield breaks. The enemy is not harmed.
  void onCollide(CollisionCircle* own, CollisionCircle* other) override;

  // --- remote call, server and clients ---
  void construct(XafBase* newOwner, float radius, float angularSpeed, float angleOffset);
  // The owner, the orbit, the arc bent to it, and the circle (radius 32) on the arc's middle.
  void local_construct(XafBase* newOwner, float radius, float angularSpeed, float angleOffset);

  // --- fields, in their documented order ---
  ShieldOrbit orbit;

  BendableQuad* arc;  // the skin, owned by the shield

 private:
  // The strip bent over its width along the orbit (flat at radius 0), anchored at its left end.
  void bendToOrbit();
};
