#pragma once
// The laser weapon's beam of the second grade: wider and stronger than the one before.

#include "core/RuntimeClass.h"
#include "player/BulletLaser.h"

class BulletLaserA : public BulletLaser {
  XAF_DECLARE_CLASS(BulletLaserA)

 public:
  // Kind 1, half-width 6, damage 200.
  BulletLaserA();
};
