/*
 * Sets up, moves, scores and destroys a drifting rock. construct() sends a call whose execute()
 * runs local_construct(), which sets size, health, heading and tumbling rate; netPostReplicate()
 * then derives frames, points and carried items from lava and size. From there tick() advances
 * position and phase, and server_removeWhenGone() marks a rock that has left. Size indexes several
 * tables, so it is checked before each lookup.
 */
#include "enemy/Asteroid.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/ClientSideScope.h"
#include "core/ErrorManager.h"
#include "core/LocalRandom.h"
#include "core/MathUtils.h"
#include "core/Packet.h"
#include "core/ServerSideScope.h"
#include "core/TextFormat.h"
#include "enemy/AsteroidCalls.h"
#include "player/GameControllerInterface.h"
#include "render/ExplosionBurst.h"
#include "render/NamedResources.h"
#include "render/SmokeBurst.h"
#include "render/Texture.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(Asteroid, Enemy, 0xa71ad4fb)

namespace {

// The tilt of the drawn rock is within this of its heading either way.
constexpr float MAX_TILT = std::numbers::pi_v<float> / 4.0f;
// Tumbles per second: 0.5 at speed 100, one more for every 200 units per second.
constexpr float RATE_AT_100 = 0.5f;
constexpr float RATE_PER_SPEED = 1.0f / 400.0f;
constexpr std::int32_t CRACK_COUNT = 4;  // "rock1" to 4
// The crack's lowest pitch by size: smaller rocks sound higher.
constexpr std::array<float, Asteroid::SIZE_COUNT> CRACK_PITCH = {0.5f, 0.25f, 0.0f};

// Planets 0 and 1 count as the first; every later one adds one.
std::int32_t planetStep(std::int32_t planet) { return std::max(planet - 1, 0); }

// Fatal for a size that would index outside the three-entry tables. healthOf() and pointsOf() are
// public and take any integer, so they call it themselves.
void checkSize(std::int32_t size) {
  if (!Asteroid::isValidSize(size)) XAF_FATAL(u"Unknown asteroid size.");
}

}  // namespace

Asteroid::Asteroid() : phase(localRandomFraction()) {}

// ---- operations replaced ----

void Asteroid::tick(double time, double dt) {
  const float step = static_cast<float>(dt);
  const Vector3f next = position + velocity * step;
  // Phase 0.9 with rate 0.5 and a step of 0.4 s gives 1.1, stored as 0.1. fmod keeps the sign, so
  // a negative rate would give a negative phase.
  phase = std::fmod(phase + rate * step, 1.0f);
  if (frames) {
    // The last frame repeats the first, so the turn shows n - 1 of them.
    const auto count = static_cast<std::int32_t>(frames->skins.size());
    // With 61 skins, phase 0.5 picks index 30 and 0.99 picks 59. The bounds check below rejects a
    // negative index, and any index when the list is empty.
    const auto i = static_cast<std::int32_t>(phase * static_cast<float>(count - 1));
    if (i >= 0 && i < count) Renderable::setSkin(frames->skins[static_cast<std::size_t>(i)].get());
  }
  setPosition(next);
  // Comes after setPosition(), so the test uses this tick's position. The mark does not end the
  // tick: Enemy::tick() still runs.
  if (ServerSideScope side; side.runs()) server_removeWhenGone(*this, velocity, 0.0f);
  Enemy::tick(time, dt);
}

void Asteroid::serializeFields(Packet& packet) {
  Enemy::serializeFields(packet);
  serializeVelocity(packet, velocity);
  packet.doFloat16(rate);
  // Locals take the incoming values so that a malformed packet leaves the old lava and size in
  // place.
  std::int32_t newLava = lava;
  std::int32_t newSize = size;
  packet.doInt(newLava);
  packet.doInt(newSize);
  if (packet.isWriting()) return;
  // A peer's size indexes three tables.
  if (!isValidSize(newSize)) packet.markMalformed();
  if (packet.isMalformed()) return;
  lava = newLava;
  size = newSize;
}

void Asteroid::netPostReplicate() {
  Enemy::netPostReplicate();
  checkSize(size);
  frames = findTexture(lava != 0 ? u"asteroidLava" : u"asteroid");
  basePoints = pointsOf(size, GC->planet);
  const float chance = powerupChanceAt(GC->waveProgress);
  carriedChance[CARRIED_ATOM] = chance;
  carriedCount[CARRIED_ATOM] = 1;
  carriedChance[CARRIED_GIFT] = chance;
  carriedCount[CARRIED_GIFT] = 1;
  carriedChance[CARRIED_COIN_RANDOM] = COIN_CHANCE;
  // Size doubles as the coin count: 0 for small, 1 for medium, 2 for large.
  carriedCount[CARRIED_COIN_RANDOM] = size;
}

