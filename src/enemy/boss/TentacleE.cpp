/*
 * Fires a bolt from the muzzle point, with a flare there and a sound at the gun.
 */
#include "enemy/boss/TentacleE.h"

#include "core/ClientSideScope.h"
#include "net/NewObject.h"
#include "player/BulletPurpleBolt.h"
#include "player/GameControllerInterface.h"
#include "render/Flare.h"
#include "render/NamedResources.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(TentacleE, UfoTentacle, 0x97fe0015)

TentacleE::TentacleE() { setSkin(findSkin(u"lasergun:4")); }

void TentacleE::local_fire(const Vector3f& from, float angle) {
  const Vector3f at = muzzle(from, angle, MUZZLE);
  // The bolt must stay outside the scope below, which limits only the flare to the client side.
  createObject<BulletPurpleBolt>(GC->enemyShotLayer, at, angle, BOLT_SPEED);
  if (ClientSideScope side; side.runs())
    GC->effectLayer->addChild(new Flare(at.x, at.y, at.z, UColor(FLARE_COLOUR), 1.0f, 0, 2.0));
  playPositionalSound(findSound(u"zap3"), from, 0.0f, 0.1f);
}
