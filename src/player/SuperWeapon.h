#pragma once
// The ship's second weapon: every press of the missile button with a missile left spends one and
// launches the super weapon's charge from the ship. The server alone decides a launch; the launch
// itself is a remote call whose body (local_fire) runs on every machine, so that the charge gets
// the same UID everywhere. The ship owns it (PlayerObject::superWeapon), ticks and draws it; it is
// in no child list.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "player/GameObject.h"

class PlayerRecord;

class SuperWeapon : public GameObject {
  XAF_DECLARE_CLASS(SuperWeapon)

 public:
  // --- operations replaced ---
  // The children, then on the server the launch decision of this tick: a ship that is alive, a new
  // press, a missile left.
  void tick(double time, double dt) override;

  // --- appended virtual operation ---
  // Every machine, the body of the fire call: launches the charge at the position.
  virtual void local_fire(const Vector3f& /*position*/) {}

  // --- remote calls on every machine ---
  // The owner: the ship's player record.
  void construct(XafBase* newOwner);
  // Launches at the position (x and y travel as 16-bit floats; the server keeps its own).
  void fire(const Vector3f& position);
  void local_construct(XafBase* newOwner) { setOwner(newOwner); }

  // The owning player's record, or null.
  PlayerRecord* findPlayer() const;
};
