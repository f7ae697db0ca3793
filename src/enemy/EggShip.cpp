/*
 * Flies a ship along its Navigator's path and has it shoot eggs out of its tail. Each tick copies
 * the Navigator's place and angle into the ship before the enemy's tick runs. Eggs are made on the
 * server alone, while hit sounds and the explosion belong to the client side. The ricochet helper
 * is handed its hull and time of last sound, so it keeps no state itself.
 */
#include "enemy/EggShip.h"

#include <algorithm>
#include <numbers>

#include "core/ClientSideScope.h"
#include "core/ErrorManager.h"
#include "core/LocalRandom.h"
#include "core/MathUtils.h"
#include "core/ServerSideScope.h"
#include "core/TextFormat.h"
#include "enemy/Egg.h"
#include "enemy/EggShipCalls.h"
#include "enemy/Navigator.h"
#include "net/NetRole.h"
#include "net/NewObject.h"
#include "player/CollisionCircle.h"
#include "player/GameControllerInterface.h"
#include "render/ExplosionBurst.h"
#include "render/NamedResources.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(EggShip, Enemy, 0xb72ce087)

namespace {

constexpr float CIRCLE_RADIUS = 40.0f;
constexpr std::int32_t RICOCHET_COUNT = 3;  // "ricochet1" to 3

}  // namespace

EggShip::EggShip() {
  // Both bounds are equal, so the pause between attacks has no random spread.
  attackIntervalMin = 3.0;
  attackIntervalMax = 3.0;
  burstCount = 4;
  burstInterval = 0.25;
  basePoints = 7000;
  carriedChance[CARRIED_COIN_RANDOM] = 0.1f;
  carriedCount[CARRIED_COIN_RANDOM] = 4;
  setSkin(findSkin(u"eggShip:0"));
}

// ---- operations replaced ----

void EggShip::tick(double time, double dt) {
  if (Navigator* nav = navigator.get()) {
    // The Navigator has to tick before its outputs are read, or the ship would trail one tick
    // behind. Without a Navigator the ship keeps its place.
    nav->tick(time, dt);
    position = nav->outPosition;
    rotation.z = nav->outAngle;
    // local_attack finds the tail through this transform, so it must follow every direct change of
    // position or angle.
    updateXformOf(XFORM_POSITION | XFORM_LINEAR);
  }
  Enemy::tick(time, dt);
}

void EggShip::local_onHit(float x, float y, float z, bool bFatal) {
  ricochet(*this, lastRicochetTime, Vector3f(x, y, z), bFatal);
}

void EggShip::local_onDeath(GameObject* killer) {
  Enemy::local_onDeath(killer);
  ClientSideScope side;
  if (!side.runs()) return;
  GC->effectLayer->addChild(new ExplosionBurst(5, position.x, position.y, position.z, 25.0f, 100.0f, 0.0f, FULL_TURN,
                                               4.0f, 5.0f, UColor(0xffff8080u), 1.0, 2.0));
  playPositionalSound(findSound(u"explosionMedium"), position, 0.0f, 0.5f);
}

// Both parameters go unused: the egg's start and direction come from the ship's own transform and
// heading.
void EggShip::local_attack(const Vector3f& /*position*/, std::int32_t /*kind*/) {
  // The server alone makes the egg; the clients receive it as it is made.
  if (ServerSideScope side; side.runs()) {
    const Vector3f tail = xform.transformCoord(Vector3f(TAIL_X, 0.0f, 0.0f));
    const Navigator* nav = navigator.get();
    // Half a turn from the heading: a ship flying at angle 0 shoots at π. Without a Navigator the
    // drawn angle stands in.
    const float backwards = (nav ? nav->outAngle : rotation.z) + std::numbers::pi_v<float>;
    // The flags false and true pick frame 3 of "egg".
    createObject<Egg>(GC->enemyShotLayer, tail, backwards, EGG_SPEED, false, true);
  }
  // Outside the server's block, so the sound isn't tied to making the egg.
  playPositionalSound(findSound(u"tubePop"), position, 0.5f, 0.7f);
}

// ---- remote calls ----

void EggShip::construct() { EggShipConstructRpc(this).send(); }

void EggShip::local_construct() {
  Enemy::local_construct();
  const std::int32_t planet = GC->planet;
  // Planets 0 and 1 both give 1000 health, and each further planet adds 200: planet 2 gives 1200,
  // planet 12 gives 3200.
  setHealth(healthOn(planet));
  attachCircle(Vector3f(), CIRCLE_RADIUS);
}

// ---- other operations ----

std::int32_t EggShip::healthOn(std::int32_t planet) { return (std::max(planet - 1, 0) + 5) * 200; }

void EggShip::ricochet(GameObject& hull, double& lastRicochet, const Vector3f& where, bool bFatal) {
  ClientSideScope side;
  // A fatal hit makes no ricochet; local_onDeath plays the explosion instead.
  if (!side.runs() || bFatal) return;
  const double now = gameTime();
  // The time moves on only when a sound plays, so steady fire can't keep pushing the next ricochet
  // away.
  if (now <= lastRicochet + RICOCHET_SPACING) return;
  const auto which = 1 + static_cast<std::int32_t>(localRandom() % RICOCHET_COUNT);
  hull.playPositionalSound(findSound(formatString(u"ricochet%d", which)), where, -0.25f, 0.25f);
  lastRicochet = now;
}
