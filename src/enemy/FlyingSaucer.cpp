/*
 * Flies a saucer along its Navigator's path, cycles its texture's frames and fires zigzag shots
 * downwards. The variant selects health, size and points from tables, so it must be valid before
 * local_construct or netPostReplicate indexes them. The tick moves the saucer before calling the
 * enemy's tick, so an attack sent from there starts at the new position. Animation, engine sound
 * and death burst run on the client side only.
 */
#include "enemy/FlyingSaucer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/ClientSideScope.h"
#include "core/ErrorManager.h"
#include "core/LocalRandom.h"
#include "core/MathUtils.h"
#include "core/Packet.h"
#include "enemy/FlyingSaucerCalls.h"
#include "enemy/Navigator.h"
#include "net/NetRole.h"
#include "net/NewObject.h"
#include "player/BulletZigZag.h"
#include "player/GameControllerInterface.h"
#include "render/FlareBurst.h"
#include "render/NamedResources.h"
#include "render/Texture.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(FlyingSaucer, Enemy, 0x9b622c4c)

namespace {

constexpr float CYCLES_PER_SECOND = 2.0f;
// 1.5π is 270 degrees, the direction (0, -1).
constexpr float STRAIGHT_DOWN = 1.5f * std::numbers::pi_v<float>;

}  // namespace

FlyingSaucer::FlyingSaucer() {
  // Equal limits make the pause between bursts exactly 1 second; the number of shots is set in
  // netPostReplicate.
  attackIntervalMin = 1.0;
  attackIntervalMax = 1.0;
  burstInterval = 0.25;
  carriedChance[CARRIED_ATOM] = 1.0f / 30.0f;
  carriedCount[CARRIED_ATOM] = 1;
  // Rolled only when the atom's roll fails, so a gift succeeds about 29 times in 900. The coins
  // below are rolled separately, and each of the four draws its own type.
  carriedChance[CARRIED_GIFT] = 1.0f / 30.0f;
  carriedCount[CARRIED_GIFT] = 1;
  carriedChance[CARRIED_COIN_RANDOM] = 0.1f;
  carriedCount[CARRIED_COIN_RANDOM] = 4;
  frames = findTexture(u"flyingSaucer");
  // A random starting phase keeps saucers that appear together from animating in step.
  animationPhase = localRandomFraction();
}

// ---- operations replaced ----

void FlyingSaucer::tick(double time, double dt) {
  if (Navigator* nav = navigator.get()) {
    nav->tick(time, dt);
    setPosition(nav->outPosition);
    updateXform();
  }
  if (ClientSideScope side; side.runs()) {
    animationPhase = std::fmod(animationPhase + CYCLES_PER_SECOND * static_cast<float>(dt), 1.0f);
    const auto n = frames ? static_cast<std::int32_t>(frames->skins.size()) : 0;
    // With 11 frames a phase of 0.55 gives 5.5, truncated to frame 5. Without frames n and i are
    // both 0 and the range test skips the change.
    const auto i = static_cast<std::int32_t>(animationPhase * static_cast<float>(n - 1));
    if (i >= 0 && i < n) {
      Skin* frame = frames->skins[static_cast<std::size_t>(i)].get();
      if (frame != pSkin) setSkin(frame);
    }
    // The flag is this frame's, not the last drawing's: a saucer made off screen is not yet in view.
    if (bEnginePending && !bHidden) calcVisibility();
    if (bEnginePending && bVisible) {
      // A scale of 0.5 or less gives -0.5, 0.75 gives -0.25, and 1 or more gives 0.
      const float pitch = 0.5f * std::clamp((scale.x - 0.5f) * 2.0f, 0.0f, 1.0f) - 0.5f;
      playPositionalSound(findSound(u"saucerEngine"), position, pitch, pitch);
      // Cleared after playing, so the engine sound starts once, when the saucer first comes into
      // view.
      bEnginePending = false;
    }
  }
  Enemy::tick(time, dt);
}

void FlyingSaucer::serializeFields(Packet& packet) {
  Enemy::serializeFields(packet);
  // Read into a local so that a bad value leaves variant, later used as an index, unchanged.
  std::int32_t newVariant = variant;
  packet.doInt(newVariant);
  if (packet.isWriting()) return;
  // The variant indexes the tables of four.
  if (!isValidVariant(newVariant)) packet.markMalformed();
  if (packet.isMalformed()) return;
  variant = newVariant;
}

void FlyingSaucer::netPostReplicate() {
  Enemy::netPostReplicate();
  // Worked out from the planet here, as serializeFields does not send it.
  burstCount = burstOn(GC->planet);
  basePoints = POINTS[static_cast<std::size_t>(variant)];
}

void FlyingSaucer::local_onDeath(GameObject* killer) {
  Enemy::local_onDeath(killer);
  ClientSideScope side;
  if (!side.runs()) return;
  const float s = scale.x;
  GC->effectLayer->addChild(new FlareBurst(10, position.x, position.y, position.z, 100.0f * s, 200.0f * s, 0.0f,
                                           FULL_TURN, UColor(0xff8080ffu), 5.0f * s, 1.0));
  playPositionalSound(findSound(u"explosionSmall"), position, 0.25f, 0.5f);
}

void FlyingSaucer::local_attack(const Vector3f& where, std::int32_t /*kind*/) {
  createObject<BulletZigZag>(GC->enemyShotLayer, where, STRAIGHT_DOWN, shotSpeed);
  playPositionalSound(findSound(u"zigzagZap"), position, 0.0f, 0.0f);
}

// ---- remote calls ----

void FlyingSaucer::construct(std::int32_t newVariant) { FlyingSaucerConstructRpc(this, newVariant).send(); }

void FlyingSaucer::local_construct(std::int32_t newVariant) {
  XAF_ASSERT(isValidVariant(newVariant));
  Enemy::local_construct();
  // Set before the health and scale below, which are looked up by variant.
  variant = newVariant;
  setHealth(healthOn(variant, GC->planet));
  const float size = SCALES[static_cast<std::size_t>(variant)];
  attachCircle(Vector3f(), CIRCLE_RADIUS * size);
  setScale2D(size);
}

// ---- other operations ----

std::int32_t FlyingSaucer::healthOn(std::int32_t newVariant, std::int32_t planet) {
  // Planets 0 and 1 add nothing to the variant's own health; planet 4 adds HEALTH_PER_PLANET three
  // times.
  return HEALTH_PER_PLANET * std::max(planet - 1, 0) + HEALTHS[static_cast<std::size_t>(newVariant)];
}

std::int32_t FlyingSaucer::burstOn(std::int32_t planet) { return planet >= 10 ? 3 : planet >= 5 ? 2 : 1; }
