#pragma once
// The laser weapon's beam of the strongest grade: wider and stronger than the one before.

#include "core/RuntimeClass.h"
#include "player/BulletLaser.h"

class BulletLaserC : public BulletLaser {
  XAF_DECLARE_CLASS(BulletLaserC)

 public:
  // Kind 3, half-width 10, damage 400.
  BulletLaserC();
};
