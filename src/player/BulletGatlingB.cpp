/*
 * Raises damage and width further, from BulletGatling's values directly.
 */
#include "player/BulletGatlingB.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BulletGatlingB, BulletGatling, 0x9edbca61)

BulletGatlingB::BulletGatlingB() {
  damage = 125;
  widthScale = 1.0f;
}
