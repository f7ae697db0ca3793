/*
 * Traces an instant beam on the server and has clients draw it. strike finds the nearest circle,
 * sends the hit, then sends showBeam with the traced length, so the flash ends where the trace
 * did. The grades change only fields that this code reads.
 */
#include "player/BulletLaser.h"

#include "core/ClientSideScope.h"
#include "player/BulletLaserCalls.h"
#include "player/CollisionCircle.h"
#include "player/GameControllerInterface.h"
#include "player/GameEffects.h"
#include "player/PlayerObject.h"
#include "render/Renderable.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BulletLaser, BulletPersistent, 0x7de758ff)

BulletLaser::BulletLaser() {
  damage = 100;
  damageType = DAMAGE_PELLET;
}

void BulletLaser::strike() {
  // Without a ship the beam has no origin: nothing is traced, shown or counted.
  const PlayerObject* ship = getShip();
  if (!ship) return;
  const Vector3f origin = getWorldOrigin(*ship);
  // Serves as both the range limit and the length shown on a miss.
  float best = static_cast<float>(getDisplayHeight());
  float bestDeflection = 0.0f;
  CollisionCircle* struck = nullptr;
  forEachTarget(GC->enemyCircles, [&](CollisionCircle& circle) {
    float distance = 0.0f;
    float deflection = 0.0f;
    // best shrinks with each closer circle. With a height of 600 and circles met at 300, 450 and
    // 200, it goes to 300, skips 450 and ends at 200.
    if (circle.hitByBeam(origin, direction, best, beamHalfWidth, &distance, &deflection) && distance < best) {
      best = distance;
      bestDeflection = deflection;
      struck = &circle;
    }
  });
  if (struck) hit(struck, origin + directionVector * best);
  // Sent on a miss too, with the full display height as length and a deflection of 0.
  showBeam(struck != nullptr, best, bestDeflection);
  GC->waveStats.shotsFired += 1;
}

void BulletLaser::construct(XafBase* newOwner, const Vector3f& muzzle, float angle) {
  BulletLaserConstructRpc(this, newOwner, muzzle, angle).send();
}

void BulletLaser::showBeam(bool bHit, float length, float deflection) {
  BulletLaserShowBeamRpc(this, bHit, length, deflection).send();
}

void BulletLaser::local_construct(XafBase* newOwner, const Vector3f& muzzle, float angle) {
  setOwner(newOwner);
  setPosition(muzzle);
  setRotation(angle);
}

void BulletLaser::local_showBeam(bool /*bHit*/, float length, float /*deflection*/) {
  ClientSideScope side;
  if (!side.runs()) return;
  const PlayerObject* ship = getShip();
  if (!ship) return;
  Renderable* beam =
      GameEffects::get(u"makeLaserBeam").makeLaserBeam(getWorldOrigin(*ship), length, direction, beamKind);
  // The flash goes into the controller's layer, not under this shot, so it does not move with the
  // weapon.
  GC->weaponEffectLayer->addChild(beam);
}
