/*
 * Makes a heavier pellet by replacing values BulletDefault's constructor has set; movement and
 * hits are inherited.
 */
#include "player/BulletDefaultB.h"

#include "render/NamedResources.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BulletDefaultB, BulletDefault, 0xec96861f)

BulletDefaultB::BulletDefaultB() {
  setSkin(findSkin(u"bulletDefault:1"));
  damage = 200;
  hitRadius = 10.0f;
}
