/*
 * Flies a rock along a straight line on every machine and dresses it up on the clients.
 * local_construct turns speed and angle into a velocity, tick adds that velocity to the position,
 * and serializeFields sends it along with the enemy's fields. Removal is decided on the server
 * alone, while spin, tail flicker and death effects come from each machine's own random draws and
 * may differ between screens.
 */
#include "enemy/Comet.h"

#include <cmath>
#include <numbers>

#include "core/ClientSideScope.h"
#include "core/LocalRandom.h"
#include "core/MathUtils.h"
#include "core/Packet.h"
#include "core/ServerSideScope.h"
#include "core/TextFormat.h"
#include "enemy/Asteroid.h"
#include "enemy/CometCalls.h"
#include "player/GameControllerInterface.h"
#include "render/FlareBurst.h"
#include "render/NamedResources.h"
#include "render/Skin.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(Comet, Enemy, 0x04fb24f8)

namespace {

constexpr float SPIN_MIN = 0.25f;  // radians per second, either way
constexpr float SPIN_SPREAD = 0.25f;
// π/8 is 22.5 degrees.
constexpr float SLANT = std::numbers::pi_v<float> / 8.0f;  // the drawn rock against its heading
// The tail: its flicker's speed (radians per second) and depth, its size against the comet's
// scale, and how far ahead of the rock its origin lies, in units of that size.
constexpr float FLICKER_SPEED = 64.0f;
constexpr float FLICKER_DEPTH = 0.1f;
constexpr float TAIL_SIZE = 2.6f;
constexpr float TAIL_LEAD = 60.0f;
constexpr std::int32_t CRACK_COUNT = 4;  // "rock1" to 4
constexpr std::int32_t SPARKS_HIGH = 20;
constexpr std::int32_t SPARKS_LOW = 10;

}  // namespace

Comet::Comet() {
  const bool bForward = localRandom() % 2 == 1;
  const float u = localRandomFraction();
  // The size of the spin lies between 0.25 and 0.5 radians per second, so a full turn takes
  // roughly 13 to 25 seconds; the first draw picks the direction.
  spin = (bForward ? 1.0f : -1.0f) * (SPIN_MIN + SPIN_SPREAD * u);
  tailPhase = localRandomFraction() * FULL_TURN;
  basePoints = 1000;
  setSkin(findSkin(u"comet:0"));
  carriedChance[CARRIED_ATOM] = 0.02f;
  carriedCount[CARRIED_ATOM] = 1;
  carriedChance[CARRIED_COIN_RANDOM] = 1.0f;
  carriedCount[CARRIED_COIN_RANDOM] = 1;
  // Without a client side the tail stays null, which is why tick tests it before placing it. As a
  // child it belongs to the comet.
  if (ClientSideScope side; side.runs()) {
    tail = new Renderable;
    tail->setSkin(findSkin(u"cometTail:0"));
    addChild(tail);
  }
}

// ---- operations replaced ----

void Comet::tick(double time, double dt) {
  const float step = static_cast<float>(dt);
  setPosition(position + velocity * step);
  // Tested after the move, so the server judges the place the comet has just reached.
  if (ServerSideScope side; side.runs()) Asteroid::server_removeWhenGone(*this, velocity, removalMargin());
  if (ClientSideScope side; side.runs()) {
    setRoll(rotation.z + spin * step);
    // Wrapping keeps the phase small, so a long flight doesn't cost the float its precision. 64
    // radians per second makes about ten flickers a second.
    tailPhase = std::fmod(tailPhase + FLICKER_SPEED * step, FULL_TURN);
    // Swings between 0.9 and 1.1 and stretches only the tail's x scale below; its width stays
    // steady.
    const float flicker = 1.0f + FLICKER_DEPTH * std::cos(tailPhase);
    const float size = TAIL_SIZE * scale.x;
    if (tail) {
      // At scale 1 the size is 2.6, which puts the tail's origin 60 × 2.6 = 156 units ahead of the
      // rock.
      const Vector3f place = position + directionVector * (TAIL_LEAD * size);
      // The tail turns with the heading, not with rotation.z, which the spin keeps changing;
      // otherwise it would whirl round with the rock.
      const Vector3f turn(0.0f, 0.0f, direction);
      const Vector3f tailScale(size * flicker, size, 1.0f);
      tail->setPlacement(nullptr, &place, &turn, &tailScale);
    }
  }
  Enemy::tick(time, dt);
}

void Comet::serializeFields(Packet& packet) {
  Enemy::serializeFields(packet);
  Asteroid::serializeVelocity(packet, velocity);
}

void Comet::local_onDeath(GameObject* killer) {
  Enemy::local_onDeath(killer);
  ClientSideScope side;
  if (!side.runs()) return;
  const float s = scale.x;
  GC->effectLayer->addChild(new FlareBurst(isDetailHigh() ? SPARKS_HIGH : SPARKS_LOW, position.x, position.y,
                                           position.z, 50.0f * s, 300.0f * s, 0.0f, FULL_TURN, UColor(0xffc040ffu),
                                           6.0f * s, 1.0));
  // The remainder is 0 to 3, so adding 1 gives "rock1" to "rock4".
  const auto crack = 1 + static_cast<std::int32_t>(localRandom() % CRACK_COUNT);
  playPositionalSound(findSound(formatString(u"rock%d", crack)), position, 0.5f, 1.0f);
}

// ---- remote calls ----

void Comet::construct(const Vector3f& newPosition, float speed, float angle, float newScale) {
  CometConstructRpc(this, newPosition, speed, angle, newScale).send();
}

void Comet::local_construct(const Vector3f& newPosition, float speed, float angle, float newScale) {
  Enemy::local_construct();
  setHealth(HEALTH);
  // The radius takes the scale directly: a comet of scale 0.8 gets a circle of 80.
  attachCircle(Vector3f(), CIRCLE_RADIUS * newScale);
  setRotation(angle);
  velocity = Vector3f(std::cos(angle) * speed, std::sin(angle) * speed, 0.0f);
  position = newPosition;
  // Only the drawn turn gets the slant; the velocity above uses the plain angle, so the rock looks
  // tilted but still flies straight along its heading.
  rotation.z = angle + SLANT;
  // Position and rotation.z were assigned directly, so the transform has to be brought up to date
  // by hand.
  updateXformOf(XFORM_POSITION | XFORM_LINEAR);
  setScale2D(newScale);
}

// ---- other operations ----

float Comet::removalMargin() const { return MARGIN_WIDTHS * (pSkin ? pSkin->width : 0.0f) * scale.x; }
