/*
 * Runs a chicken hanging from balloons that has to be beaten stage by stage. A death below
 * MAXSTAGE normally only moves it to the next stage, which refills its health and changes its
 * sprite. At MAXSTAGE it leaves its path, spins and falls, and the next death is final. Stage
 * changes travel as remote calls, so each machine applies them in local_setEnemyStage, while the
 * falling motion itself is created on the server side only. Egg, cluck and death effects are
 * borrowed from Chicken.
 */
#include "enemy/ChickenBalloon.h"

#include <algorithm>
#include <cmath>

#include "core/ErrorManager.h"
#include "core/MathUtils.h"
#include "core/Packet.h"
#include "core/ServerSideScope.h"
#include "core/TextFormat.h"
#include "enemy/Chicken.h"
#include "enemy/ChickenBalloonCalls.h"
#include "enemy/MotionLine.h"
#include "enemy/Navigator.h"
#include "net/NetRole.h"
#include "net/NewObject.h"
#include "player/GameControllerInterface.h"
#include "render/NamedResources.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(ChickenBalloon, Enemy, 0x538a925c)

namespace {

constexpr float BOUNCE_HEIGHT = 8.0f;  // the jump on a hit
constexpr float SWING_RATE = 4.0f;     // radians of swing phase per second
constexpr float SWING_ROLL = 0.1f;     // the largest roll of the swing
constexpr float FALL_SPIN = 6.0f;      // radians per second once the balloons are gone
constexpr float FALL_SPEED = 100.0f;   // units per second
constexpr float FALL_DEPTH = -1.2f;    // the fall ends this many half screens below the centre
constexpr float CIRCLE_RADIUS = 16.0f;
constexpr float CIRCLE_DROP = -30.0f;  // the body hangs below the balloons
constexpr float EGG_DROP = 40.0f;      // the egg starts this far below the balloons' centre
constexpr std::int32_t SMOKE_PUFFS = 5;

}  // namespace

ChickenBalloon::ChickenBalloon() : bounce(3, 4.0f, true, false) {
  setSkin(findSkin(u"chickenBalloon:0"));
  const auto carry = [this](CarriedKind kind, float chance) {
    carriedChance[kind] = chance;
    carriedCount[kind] = 1;
  };
  carry(CARRIED_FOOD_7, 1.0f / 60.0f);
  carry(CARRIED_FOOD_6, 0.025f);
  carry(CARRIED_FOOD_2_TO_5, 0.05f);
  carry(CARRIED_FOOD_0, 1.0f);
}

// ---- operations replaced ----

void ChickenBalloon::tick(double time, double dt) {
  if (Navigator* nav = navigator.get()) {
    nav->tick(time, dt);
    const Vector3f& out = nav->outPosition;
    // The swing does not move the body, only rolls it; the hit's bounce is added to the path's
    // height.
    setPosition(Vector3f(out.x, out.y + bounce.value, out.z));
  }
  if (stage < MAXSTAGE) {
    swingPhase = std::fmod(swingPhase + SWING_RATE * static_cast<float>(dt), FULL_TURN);
    // fmod keeps the sign of its input, so a negative phase is brought back up by one turn.
    if (swingPhase < 0.0f) swingPhase += FULL_TURN;
    rotation.z = SWING_ROLL * std::cos(swingPhase);
  } else {
    rotation.z += FALL_SPIN * static_cast<float>(dt);
  }
  // rotation.z is written directly above, so the transform has to be rebuilt for the roll to show.
  updateXformOf(XFORM_LINEAR);
  bounce.tick(time, dt);
  Enemy::tick(time, dt);
}

void ChickenBalloon::serializeFields(Packet& packet) {
  Enemy::serializeFields(packet);
  std::int32_t newStage = stage;
  packet.doInt(newStage);
  // Unlike the stage, the phase is read straight into its field, even if the packet then proves
  // malformed; tick wraps it.
  packet.doFloat16(swingPhase);
  if (packet.isWriting()) return;
  // A stage past the frames would show no sprite and never fall.
  if (!isValidStage(newStage)) packet.markMalformed();
  if (packet.isMalformed()) return;
  stage = newStage;
}

