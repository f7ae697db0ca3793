#pragma once
// The super weapon every ship carries. Its charge is a super missile, or, in a solo game whose
// profile has the mine-bomb unlockable switched on, a super mine dropped where the ship is.

#include "core/RuntimeClass.h"
#include "player/SuperWeapon.h"

class SuperWeaponDefault : public SuperWeapon {
  XAF_DECLARE_CLASS(SuperWeaponDefault)

 public:
  // Every machine: chooses the charge, registers, builds and adds it to the controller's shot layer
  // (the same UID everywhere, since every machine runs this at the same point of the call stream);
  // a missile's launch sound on clients.
  void local_fire(const Vector3f& position) override;

  // The charge is a mine on this machine: a solo game and the unlockable's option on.
  static bool launchesMines();
};
