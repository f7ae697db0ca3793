/*
 * Flies a ray whose position is its head and measures along the path from its start: travelled is
 * the distance covered, stopLength the distance at the hit. The server tests the front segment
 * until the first hit, sends the stop length and later deletes the ray. Clients cut the drawn span
 * from the same two distances.
 */
#include "player/BulletRay.h"

#include <algorithm>

#include "core/ClientSideScope.h"
#include "core/Packet.h"
#include "core/ServerSideScope.h"
#include "player/GameControllerInterface.h"
#include "player/PlayerShotCalls.h"
#include "render/SpanQuad.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BulletRay, Bullet, 0x60e4b0b6)

BulletRay::BulletRay() {
  setSkin(new SpanQuad);
  bOwnsSkin = true;
  bDestroyOnHit = false;
}

void BulletRay::tick(double time, double dt) {
  XafBase::tick(time, dt);
  const auto step = static_cast<float>(dt);
  travelled += speed * step;
  setPosition(position + velocity * step);
  const float length = getSkinLength();
  if (ServerSideScope side; side.runs()) {
    keepWhileVisible();
    // A ray 100 long that stopped at 300 is deleted once travelled exceeds 400.
    if (bStopped) {
      // The whole ray has passed the hit point.
      if (stopLength + length < travelled) bDeleted = true;
    } else {
      testHit(length);
    }
  }
  if (ClientSideScope side; side.runs()) cutSpan(length);
}

void BulletRay::testHit(float length) {
  // With length 100 and factor 0.8 the segment is 80, but only 30 after 30 units, so the test
  // never reaches behind the start.
  const float segment = std::min(rayLengthFactor * length, travelled);
  const Vector3f tail = position - directionVector * segment;
  const float angle = direction;
  float distance = 0.0f;
  CollisionCircle* circle =
      findTarget(bHitsEnemies ? GC->enemyCircles : GC->playerCircles,
                 [&](const CollisionCircle& c) { return c.hitByBeam(tail, angle, segment, 0.0f, &distance); });
  if (!circle) return;
  // Turns the distance from the segment's tail into one from the start: travelled 200, segment 80,
  // distance 50 gives 170.
  BulletRaySetStopLengthRpc(this, travelled - segment + distance).send();
  hit(circle, tail + directionVector * distance);
  // Ends the hit tests; otherwise the ray would hit again on the next tick.
  bStopped = true;
}

void BulletRay::cutSpan(float length) {
  SpanQuad& quad = getQuad();
  if (!quad.pSource) return;
  const float tailCut = bGrowFromStart ? length - travelled : 0.0f;
  const float headCut = bClipAtStop ? travelled - stopLength : 0.0f;
  // For length 100, travelled 30 cuts 70 off the tail; travelled 200 with a stop at 170 cuts 30
  // off the head. NO_STOP makes the head cut negative, which clamps to 0.
  quad.setSpan(std::clamp(tailCut, 0.0f, length), std::clamp(headCut, 0.0f, length));
}

void BulletRay::serializeFields(Packet& packet) {
  GameObject::serializeFields(packet);
  packet.doPlanar(velocity);
  packet.doFloat16(stopLength);
  packet.doFloat16(travelled);
  packet.doFloat16(speed);
}

void BulletRay::construct(XafBase* newOwner, const Vector3f& newPosition, float angle, float newSpeed) {
  BulletRayConstructRpc(this, newOwner, newPosition, angle, newSpeed).send();
}

void BulletRay::local_construct(XafBase* newOwner, const Vector3f& newPosition, float angle, float newSpeed) {
  setOwner(newOwner);
  bHitsEnemies = owner.get() != nullptr;
  setRotation(angle);
  setPosition(newPosition);
  speed = newSpeed;
  // Needs setRotation first, since the velocity is built from directionVector.
  velocity = directionVector * speed;
  rotation.z = angle;
  setScale(1.0f, widthScale, 1.0f);
  GC->waveStats.shotsFired += 1;
}

void BulletRay::setSourceSkin(Quad* source) {
  getQuad().setSourceSkin(source);
  updateXform();
}

float BulletRay::getSkinLength() const {
  const SpanQuad& quad = getQuad();
  return quad.pSource ? quad.pSource->width : 0.0f;
}

// Valid only while pSkin is the SpanQuad made in the constructor.
SpanQuad& BulletRay::getQuad() const { return *static_cast<SpanQuad*>(pSkin); }
