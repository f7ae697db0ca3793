/*
 * Turns a fire call into a laser shot and its effects, with the muzzle point worked out once and
 * shared by the shot and the spray.
 */
#include "enemy/boss/TentacleA.h"

#include "core/ClientSideScope.h"
#include "net/NewObject.h"
#include "player/BulletThickLaser.h"
#include "player/GameControllerInterface.h"
#include "player/GameEffects.h"
#include "render/NamedResources.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(TentacleA, UfoTentacle, 0x97fe0011)

namespace {

constexpr float HALF_TURN = FULL_TURN / 2.0f;

}  // namespace

TentacleA::TentacleA() { setSkin(findSkin(u"lasergun:0")); }

void TentacleA::local_fire(const Vector3f& from, float angle) {
  const Vector3f at = muzzle(from, angle, MUZZLE);
  // Made outside the client-side scope so the server gets the shot too; the detail setting below
  // can drop the spray but never the shot.
  createObject<BulletThickLaser>(GC->enemyShotLayer, nullptr, at, angle, RAY_SPEED);
  if (ClientSideScope side; side.runs() && isDetailHigh()) {
    GC->effectLayer->addChild(
        GameEffects::get(u"makeParticleBurst")
            .makeParticleBurst(SPRAY_COUNT, at, 50.0f, 100.0f, angle, HALF_TURN, UColor(SPRAY_COLOUR), 1.0f));
  }
  playPositionalSound(findSound(u"zap2"), from, 0.0f, 0.1f);
}
