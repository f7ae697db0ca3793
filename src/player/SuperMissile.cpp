/*
 * Flies a missile from its launch point towards the origin at growing speed and explodes it there.
 * The construct call's body aims it once; after that tick moves it on each machine, while the
 * server alone decides on the explosion and sends it as a call. The exhaust is a separate member
 * and not added as a child, so tick and render pass control to it by hand.
 */
#include "player/SuperMissile.h"

#include <cmath>

#include "core/ClientSideScope.h"
#include "core/MathUtils.h"
#include "core/Packet.h"
#include "core/ServerSideScope.h"
#include "player/GameControllerInterface.h"
#include "player/GameEffects.h"
#include "player/MissileExhaust.h"
#include "player/SuperExplosion.h"
#include "player/SuperWeaponCalls.h"
#include "render/NamedResources.h"
#include "render/Skin.h"
#include "render/Texture.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(SuperMissile, GameObject, 0xe5e2cbc5)

SuperMissile::SuperMissile()
    : exhaust(GameEffects::get(u"makeMissileExhaust").makeMissileExhaust()), frames(findTexture(u"superMissile")) {
  exhaust->width = 16.0f;
  exhaust->speed = 0.0f;
  // A texture without skins sets none here, instead of reading the front of an empty list.
  if (!frames->skins.empty()) setSkin(frames->skins.front().get());
}

SuperMissile::~SuperMissile() = default;

bool SuperMissile::segmentPassesNearOrigin(const Vector3f& a, const Vector3f& b, float radius) {
  const Vector3f along = b - a;
  const float lengthSquared = along.lengthSquared();
  float t = 0.0f;
  // Equal ends would divide by zero; t then stays 0 and point a alone is tested.
  if (lengthSquared > 0.0f) {
    // The fraction of the way from a to b at which the line comes nearest the origin, clamped next
    // so the point stays between the ends. From (-100, 0) to (100, 0) it is 20000 / 40000 = 0.5,
    // which is the origin itself.
    t = -a.dot(along) / lengthSquared;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  }
  return (a + along * t).lengthSquared() < radius * radius;
}

void SuperMissile::tick(double time, double dt) {
  const auto step = static_cast<float>(dt);
  // Speed grows before the move: with a dt of 0.1 the first step flies at 25 + 15 = 40 and covers
  // 4 units.
  flightSpeed += thrust * step;
  // Saved before setPosition overwrites it; the server's segment test needs both ends of the move.
  const Vector3f from = position;
  setPosition(position + directionVector * (flightSpeed * step));
  if (ServerSideScope side; side.runs() && !bDeleted) {
    if (position.lengthSquared() < EXPLODE_RADIUS * EXPLODE_RADIUS ||
        segmentPassesNearOrigin(from, position, EXPLODE_RADIUS)) {
      SuperMissileExplodeRpc(this).send();
      bDeleted = true;
    }
  }
  if (ClientSideScope side; side.runs()) {
    // Three cycles a second: a phase of 0.9 with a dt of 0.1 reaches 1.2 and wraps to 0.2.
    animPhase = std::fmod(animPhase + 3.0f * step, 1.0f);
    const auto count = static_cast<std::int32_t>(frames->skins.size());
    if (count > 0) {
      const auto frame = static_cast<std::int32_t>(animPhase * static_cast<float>(count - 1));
      setSkin(frames->skins[static_cast<std::size_t>(frame)].get());
    }
    // Worked out after the move, so the trail starts at the tail's new place.
    exhaust->position = local2world(Vector3f(EXHAUST_OFFSET, 0.0f, 0.0f));
    // Half a turn from the missile's heading, so the trail streams backwards.
    exhaust->direction = direction + FULL_TURN / 2.0f;
    exhaust->speed = flightSpeed;
    exhaust->tick(time, dt);
  }
  XafBase::tick(time, dt);
}

void SuperMissile::render() {
  // Drawn first, so the missile itself comes on top of its trail.
  if (ClientSideScope side; side.runs()) exhaust->render();
  GameObject::render();
}

void SuperMissile::serializeFields(Packet& packet) {
  GameObject::serializeFields(packet);
  packet.doFloat16(flightSpeed);
}

void SuperMissile::construct(XafBase* newOwner, const Vector3f& newPosition) {
  SuperMissileConstructRpc(this, newOwner, newPosition).send();
}

void SuperMissile::local_construct(XafBase* newOwner, const Vector3f& newPosition) {
  setOwner(newOwner);
  setPosition(newPosition);
  // The angle of the vector from the launch point to the origin: from (0, -300) it is atan2(300,
  // 0), a quarter turn.
  const float heading = std::atan2(0.0f - newPosition.y, 0.0f - newPosition.x);
  setRotation(heading);
  setRoll(heading);
  exhaust->position = newPosition;
  exhaust->resetParticles();
  GC->waveStats.missilesUsed += 1;
}

void SuperMissile::local_explode() { SuperExplosion::explode(*this, position, true); }
