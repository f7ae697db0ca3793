/*
 * Gives the laser beam its widest trace and highest damage.
 */
#include "player/BulletLaserC.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BulletLaserC, BulletLaser, 0x3ad27913)

BulletLaserC::BulletLaserC() {
  beamKind = 3;
  beamHalfWidth = 10.0f;
  damage = 400;
}
