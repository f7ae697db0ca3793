#pragma once
// The plasma weapon's chain shot: a waving beam to the locked enemy with pink flares at both ends,
// and the hum of the plasma loops.

#include "core/RuntimeClass.h"
#include "player/BulletChain.h"

class BulletPlasma : public BulletChain {
  XAF_DECLARE_CLASS(BulletPlasma)

 public:
  // Neutron-type damage, 100 until constructed; a PlasmaBeam, flares "flareSmall:0" in 0xFFFF80FF,
  // the sounds "plasmaMiss" and "plasmaHit".
  BulletPlasma();
};
