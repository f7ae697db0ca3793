#pragma once
// The laser weapon's beam of the third grade: wider and stronger than the one before.

#include "core/RuntimeClass.h"
#include "player/BulletLaser.h"

class BulletLaserB : public BulletLaser {
  XAF_DECLARE_CLASS(BulletLaserB)

 public:
  // Kind 2, half-width 8, damage 300.
  BulletLaserB();
};
