#pragma once
// The default weapon's larger pellet: twice the damage, a wider hit radius, its own skin.

#include "core/RuntimeClass.h"
#include "player/BulletDefault.h"

class BulletDefaultB : public BulletDefault {
  XAF_DECLARE_CLASS(BulletDefaultB)

 public:
  // Skin "bulletDefault:1", damage 200, hit radius 10.
  BulletDefaultB();
};
