/*
 * Moves, draws and replicates the box, with its bow as a second sprite that follows it. The
 * constructor makes each machine's own random choices of spin, tilt and colours, while construct
 * sends the shared ones in a call whose body, local_construct, applies them. From then on tick
 * advances the position from the velocity wherever it runs, so the velocity joins the enemy's
 * replicated fields and spin does not.
 */
#include "enemy/Present.h"

#include <cmath>
#include <numbers>

#include "core/ClientSideScope.h"
#include "core/LocalRandom.h"
#include "core/MathUtils.h"
#include "core/Packet.h"
#include "core/ServerSideScope.h"
#include "enemy/Asteroid.h"
#include "enemy/PresentCalls.h"
#include "player/GameControllerInterface.h"
#include "render/Global.h"
#include "render/NamedResources.h"
#include "render/SmokeBurst.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(Present, Enemy, 0x1f838ac1)

namespace {

constexpr float SPIN_MIN = 0.25f;  // radians per second, either way
constexpr float SPIN_SPREAD = 0.25f;
constexpr float MAX_TILT = std::numbers::pi_v<float> / 4.0f;  // either way

}  // namespace

Present::Present() {
  const bool bForward = localRandom() % 2 == 1;
  const float u = localRandomFraction();
  // The sign and the size are drawn apart, so no box is nearly still: u = 0.5 gives 0.375 radians
  // per second one way or the other.
  spin = (bForward ? 1.0f : -1.0f) * (SPIN_MIN + SPIN_SPREAD * u);
  basePoints = 1000;
  setSkin(findSkin(u"present:0"));
  color = randomSaturatedColor();
  bow.bSkipVisibility = true;
  bow.setSkin(findSkin(u"present:1"));
  bow.color = randomSaturatedColor();
  // Maps a fraction onto the range around zero: 0.75 gives an eighth of a turn less a sixteenth,
  // that is 22.5 degrees.
  setRoll(localRandomFraction() * 2.0f * MAX_TILT - MAX_TILT);
  carriedChance[CARRIED_ATOM] = 1.0f / 60.0f;
  carriedCount[CARRIED_ATOM] = 1;
  carriedChance[CARRIED_GIFT] = 1.0f / 30.0f;
  carriedCount[CARRIED_GIFT] = 1;
}

// ---- operations replaced ----

void Present::tick(double time, double dt) {
  const float step = static_cast<float>(dt);
  setPosition(position + velocity * step);
  if (ServerSideScope side; side.runs()) Asteroid::server_removeWhenGone(*this, velocity, 0.0f);
  if (ClientSideScope side; side.runs()) {
    setRoll(rotation.z + spin * step);
    // Comes after the move and the roll, so that the bow is placed with this tick's values and
    // does not trail the box.
    bow.setPlacement(nullptr, &position, &rotation, &scale);
  }
  Enemy::tick(time, dt);
}

void Present::render() {
  Enemy::render();
  if (!bHidden) bow.render();
}

void Present::serializeFields(Packet& packet) {
  Enemy::serializeFields(packet);
  // The enemy's fields stay first: reader and writer must agree on the order.
  Asteroid::serializeVelocity(packet, velocity);
}

void Present::netPostReplicate() {
  Enemy::netPostReplicate();
  carriedChance[CARRIED_COIN_RANDOM] = 1.0f;
  // Set here and not in the constructor, because the count depends on a scale that is not known
  // there.
  carriedCount[CARRIED_COIN_RANDOM] = coinsAt(scale.x);
}

void Present::local_onDeath(GameObject* killer) {
  Enemy::local_onDeath(killer);
  // The enemy's part of the death has already run on every machine that gets here; only the
  // effects below are limited to clients.
  ClientSideScope side;
  if (!side.runs()) return;
  const float s = scale.x;
  GC->effectLayer->addChild(new SmokeBurst(5, position.x, position.y, position.z, 10.0f * s, 100.0f * s, 0.0f,
                                           FULL_TURN, 2.0f * s, 5.0f * s, color, 2.0, 3.0));
  playPositionalSound(findSound(u"sleighBells"), position, 0.0f, 0.5f);
}

// ---- remote calls ----

void Present::construct(const Vector3f& newPosition, float speed, float angle, float newScale) {
  PresentConstructRpc(this, newPosition, speed, angle, newScale).send();
}

void Present::local_construct(const Vector3f& newPosition, float speed, float angle, float newScale) {
  Enemy::local_construct();
  setHealth(HEALTH);
  attachCircle(Vector3f(0.0f, CIRCLE_RISE, 0.0f), CIRCLE_RADIUS * newScale);
  setRotation(angle);
  // A speed of 80 at minus a quarter turn gives about (0, -80, 0), straight down.
  velocity = Vector3f(std::cos(angle) * speed, std::sin(angle) * speed, 0.0f);
  setPosition(newPosition);
  setScale2D(newScale);
}

// ---- other operations ----

std::int32_t Present::coinsAt(float boxScale) {
  float t = (boxScale - EMPTY_SCALE) / (FULL_SCALE - EMPTY_SCALE);
  // Written so that a scale that is no number holds one coin.
  if (!(t > 0.0f)) t = 0.0f;
  // Also catches an infinite scale before the cast to an integer, which could not represent it.
  if (t > 1.0f) t = 1.0f;
  // The cast drops the fraction: scale 0.5 gives t = 1/3 and 2.33, so two coins, and t = 0.99
  // still gives four.
  return static_cast<std::int32_t>(1.0f + static_cast<float>(MAX_COINS - 1) * t);
}
