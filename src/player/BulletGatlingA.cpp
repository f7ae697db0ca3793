/*
 * Strengthens the gatling ray by overwriting its damage and width.
 */
#include "player/BulletGatlingA.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BulletGatlingA, BulletGatling, 0x9edbca60)

BulletGatlingA::BulletGatlingA() {
  damage = 75;
  widthScale = 0.85f;
}
