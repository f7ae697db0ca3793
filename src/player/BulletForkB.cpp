/*
 * Raises the fork shot's damage and changes its skin; flight is inherited.
 */
#include "player/BulletForkB.h"

#include "render/NamedResources.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BulletForkB, BulletFork, 0x7d826f8c)

BulletForkB::BulletForkB() {
  setSkin(findSkin(u"bulletFork:1"));
  damage = 450;
}
