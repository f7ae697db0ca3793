/*
 * Flies a shot straight ahead at constant speed, while the server alone tests for hits and removes
 * it. The construct call carries owner, position and heading; from then on the path follows from
 * directionVector and speed.
 */
#include "player/BulletNeutron.h"

#include "core/LocalRandom.h"
#include "core/MathUtils.h"
#include "core/ServerSideScope.h"
#include "player/GameControllerInterface.h"
#include "player/GameEffects.h"
#include "player/PlayerShotCalls.h"
#include "render/NamedResources.h"
#include "render/Renderable.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BulletNeutron, Bullet, 0x38972a33)

BulletNeutron::BulletNeutron() {
  setSkin(findSkin(u"bulletNeutron:0"));
  damage = 175;
  damageType = DAMAGE_NEUTRON;
}

void BulletNeutron::tick(double time, double dt) {
  XafBase::tick(time, dt);
  // At speed 512 a dt of 1/32 s moves the shot 16 units.
  setPosition(position + directionVector * (speed * static_cast<float>(dt)));
  if (ServerSideScope side; side.runs()) {
    if (CollisionCircle* circle = findEnemyAt(position, hitRadius)) hitInPlace(circle);
    keepWhileVisible();
  }
}

void BulletNeutron::onHit(CollisionCircle* circle, Vector3f position) {
  Bullet::onHit(circle, position);
  showHitEffect([&] {
    // The direction feeds the visual alone, so machines need not agree on it.
    const float direction = localRandomFraction() * FULL_TURN;
    GC->effectLayer->addChild(
        GameEffects::get(u"makeParticleBurst")
            .makeParticleBurst(1, position, 50.0f, 100.0f, direction, FULL_TURN, UColor(PARTICLE_COLOUR), 1.0f));
  });
}

void BulletNeutron::construct(XafBase* newOwner, const Vector3f& newPosition, float angle) {
  BulletNeutronConstructRpc(this, newOwner, newPosition, angle).send();
}
