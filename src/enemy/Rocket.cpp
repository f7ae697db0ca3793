/*
 * Flies the rocket along its Navigator's path and gives it its trail, launch sound and explosion.
 * Each tick advances the Navigator, copies its output to the rocket, lets clients add the effects,
 * and ends with the enemy's tick. The explosion goes out as a call, and bExploded, kept on each
 * machine, reduces repeated calls to one effect.
 */
#include "enemy/Rocket.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/ClientSideScope.h"
#include "core/MathUtils.h"
#include "enemy/Navigator.h"
#include "enemy/RocketCalls.h"
#include "player/GameControllerInterface.h"
#include "render/ExplosionBurst.h"
#include "render/NamedResources.h"
#include "render/SmokeBurst.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(Rocket, Enemy, 0xc757c1a8)

namespace {

constexpr float HALF_TURN = std::numbers::pi_v<float>;

}  // namespace

Rocket::Rocket() {
  basePoints = 2500;
  setSkin(findSkin(u"rocket:0"));
  carriedChance[CARRIED_COIN_RANDOM] = 1.0f;
  carriedCount[CARRIED_COIN_RANDOM] = 1;
}

// ---- operations replaced ----

void Rocket::tick(double time, double dt) {
  Navigator* nav = navigator.get();
  if (nav) {
    // The rocket drives its Navigator itself, and does so before reading outPosition and outAngle;
    // the other way round it would show the previous tick's place.
    nav->tick(time, dt);
    setPosition(nav->outPosition);
  }
  if (ClientSideScope side; side.runs() && nav) {
    const float heading = nav->outAngle;
    setRoll(heading);
    trailTimer += dt;
    if (trailTimer >= trailInterval) {
      // Starts again from zero instead of subtracting the interval, so a tick makes at most one
      // puff: a dt of 0.2 leaves one, not four.
      trailTimer = 0.0;
      // The opposite of the heading: flying at angle 0, the rocket leaves its puff 25 units to the
      // left of its centre.
      const float back = heading + HALF_TURN;
      const Vector3f from = nav->outPosition + Vector3f(std::cos(back), std::sin(back), 0.0f) * TRAIL_OFFSET;
      auto* puff = new ExplosionBurst(1, from.x, from.y, from.z, 10.0f, 50.0f, back, HALF_TURN / 256.0f, 1.0f, 2.0f,
                                      UColor(0xffff8080u), 2.0, 2.0);
      GC->backEffectLayer->insertChildBefore(puff, static_cast<XafBase*>(GC->backEffectLayer->firstChild));
    }
    // The engine finds what is in view as it draws; the launch waits until the rocket is.
    if (!bHidden) calcVisibility();
    if (bLaunchSoundPending && bVisible) {
      playPositionalSound(findSound(u"rocketSound"), position, -0.25f, 0.25f);
      // Cleared only once the sound has been played, so a rocket that starts out of view keeps its
      // launch for later.
      bLaunchSoundPending = false;
    }
  }
  Enemy::tick(time, dt);
}

void Rocket::local_onDeath(GameObject* killer) {
  Enemy::local_onDeath(killer);
  explode();
}

// ---- remote calls ----

void Rocket::construct() { RocketConstructRpc(this).send(); }

void Rocket::explode() { RocketExplodeRpc(this).send(); }

void Rocket::local_construct() {
  Enemy::local_construct();
  // The first planet gives 100 and the third 500; a planet number below 1 counts as the first.
  setHealth(healthOn(GC->planet));
  attachCircle(Vector3f(), CIRCLE_RADIUS);
}

void Rocket::local_explode() {
  if (bExploded) return;
  // Set before the client check, so that a machine without effects also remembers the explosion.
  bExploded = true;
  ClientSideScope side;
  if (!side.runs()) return;
  GC->effectLayer->addChild(new SmokeBurst(5, position.x, position.y, position.z, 20.0f, 100.0f, 0.0f, HALF_TURN, 3.0f,
                                           4.0f, UColor(0xff606060u), 2.0, 2.0));
  GC->effectLayer->addChild(new SmokeBurst(5, position.x, position.y, position.z, 20.0f, 80.0f, 0.0f, HALF_TURN, 2.0f,
                                           3.0f, UColor(0xffa0a0a0u), 2.0, 2.0));
  playPositionalSound(findSound(u"explosionMedium"), position, -0.25f, -0.25f);
  GC->shakeScreen(SHAKE_AMPLITUDE, SHAKE_TIME);
}

// ---- other operations ----

std::int32_t Rocket::healthOn(std::int32_t planet) { return 100 + 200 * std::max(planet - 1, 0); }
