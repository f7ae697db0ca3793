#pragma once
// The lightning weapon's chain shot: a jagged bolt to the locked enemy with small flares at both
// ends, and the crackle of the lightning loops.

#include "core/RuntimeClass.h"
#include "player/BulletChain.h"

class BulletLightning : public BulletChain {
  XAF_DECLARE_CLASS(BulletLightning)

 public:
  // Lightning damage, 10 until constructed; a LightningBolt, flares "flareSmall:1", the sounds
  // "lightningMiss" and "lightningHit".
  BulletLightning();
};
