/*
 * Fires a beam from the muzzle point and lights a flare at that same point on the client side.
 */
#include "enemy/boss/TentacleB.h"

#include "core/ClientSideScope.h"
#include "net/NewObject.h"
#include "player/BulletBeamRed.h"
#include "player/GameControllerInterface.h"
#include "render/Flare.h"
#include "render/NamedResources.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(TentacleB, UfoTentacle, 0x97fe0012)

TentacleB::TentacleB() { setSkin(findSkin(u"lasergun:1")); }

void TentacleB::local_fire(const Vector3f& from, float angle) {
  const Vector3f at = muzzle(from, angle, MUZZLE);
  // The beam is given this tentacle, and is made outside the client-side scope so the server has
  // it too.
  createObject<BulletBeamRed>(GC->enemyShotLayer, this, at, angle, CONE, BEAM_RATE);
  if (ClientSideScope side; side.runs())
    GC->effectLayer->addChild(new Flare(at.x, at.y, at.z, UColor(FLARE_COLOUR), 1.5f, 0, 1.0));
}
