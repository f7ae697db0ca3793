/*
 * Answers a fire call by launching an egg along the aim from just off the gun.
 */
#include "enemy/boss/TentacleC.h"

#include "core/ClientSideScope.h"
#include "enemy/Egg.h"
#include "net/NewObject.h"
#include "player/GameControllerInterface.h"
#include "render/NamedResources.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(TentacleC, UfoTentacle, 0x97fe0013)

TentacleC::TentacleC() { setSkin(findSkin(u"lasergun:2")); }

void TentacleC::local_fire(const Vector3f& from, float angle) {
  // With the gun at (0, 0) and angle 0, the egg starts at (20, 0).
  const Vector3f at = muzzle(from, angle, MUZZLE);
  createObject<Egg>(GC->enemyShotLayer, at, angle, EGG_SPEED, false, true);
  playPositionalSound(findSound(u"tubePop"), from, 0.0f, 0.5f);
}
