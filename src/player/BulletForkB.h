#pragma once
// The fork weapon's stronger shot.

#include "core/RuntimeClass.h"
#include "player/BulletFork.h"

class BulletForkB : public BulletFork {
  XAF_DECLARE_CLASS(BulletForkB)

 public:
  // Skin "bulletFork:1", damage 450.
  BulletForkB();
};
