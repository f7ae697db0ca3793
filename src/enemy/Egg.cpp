/*
 * Flies an egg in a straight line and lets the server decide how it ends: out of view, on the
 * ground or against a ship. Every machine moves its own copy by the velocity that local_construct
 * works out or serializeFields brings. The break travels as a call of its own, so clients show it
 * where their egg is.
 */
#include "enemy/Egg.h"

#include <cmath>

#include "core/LocalRandom.h"
#include "core/Packet.h"
#include "core/ServerSideScope.h"
#include "core/TextFormat.h"
#include "enemy/EggCalls.h"
#include "player/GameControllerInterface.h"
#include "player/GameEffects.h"
#include "render/NamedResources.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(Egg, Bullet, 0x00013333)

Egg::Egg() : groundOffset(-16.0f + 16.0f * localRandomFraction()) {
  // damage 1, no damage bits and bDestroyOnHit are the shot base's own defaults.
  setSkin(findSkin(u"egg:0"));
}

// ---- operations replaced ----

void Egg::tick(double time, double dt) {
  // Calls the tick of XafBase by name, so no tick of a class between it and Egg runs; moving and
  // hitting are done here.
  XafBase::tick(time, dt);
  setPosition(position + velocity * static_cast<float>(dt));
  ServerSideScope side;
  if (!side.runs()) return;
  keepWhileVisible();
  // With an offset of -8 the egg breaks once it is below -218.
  if (position.y < groundOffset + GROUND_LINE) {
    // The break is sent before the egg is marked deleted, as the call targets this egg and its
    // body reads the position.
    breakOnGround();
    bDeleted = true;
  }
  // Even an egg that is going this tick still hurts a ship it meets: the ship moved into it.
  const Vector3f point = position;
  // The egg counts as a point, hence the radius of 0; the sweep covers the circle's own movement.
  if (CollisionCircle* circle =
          findTarget(GC->playerCircles, [&](const CollisionCircle& c) { return c.sweepHitsPoint(point, 0.0f); }))
    hitInPlace(circle);
}

void Egg::serializeFields(Packet& packet) {
  GameObject::serializeFields(packet);
  packet.doFloat16(velocity.x);
  packet.doFloat16(velocity.y);
  // z is not sent, so it is set here rather than left to chance.
  velocity.z = 0.0f;
}

// ---- remote calls ----

void Egg::construct(const Vector3f& newPosition, float angle, float speed, bool bFirst, bool bSecond) {
  EggConstructRpc(this, newPosition, angle, speed, bFirst, bSecond).send();
}

void Egg::breakOnGround() { EggBreakRpc(this).send(); }

void Egg::local_construct(const Vector3f& newPosition, float angle, float speed, bool bFirst, bool bSecond) {
  setRotation(angle);
  setPosition(newPosition);
  velocity = Vector3f(std::cos(angle) * speed, std::sin(angle) * speed, 0.0f);
  setRoll(angle);
  setSkin(findSkin(formatString(u"egg:%d", frameOf(bFirst, bSecond))));
}

void Egg::local_break() {
  GC->backEffectLayer->addChild(GameEffects::get(u"makeEggBreak").makeEggBreak(position));
  playPositionalSound(findSound(u"eggBreakSound"), position, -0.25f, 0.0f);
}

// First alone gives frame 0, neither 1, both 2, and second alone 3.
std::int32_t Egg::frameOf(bool bFirst, bool bSecond) { return (bFirst ? 0 : 1) + (bSecond ? 2 : 0); }
