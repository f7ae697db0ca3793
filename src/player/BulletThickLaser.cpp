/*
 * Gives the ray its source skin and adds a flare to its hit; flight and hit test are BulletRay's.
 */
#include "player/BulletThickLaser.h"

#include "core/ClientSideScope.h"
#include "player/GameControllerInterface.h"
#include "render/Flare.h"
#include "render/NamedResources.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BulletThickLaser, BulletRay, 0x4f88f772)

BulletThickLaser::BulletThickLaser() { setSourceSkin(findQuad(u"thickLaser:0")); }

// The parameter hides the member position, so the flare appears at the hit point, not the ray's
// head.
void BulletThickLaser::onHit(CollisionCircle* circle, Vector3f position) {
  Bullet::onHit(circle, position);
  // Unlike the players' hit effects, on every detail setting.
  if (ClientSideScope side; side.runs())
    GC->effectLayer->addChild(new Flare(position.x, position.y, position.z, UColor(0xFF00FF00), 3.0f, 0, 0.75));
}