void ChickenBalloon::netPostReplicate() {
  Enemy::netPostReplicate();
  attackIntervalMin = 3.0;
  attackIntervalMax = 10.0;
  // Planets 0 and 1 give 5000 points, planet 4 gives (3 + 5) * 1000 = 8000.
  basePoints = (std::max(GC->planet - 1, 0) + 5) * 1000;
  updateSkin();
}

void ChickenBalloon::local_onHit(float x, float y, float z, bool /*bFatal*/) {
  // The bounce also plays for a fatal hit, because the chicken may survive one by losing a stage.
  bounce.set(BOUNCE_HEIGHT);
  bounce.setTarget(0.0f, 0.0f);
  // A falling chicken has nothing left to pluck.
  if (stage < MAXSTAGE) Chicken::pluck(*this, lastPluckTime, Vector3f(x, y, z));
}

void ChickenBalloon::local_onDeath(GameObject* killer) {
  // Health at or below OVERKILL_HEALTH skips the remaining stages and kills at once.
  if (stage < MAXSTAGE && health > OVERKILL_HEALTH) {
    if (stage < MAXSTAGE - 1) {
      // The pitch climbs with each pop: -0.25 at stage 0, 0.375 at stage 2. The same value is
      // passed twice, whereas the last step before the fall plays a deflating sound instead.
      const float pitch = -0.25f + 1.25f * static_cast<float>(stage) / 4.0f;
      playPositionalSound(findSound(u"balloonPop"), position, pitch, pitch);
    } else {
      playPositionalSound(findSound(u"balloonDeflate"), position, 0.0f, 0.35f);
    }
    setEnemyStage(stage + 1);
    return;
  }
  Enemy::local_onDeath(killer);
  Chicken::showDeath(*this, SMOKE_PUFFS);
}

void ChickenBalloon::local_attack(const Vector3f& where, std::int32_t /*kind*/) {
  Chicken::layEgg(*this, where, EGG_DROP);
}

// ---- remote calls ----

void ChickenBalloon::construct(std::int32_t startingStage) { ChickenBalloonConstructRpc(this, startingStage).send(); }

void ChickenBalloon::setEnemyStage(std::int32_t value) { ChickenBalloonSetStageRpc(this, value).send(); }

void ChickenBalloon::local_construct(std::int32_t first) {
  {
    // Unsigned, a negative stage lies past the top as well.
    const auto startingStage = static_cast<std::uint32_t>(first);
    XAF_ASSERT(startingStage < MAXSTAGE);
  }
  Enemy::local_construct();
  // This also sets the health and the sprite, so neither is set separately here.
  setEnemyStage(first);
  attachCircle(Vector3f(0.0f, CIRCLE_DROP, 0.0f), CIRCLE_RADIUS);
}

void ChickenBalloon::local_setEnemyStage(std::int32_t value) {
  stage = value;
  if (stage == MAXSTAGE) {
    Navigator* nav = navigator.get();
    // The old path goes on every machine, before the server side adds the fall to the same
    // Navigator. Without a Navigator the chicken only spins in place.
    if (nav) nav->clear();
    if (ServerSideScope side; side.runs() && nav) {
      nav->setRemoveWhenDone(true);
      // On a screen 600 high this is -1.2 * 300 = -360, which is 60 units past the lower edge, so
      // the chicken is out of sight when the line ends and the Navigator's removal applies.
      // Keeping the current x makes the fall vertical.
      const float bottom = FALL_DEPTH * 0.5f * static_cast<float>(getScreenHeight());
      createObjectWith<MotionLine>(nav, [&](MotionLine& fall) {
        fall.setTarget(FALL_SPEED, false, Vector3f(nav->outPosition.x, bottom, 0.0f));
      });
    }
  }
  // Runs for every stage, the falling one included, so health left below zero by the last hit does
  // not carry over.
  setHealth(healthOn(GC->planet));
  updateSkin();
}

// ---- other operations ----

void ChickenBalloon::updateSkin() {
  Skin* frame = findSkin(formatString(u"chickenBalloon:%d", stage));
  // Both a stage change and replication end up here, so an unchanged frame skips the work.
  if (frame == pSkin) return;
  setSkin(frame);
  updateXform();
}

// Planets 0 and 1 give 100 per stage, planet 5 gives (4 + 4) * 25 = 200.
std::int32_t ChickenBalloon::healthOn(std::int32_t planet) { return (std::max(planet - 1, 0) + 4) * 25; }
