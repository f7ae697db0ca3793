/*
 * Sets look, width and damage for a stronger laser beam.
 */
#include "player/BulletLaserA.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BulletLaserA, BulletLaser, 0x3ad27911)

BulletLaserA::BulletLaserA() {
  beamKind = 1;
  beamHalfWidth = 6.0f;
  damage = 200;
}
