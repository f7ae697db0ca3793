/*
 * Supplies what the shots share: the construct body, the search for an enemy circle and the steps
 * of a hit. Once a circle is found, hit or hitInPlace sends a call that leads to onHit, where
 * damage, deletion and counting happen.
 */
#include "player/Bullet.h"

#include "core/ServerSideScope.h"
#include "player/BulletCalls.h"
#include "player/CircleGrid.h"
#include "player/GameControllerInterface.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(Bullet, GameObject, 0xa276be48)

void Bullet::onHit(CollisionCircle* circle, Vector3f position) {
  // A circle without an owner takes no damage, but the shot is still spent and counted.
  if (GameObject* target = circle->getOwner()) target->takeDamage(this, damage, damageType, position, circle);
  if (ServerSideScope side; side.runs() && bDestroyOnHit) bDeleted = true;
  // Each machine counts in its own copy; the enemies' shots have no owner and never count.
  if (owner.get()) GC->waveStats.shotsImpacted += 1;
}

CollisionCircle* Bullet::findEnemyAt(const Vector3f& point, float r) {
  CollisionCircle* found = nullptr;
  GC->enemyCircleGrid.firstNear(GC->enemyCircles, point, r, [&](ObjectRefNode& node) {
    // A refused circle sets found back to null, so a search without a match returns null.
    found = acceptTarget(node, [&](const CollisionCircle& c) { return c.overlapsPoint(point, r); });
    return found != nullptr;
  });
  return found;
}

void Bullet::hit(CollisionCircle* circle, const Vector3f& position) { BulletHitRpc(this, circle, position).send(); }

void Bullet::hitInPlace(CollisionCircle* circle) { BulletHitInPlaceRpc(this, circle).send(); }

void Bullet::local_construct(XafBase* newOwner, const Vector3f& newPosition, float angle) {
  setOwner(newOwner);
  setPosition(newPosition);
  setRotation(angle);
  setRoll(angle);
  GC->waveStats.shotsFired += 1;
}

bool Bullet::keepWhileVisible() {
  if (!bHidden) calcVisibility();
  // A hidden shot whose last answer was "not visible" is deleted too.
  if (!bVisible) bDeleted = true;
  return bVisible;
}
