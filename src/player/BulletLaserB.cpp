/*
 * Configures the laser beam with kind 2, wider and stronger than BulletLaserA.
 */
#include "player/BulletLaserB.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BulletLaserB, BulletLaser, 0x3ad27912)

BulletLaserB::BulletLaserB() {
  beamKind = 2;
  beamHalfWidth = 8.0f;
  damage = 300;
}