void Asteroid::local_onDeath(GameObject* killer) {
  Enemy::local_onDeath(killer);
  ClientSideScope side;
  if (!side.runs()) return;
  const float s = scale.x;
  const UColor white(0xffffffffu);
  if (lava != 0)
    GC->effectLayer->addChild(new ExplosionBurst(5, position.x, position.y, position.z, 10.0f * s, 50.0f * s, 0.0f,
                                                 FULL_TURN, 1.5f * s, 3.0f * s, white, 2.0, 3.0));
  else
    GC->effectLayer->addChild(new SmokeBurst(5, position.x, position.y, position.z, 10.0f * s, 50.0f * s, 0.0f,
                                             FULL_TURN, 1.5f * s, 3.0f * s, white, 2.0, 3.0));
  const auto crack = 1 + static_cast<std::int32_t>(localRandom() % CRACK_COUNT);
  // A small rock sounds between 0.5 and 0.6. An invalid size falls back to 0 instead of indexing
  // the table.
  const float pitch = isValidSize(size) ? CRACK_PITCH[static_cast<std::size_t>(size)] : 0.0f;
  playPositionalSound(findSound(formatString(u"rock%d", crack)), position, pitch, pitch + 0.1f);
}

// ---- remote calls ----

void Asteroid::construct(std::int32_t newLava, const Vector3f& newPosition, float speed, float angle,
                         std::int32_t newSize) {
  AsteroidConstructRpc(this, newLava, newPosition, speed, angle, newSize).send();
}

void Asteroid::local_construct(std::int32_t newLava, const Vector3f& newPosition, float speed, float angle,
                               std::int32_t newSize) {
  // Must precede the SCALES lookup below, and stops a bad size before any field changes.
  checkSize(newSize);
  Enemy::local_construct();
  lava = newLava;
  size = newSize;
  setHealth(healthOf(size, GC->planet));
  const float s = SCALES[static_cast<std::size_t>(size)];
  attachCircle(Vector3f(), CIRCLE_RADIUS * s);
  setRotation(angle);
  // Flight follows angle exactly: angle 0 at speed 150 gives (150, 0, 0). The random tilt added
  // below turns the drawn rock without bending its path.
  velocity = Vector3f(std::cos(angle) * speed, std::sin(angle) * speed, 0.0f);
  position = newPosition;
  // A fraction of 0 tilts by -45 degrees, 0.5 by nothing. Position and rotation are written
  // straight to the fields here, so updateXformOf() has to follow.
  rotation.z = angle + (localRandomFraction() * 2.0f * MAX_TILT - MAX_TILT);
  updateXformOf(XFORM_POSITION | XFORM_LINEAR);
  setScale2D(s);
  // Speed 100 gives 0.5 tumbles per second, 300 gives 1.0 and 0 gives 0.25.
  rate = RATE_AT_100 + (speed - 100.0f) * RATE_PER_SPEED;
}

// ---- other operations ----

std::int32_t Asteroid::healthOf(std::int32_t size, std::int32_t planet) {
  checkSize(size);
  const std::int32_t base = BASE_HEALTH[static_cast<std::size_t>(size)];
  // A large rock on planet 3 has 300 + 2 × 75 = 450; on planets 0 and 1 it has the plain 300.
  return base + planetStep(planet) * (base / 4);
}

std::int32_t Asteroid::pointsOf(std::int32_t size, std::int32_t planet) {
  checkSize(size);
  // A large rock on planet 3 pays 50 × 2 + 400 = 500.
  return POINTS_PER_PLANET * planetStep(planet) + BASE_POINTS[static_cast<std::size_t>(size)];
}

float Asteroid::powerupChanceAt(float progress) { return 1.0f / (60.0f - 30.0f * progress); }

bool Asteroid::isLeavingScreen(const Vector3f& where, const Vector3f& velocity, float margin) {
  const XafGraphics* graphics = xaf ? xaf->pXafGraphics : nullptr;
  const float halfWidth = static_cast<float>((graphics ? graphics->screenWidth : 800) / 2) + margin;
  const float halfHeight = static_cast<float>((graphics ? graphics->screenHeight : 480) / 2) + margin;
  // On an 800 by 480 screen with margin 0, a rock at (-450, 290) flying right and down towards the
  // centre is not leaving; at x = 450, still flying right, it is.
  return (where.x > halfWidth && velocity.x >= 0.0f) || (where.x < -halfWidth && velocity.x <= 0.0f) ||
         (where.y > halfHeight && velocity.y >= 0.0f) || (where.y < -halfHeight && velocity.y <= 0.0f);
}

void Asteroid::serializeVelocity(Packet& packet, Vector3f& velocity) {
  packet.doFloat16(velocity.x);
  packet.doFloat16(velocity.y);
  velocity.z = 0.0f;
}

void Asteroid::server_removeWhenGone(GameObject& object, const Vector3f& velocity, float margin) {
  if (!object.bHidden) object.calcVisibility();
  // Being out of sight is not enough: a rock made beyond the edge and flying in must last until it
  // has crossed.
  if (!object.bVisible && isLeavingScreen(object.position, velocity, margin)) object.bDeleted = true;
}
