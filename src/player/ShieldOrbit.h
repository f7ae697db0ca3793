#pragma once
// The orbit of a shield around its ship, shared by the pan shield and the spin shield: the
// replicated numbers and the step that moves the shield round. Every machine advances the angle by
// itself; the server resends it now and then so the clients do not drift.

#include <cstdint>

class GameObject;
class Packet;
class XafBase;

struct ShieldOrbit {
  // The server resends the angle on every network tick whose count is a multiple of this.
  static constexpr std::int32_t SYNC_TICKS = 100;

  // The angle moved on by the speed over dt, wrapped into [0, 2π) whichever way it turns.
  void advance(double dt);
  // The shield at the angle (plus angleOffset) round the owner's ship, turned by the angle plus
  // turn; nothing moves while the owner has no ship.
  void place(GameObject& shield, float turn) const;
  // angularSpeed, orbitAngle, angleOffset, radius as 16-bit floats.
  void serialize(Packet& packet);
  // What a shield does on touching an enemy: the server deletes it, the enemy is left unharmed.
  static void breakOnServer(GameObject& shield);
  // The server's network tick on which the angle goes to the clients.
  static bool isSyncTick();

  float radius = 0.0f;        // from the ship's centre
  float angularSpeed = 0.0f;  // radians per second
  float angleOffset = 0.0f;   // added to the orbit angle
  float orbitAngle = 0.0f;    // radians, in [0, 2π)
};
