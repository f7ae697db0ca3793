/*
 * Flies a shot at constant speed and tests it for hits on the server.
 */
#include "player/BulletFork.h"

#include "core/ServerSideScope.h"
#include "player/GameControllerInterface.h"
#include "player/PlayerShotCalls.h"
#include "render/NamedResources.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BulletFork, Bullet, 0x60e4ec1a)

BulletFork::BulletFork() {
  setSkin(findSkin(u"bulletFork:0"));
  damage = 300;
  damageType = DAMAGE_FORK;
}

void BulletFork::tick(double time, double dt) {
  XafBase::tick(time, dt);
  // At 512 units per second, a dt of 1/64 moves it 8 units, exactly its hit radius.
  setPosition(position + directionVector * (speed * static_cast<float>(dt)));
  if (ServerSideScope side; side.runs()) {
    if (CollisionCircle* circle = findEnemyAt(position, HIT_RADIUS)) hitInPlace(circle);
    // The result is not needed, since nothing follows that depends on the shot still being
    // visible.
    keepWhileVisible();
  }
}

void BulletFork::construct(XafBase* newOwner, const Vector3f& newPosition, float angle) {
  BulletForkConstructRpc(this, newOwner, newPosition, angle).send();
}
