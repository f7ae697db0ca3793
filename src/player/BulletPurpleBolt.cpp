/*
 * Moves a bolt in a straight line, with hits and removal decided on the server. local_construct
 * sets the position, heading and speed that tick then works from.
 */
#include "player/BulletPurpleBolt.h"

#include "core/Packet.h"
#include "core/ServerSideScope.h"
#include "player/EnemyShotCalls.h"
#include "player/GameControllerInterface.h"
#include "render/NamedResources.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BulletPurpleBolt, Bullet, 0x64be7f11)

BulletPurpleBolt::BulletPurpleBolt() { setSkin(findSkin(u"bulletPurpleBolt:0")); }

void BulletPurpleBolt::tick(double time, double dt) {
  XafBase::tick(time, dt);
  setPosition(position + directionVector * (speed * static_cast<float>(dt)));
  // A bolt already marked deleted must not hit another ship.
  if (ServerSideScope side; side.runs() && !bDeleted) {
    const Vector3f point = position;
    if (CollisionCircle* circle = findTarget(
            GC->playerCircles, [&](const CollisionCircle& c) { return c.sweepHitsPoint(point, HIT_RADIUS); }))
      hitInPlace(circle);
    keepWhileVisible();
  }
}

void BulletPurpleBolt::serializeFields(Packet& packet) {
  // Calls GameObject's version directly, passing over Bullet; the speed must follow in the same
  // place for reading and writing.
  GameObject::serializeFields(packet);
  packet.doFloat16(speed);
}

void BulletPurpleBolt::construct(const Vector3f& newPosition, float angle, float newSpeed) {
  BulletPurpleBoltConstructRpc(this, newPosition, angle, newSpeed).send();
}

void BulletPurpleBolt::local_construct(const Vector3f& newPosition, float angle, float newSpeed) {
  setPosition(newPosition);
  // Sets the heading that tick flies along; setRoll turns the drawing to match.
  setRotation(angle);
  setRoll(angle);
  speed = newSpeed;
}
