#pragma once
// The super weapon's missile: it heads for the centre of the screen from where it was launched,
// speeding up (25 units per second, 150 more every second), with an exhaust trail and an animated
// skin, and explodes once the server finds it within EXPLODE_RADIUS of the centre. The explosion
// hits every enemy and wipes out the enemies' shots (superExplosion).
//
// The server also explodes a missile whose move of this tick passed through that zone: after a
// long frame (the first after a pause is up to 0.5 s) the missile could otherwise jump across the
// zone and fly on for ever, its missile spent for nothing.

#include <memory>

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "player/GameObject.h"

class MissileExhaust;
class Texture;

class SuperMissile : public GameObject {
  XAF_DECLARE_CLASS(SuperMissile)

 public:
  static constexpr float EXPLODE_RADIUS = 64.0f;
  // The tail point of the exhaust, in the missile's own frame.
  static constexpr float EXHAUST_OFFSET = -13.0f;

  // The skin's first frame; the exhaust with a spread of 16 and still particles.
  SuperMissile();
  // The exhaust goes with the missile.
  ~SuperMissile() override;

  // --- operations replaced ---
  // Every machine: speeds up and moves; on the server the explosion near the centre; on clients
  // the frame cycle and the exhaust.
  void tick(double time, double dt) override;
  // Clients: the exhaust behind the missile.
  void render() override;
  // GameObject's fields, then flightSpeed as a 16-bit float.
  void serializeFields(Packet& packet) override;

  // --- remote calls on every machine ---
  void construct(XafBase* newOwner, const Vector3f& newPosition);
  // Body: the owner, the position, the heading to the centre, the exhaust in place, and one more
  // missile used in the wave's statistics.
  void local_construct(XafBase* newOwner, const Vector3f& newPosition);
  // The explosion at the missile's position (sent by the server's tick only).
  void local_explode();

  // The segment from a to b passes strictly within radius of the origin.
  static bool segmentPassesNearOrigin(const Vector3f& a, const Vector3f& b, float radius);

  // --- fields, in their documented order ---
  float thrust = 150.0f;  // units per second, per second
  std::unique_ptr<MissileExhaust> exhaust;
  Texture* frames = nullptr;  // "superMissile"
  float animPhase = 0.0f;     // 0 to 1 through the frame cycle
  float flightSpeed = 25.0f;  // units per second
};
