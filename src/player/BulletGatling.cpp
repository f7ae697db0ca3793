/*
 * Sets up a ray shot for the gatling and adds a flare where it hits.
 */
#include "player/BulletGatling.h"

#include "player/GameControllerInterface.h"
#include "render/Flare.h"
#include "render/NamedResources.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BulletGatling, BulletRay, 0x14543c6e)

BulletGatling::BulletGatling() {
  setSourceSkin(findQuad(u"bulletGatling:1"));
  damage = 50;
  damageType = DAMAGE_PELLET;
  // Overrides the ray base's setting, and the grades derived from this class inherit it along with
  // the skin and damage type.
  bGrowFromStart = false;
  widthScale = 0.5f;
}

void BulletGatling::onHit(CollisionCircle* circle, Vector3f position) {
  Bullet::onHit(circle, position);
  showHitEffect([&] {
    GC->effectLayer->addChild(new Flare(position.x, position.y, position.z, UColor(0xFFFFFFFF), 1.0f, 0, 6.0));
  });
}
