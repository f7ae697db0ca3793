/*
 * Throws a coin out in a random direction, lets it fall under gravity, and credits the player who
 * collects it. The construct call sets type, place and velocity on every machine, and
 * netPostReplicate derives points, colour and scale from the type. Between bounces each machine
 * computes the motion in tick; at a bounce the server sends the new position and velocity to all.
 */
#include "player/CollectibleCoin.h"

#include <cmath>
#include <numbers>

#include "core/ClientSideScope.h"
#include "core/ErrorManager.h"
#include "core/LocalRandom.h"
#include "core/Packet.h"
#include "core/ServerSideScope.h"
#include "net/NetRole.h"
#include "player/CollectibleCalls.h"
#include "player/GameControllerInterface.h"
#include "render/NamedResources.h"
#include "render/Texture.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(CollectibleCoin, Collectible, 0xe75df90b)

const CollectibleCoin::TypeRow CollectibleCoin::TYPES[TYPE_COUNT] = {
    {100, 0xffce6504u, 0.6f},    // bronze
    {1000, 0xffc0c0c0u, 0.8f},   // silver
    {10000, 0xfffad156u, 1.0f},  // gold, drawn at its own size
};

CollectibleCoin::CollectibleCoin() {
  frames = findTexture(u"coin");
  setSkin(frames->skins.at(0).get());
  animPhase = static_cast<float>(localRandom()) / 65536.0f;
}

void CollectibleCoin::tick(double time, double dt) {
  Collectible::tick(time, dt);
  const auto step = static_cast<float>(dt);
  // Velocity is updated before position, so the step already uses the new speed: from rest with a
  // dt of 0.1, velocity y becomes -25.6 and the coin moves by -2.56.
  velocity += acceleration * step;
  position += velocity * step;
  updateXformOf(XFORM_POSITION);
  if (ServerSideScope side; side.runs()) {
    // server_bounce changes velocity in place. When it returns false nothing is sent: either there
    // was no bounce or the coin has ended.
    if (server_bounce(velocity)) setMotion(position, velocity);
  }
  if (ClientSideScope side; side.runs()) {
    animPhase = std::fmod(animPhase + step, 1.0f);
    setSkin(frames->skins.at(frameOf(animPhase, frames->skins.size())).get());
  }
}

void CollectibleCoin::serializeFields(Packet& packet) {
  Collectible::serializeFields(packet);
  packet.doInt(coinType);
  packet.doPlanar(velocity);
  // Writing skips the test. On reading, a bad type becomes 0 besides marking the packet, so that
  // later lookups in TYPES stay inside the table.
  if (!packet.isWriting() && !isCoinType(coinType)) {
    packet.markMalformed();
    coinType = 0;
  }
}

// The type must be set before this runs, since the initial value 3 is fatal. Type 1, for example,
// gives 1000 points and a scale of 0.8.
void CollectibleCoin::netPostReplicate() {
  if (!isCoinType(coinType)) XAF_FATAL(u"Unknown type.");
  const TypeRow& row = TYPES[coinType];
  basePoints = row.points;
  color = UColor(row.colour);
  scale.x = row.scale;
  scale.y = row.scale;
  updateXformOf(XFORM_LINEAR);
}

void CollectibleCoin::onCollected(CollisionCircle* circle) {
  Collectible::onCollected(circle);
  playPositionalSound(findSound(u"coinSound"), position, 0.0f, 0.3f);
  Stats& stats = GC->waveStats;
  stats.coinsCollected = Stats::wrappingAdd(stats.coinsCollected, 1);
}

void CollectibleCoin::construct(std::int32_t type, const Vector3f& where) {
  CollectibleCoinConstructRpc(this, type, where).send();
}

void CollectibleCoin::setMotion(const Vector3f& where, const Vector3f& newVelocity) {
  CollectibleCoinSetMotionRpc(this, where, newVelocity).send();
}

void CollectibleCoin::local_construct(std::int32_t type, const Vector3f& where) {
  coinType = type;
  NetRandom& random = THEROLE->netRandom;
  // The angle is drawn before the speed, and this order must be the same on every machine. A speed
  // draw of 50 gives 150; the range is 100 to 300.
  const float angle = random.getF(2.0f * std::numbers::pi_v<float>);
  const float speed = random.getF(200.0f) + 100.0f;
  setPosition(where);
  velocity = Vector3f(std::cos(angle), std::sin(angle), 0.0f) * speed;
  Stats& stats = GC->waveStats;
  stats.coinsSpawned = Stats::wrappingAdd(stats.coinsSpawned, 1);
}

void CollectibleCoin::local_setMotion(const Vector3f& where, const Vector3f& newVelocity) {
  setPosition(where);
  velocity = newVelocity;
}
