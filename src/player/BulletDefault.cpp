/*
 * Moves an accelerating pellet and lets the server decide when it hits or leaves the view. The
 * speed changes every tick, so it is sent with the object's fields, while the acceleration is not.
 */
#include "player/BulletDefault.h"

#include "core/MathUtils.h"
#include "core/Packet.h"
#include "core/ServerSideScope.h"
#include "player/GameControllerInterface.h"
#include "player/PlayerShotCalls.h"
#include "render/FlareBurst.h"
#include "render/NamedResources.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BulletDefault, Bullet, 0x35b6fc4d)

BulletDefault::BulletDefault() {
  setSkin(findSkin(u"bulletDefault:0"));
  damage = 100;
  damageType = DAMAGE_PELLET;
}

void BulletDefault::tick(double time, double dt) {
  XafBase::tick(time, dt);
  const auto step = static_cast<float>(dt);
  // The speed grows before the move, so a step already uses its new speed: from 128 with a dt of
  // 0.5 it becomes 320 and the pellet moves 160 units.
  speed += acceleration * step;
  setPosition(position + directionVector * (speed * step));
  if (ServerSideScope side; side.runs()) {
    // A false result ends the tick, so a pellet that has left the view cannot hit.
    if (!keepWhileVisible()) return;
    if (CollisionCircle* circle = findEnemyAt(position, hitRadius)) hitInPlace(circle);
  }
}

void BulletDefault::serializeFields(Packet& packet) {
  GameObject::serializeFields(packet);
  // The IEEE single as it is, low byte first.
  double wire = speed;
  packet.doFloat(wire);
  // Only reading stores the value back; when writing, the local copy just feeds the packet.
  if (!packet.isWriting()) speed = static_cast<float>(wire);
}

void BulletDefault::onHit(CollisionCircle* circle, Vector3f position) {
  Bullet::onHit(circle, position);
  showHitEffect([&] {
    GC->effectLayer->addChild(
        new FlareBurst(3, position.x, position.y, position.z, 50.0f, 100.0f, 0.0f, FULL_TURN, UColor(0), 0.4f, 2.0));
  });
}

void BulletDefault::construct(XafBase* newOwner, const Vector3f& newPosition, float angle) {
  BulletDefaultConstructRpc(this, newOwner, newPosition, angle).send();
}
