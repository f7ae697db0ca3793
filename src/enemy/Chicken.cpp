/*
 * Animates a chicken along its Navigator's path and handles its hits, death, eggs and skin. One
 * wing phase drives the body's bob, its squash and the wing frame, so these stay in step. Values
 * that follow from the planet and the wave's progress are computed on each machine in
 * netPostReplicate and local_construct. Draws that must match everywhere use the shared netRandom,
 * while blinks and the choice of cries use the local generator. The static helpers layEgg, pluck
 * and showDeath work on a bird passed in, so other kinds of chicken can use them.
 */
#include "enemy/Chicken.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/ClientSideScope.h"
#include "core/ErrorManager.h"
#include "core/LocalRandom.h"
#include "core/MathUtils.h"
#include "core/Packet.h"
#include "core/TextFormat.h"
#include "enemy/ChickenCalls.h"
#include "enemy/Egg.h"
#include "enemy/Navigator.h"
#include "net/NetRole.h"
#include "net/NewObject.h"
#include "player/CollisionCircle.h"
#include "player/GameControllerInterface.h"
#include "player/GameEffects.h"
#include "render/NamedResources.h"
#include "render/SmokeBurst.h"
#include "render/Texture.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(Chicken, Enemy, 0x1fba92f5)

namespace {

// The body skin of a plain chicken by planet.
constexpr std::array<std::int32_t, GameControllerInterface::PLANET_COUNT> PLANET_SKINS = {0,  0,  3,  6, 9, 12, 12,
                                                                                          15, 18, 21, 0, 0, 24};
constexpr float BOB_HEIGHT = 4.0f;      // up and down once per wing beat
constexpr float SQUASH = 32.0f;         // 1 / the largest change of width, at constant area
constexpr float BANKING_TILT = -0.5f;   // the roll of a banking chicken heading right
constexpr float HIT_JOLT = 8.0f;        // the body's jump on a hit
constexpr float CIRCLE_RADIUS = 16.0f;  // times bodyScale
constexpr float CIRCLE_DROP = -8.0f;    // the circle's centre below the body's
constexpr float EGG_DROP = 10.0f;       // the egg starts this far below the body
constexpr float EGG_SPEED_MIN = 50.0f;
constexpr float EGG_SPEED_SPREAD = 50.0f;               // at the start of the game
constexpr float EGG_SPEED_SPREAD_BY_PROGRESS = 200.0f;  // added to the spread at full progress
constexpr std::int32_t CRY_COUNT = 6;                   // "chickPluck1" to 6, "chickDie1" to 6
constexpr std::int32_t SMOKE_PUFFS = 4;                 // of a death

void checkPlanet(std::int32_t planet) { XAF_ASSERT(planet >= 0 && planet < GameControllerInterface::PLANET_COUNT); }

// Planets 0 and 1 count as the first; every later one adds one.
std::int32_t planetStep(std::int32_t planet) { return std::max(planet - 1, 0); }

}  // namespace

Chicken::Chicken() : hitOffset(3, 4.0f, true, false) {
  const float u1 = localRandomFraction();
  const float u2 = localRandomFraction();
  const float v = localRandomFraction();
  // One chicken in twenty keeps its eyes shut most of the time.
  blinkDuration = v < 0.05f ? 1.5f : 0.05f + 0.2f * u1;
  // Only a starting value: local_construct replaces it.
  flapPhase = u2;
  wingsSkin = findTexture(u"chickenWings");
  wings.bSkipVisibility = true;
  blink.bSkipVisibility = true;
  blink.setSkin(findSkin(u"chickenBlink:0"));
}

// ---- operations replaced ----

void Chicken::tick(double time, double dt) {
  Navigator* nav = navigator.get();
  if (nav) nav->tick(time, dt);
  // Keeps the phase in [0, 1) as long as flapRate and dt are not negative: 0.95 + 0.1 wraps to
  // 0.05.
  flapPhase = std::fmod(flapPhase + flapRate * static_cast<float>(dt), 1.0f);
  const float c = std::cos(FULL_TURN * flapPhase);
  if (nav) {
    const Vector3f& out = nav->outPosition;
    // At phase 0 the cosine is 1 and the body is 4 units below the path; at phase 0.5 it is 4
    // above. The jolt is read before hitOffset advances at the end of the tick.
    const Vector3f place(out.x, out.y - BOB_HEIGHT * c + hitOffset.value, out.z);
    const float heading = nav->outAngle;
    // A banking chicken rolls by -0.5 heading right, 0.5 heading left and not at all heading
    // straight up or down. Otherwise the body turns with the path, and a heading of a quarter turn
    // (up) leaves the sprite unrotated.
    const Vector3f turn(0.0f, 0.0f, bBanking ? BANKING_TILT * std::cos(heading) : heading - QUARTER_TURN);
    // The width is multiplied by k and the height divided by it, so the area stays the same: at
    // the lowest point the body is 33/32 wide and 32/33 high.
    const float k = 1.0f + c / SQUASH;
    const Vector3f size(bodyScale * k, bodyScale / k, 1.0f);
    setPlacement(nullptr, &place, &turn, &size);
  }
  if (ClientSideScope side; side.runs()) {
    // The frames run 0 → n - 1 → 0 once per beat; a missing frame keeps the previous one.
    const auto n = wingsSkin ? static_cast<std::int32_t>(wingsSkin->skins.size()) : 0;
    // Folds the phase into a rise and fall between 0 and 0.5. With 9 frames, phases 0.25 and 0.75
    // both give w = 0.25 and frame 4, and phase 0.5 gives frame 8. With no frames, the range test
    // below yields null.
    const float w = flapPhase < 0.5f ? flapPhase : 1.0f - flapPhase;
    const auto i = static_cast<std::int32_t>(2.0f * w * static_cast<float>(n - 1));
    Skin* frame = i >= 0 && i < n ? wingsSkin->skins[static_cast<std::size_t>(i)].get() : nullptr;
    wings.setPlacement(frame, &position, &rotation, &scale);
  }
  blinkTimer -= dt;
  // A new cycle lasts 0.2 to 2 s. The timer starts at 0, so the first tick that passes time draws
  // one.
  if (blinkTimer <= 0.0) blinkTimer = 0.2f + 1.8f * localRandomFraction();
  hitOffset.tick(time, dt);
  Enemy::tick(time, dt);
}

void Chicken::render() {
  if (!bHidden) wings.render();
  Enemy::render();
  // The timer counts down, so the eyes shut at the end of a cycle: with a duration of 0.15, a 1 s
  // cycle shows them open for 0.85 s. A cycle no longer than blinkDuration is spent with them
  // shut.
  if (bHidden || !isDetailHigh() || blinkTimer >= blinkDuration) return;
  blink.setPlacement(nullptr, &position, &rotation, &scale);
  blink.render();
}

void Chicken::serializeFields(Packet& packet) {
  Enemy::serializeFields(packet);
  // Both values are read into locals, so a malformed packet changes neither field.
  std::int32_t newSkin = skin;
  bool bNewBanking = bBanking;
  packet.doInt(newSkin);
  packet.doBool(bNewBanking);
  if (packet.isWriting()) return;
  // A peer's skin that names no body would end the program in updateSkinEnum.
  if (!isValidSkin(newSkin)) packet.markMalformed();
  if (packet.isMalformed()) return;
  skin = newSkin;
  bBanking = bNewBanking;
}

void Chicken::netPostReplicate() {
  Enemy::netPostReplicate();
  const std::int32_t planet = GC->planet;
  checkPlanet(planet);
  attackIntervalMin = 3.0;
  attackIntervalMax = 30.0;
  basePoints = pointsOn(planet);
  const float p = GC->waveProgress;
  const auto carry = [this](CarriedKind kind, float chance) {
    carriedChance[kind] = chance;
    carriedCount[kind] = 1;
  };
  // From the start to full progress the atom's chance rises from 1/45 to 1/30, and the gift's from
  // 1/50 to 1/30. CARRIED_COIN_2 is left out of this table, so the special chicken's coins are not
  // overwritten here.
  carry(CARRIED_ATOM, 1.0f / (45.0f - 15.0f * p));
  carry(CARRIED_GIFT, 1.0f / (50.0f - 20.0f * p));
  carry(CARRIED_FOOD_1, 0.014285714f);
  carry(CARRIED_FOOD_2_TO_5, 0.05f);
  carry(CARRIED_FOOD_0, 0.8f);
  updateSkinEnum();
}

void Chicken::local_onHit(float x, float y, float z, bool bFatal) {
  // A fatal hit is left to local_onDeath, which plays its own cry.
  if (bFatal) return;
  hitOffset.set(HIT_JOLT);
  // Jumps to the full jolt first, then heads back to 0; in the other order the target would be set
  // before the jump.
  hitOffset.setTarget(0.0f, 0.0f);
  pluck(*this, lastPluckTime, Vector3f(x, y, z));
}

void Chicken::local_onDeath(GameObject* killer) {
  Enemy::local_onDeath(killer);
  showDeath(*this, SMOKE_PUFFS);
}

void Chicken::local_attack(const Vector3f& where, std::int32_t /*kind*/) { layEgg(*this, where, EGG_DROP); }

// ---- remote calls ----

void Chicken::construct() { ChickenConstructRpc(this).send(); }

void Chicken::setSkin(std::int32_t value) { ChickenSetSkinRpc(this, value).send(); }

void Chicken::setBanking(bool flag) { ChickenSetBankingRpc(this, flag).send(); }

void Chicken::local_construct() {
  Enemy::local_construct();
  const std::int32_t planet = GC->planet;
  checkPlanet(planet);
  setHealth(healthOn(planet));
  std::int32_t newSkin = skinOn(planet);
  // The draw comes from the shared generator, so every machine must make it, and in the same order
  // as the wing-beat draw below, to agree on which chicken is special.
  if (THEROLE->netRandom.getI(SPECIAL_ODDS) == 0) {
    carriedChance[CARRIED_COIN_2] = 1.0f;
    carriedCount[CARRIED_COIN_2] = 3;
    newSkin = STICKY_SKIN;
  }
  setSkin(newSkin);
  // The radius is taken from bodyScale at this moment; a later change of bodyScale does not resize
  // the circle here.
  attachCircle(Vector3f(0.0f, CIRCLE_DROP, 0.0f), CIRCLE_RADIUS * bodyScale);
  // Every machine shows the same wing beat.
  flapPhase = THEROLE->netRandom.getF(1.0f);
}

void Chicken::local_setSkin(std::int32_t value) {
  // Whatever route brings in STICKY_SKIN, it stays. The planet table also gives 24 for planet 12,
  // so later skin changes have no effect on chickens made there.
  if (skin != STICKY_SKIN) skin = value;
  updateSkinEnum();
}

// ---- other operations ----

void Chicken::layEgg(GameObject& layer, const Vector3f& where, float drop) {
  assertRoleTakesNewObjects();
  // A shared draw: the egg falls alike on every machine.
  const float speed =
      EGG_SPEED_MIN + THEROLE->netRandom.getF(EGG_SPEED_SPREAD + EGG_SPEED_SPREAD_BY_PROGRESS * GC->waveProgress);
  // The speed lies between 50 and 100 at the start of the game and between 50 and 300 at full
  // progress.
  createObject<Egg>(GC->enemyShotLayer, Vector3f(where.x, where.y - drop, where.z), -QUARTER_TURN, speed, true, false);
  layer.playPositionalSound(findSound(u"eggDrop"), where, -0.25f, 0.25f);
}

void Chicken::pluck(GameObject& bird, double& lastPluck, const Vector3f& where) {
  const double now = gameTime();
  // The time is stored only when a sound plays, so steady hits cannot postpone the next one: hits
  // at 10.0, 10.3 and 10.6 s sound at 10.0 and 10.6. The caller owns lastPluck, which gives each
  // bird its own spacing.
  if (now <= lastPluck + PLUCK_SPACING) return;
  const auto cry = 1 + static_cast<std::int32_t>(localRandom() % CRY_COUNT);
  bird.playPositionalSound(findSound(formatString(u"chickPluck%d", cry)), where, 0.0f, 0.2f);
  lastPluck = now;
}

void Chicken::showDeath(GameObject& bird, std::int32_t smokeCount) {
  ClientSideScope side;
  if (!side.runs()) return;
  const Vector3f& at = bird.position;
  GC->effectLayer->addChild(new SmokeBurst(smokeCount, at.x, at.y, at.z, 10.0f, 50.0f, 0.0f, FULL_TURN, 1.0f, 2.0f,
                                           UColor(0xffffffffu), 1.0, 2.0));
  if (isDetailHigh()) {
    const float u1 = localRandomFraction();
    const float u2 = localRandomFraction();
    GC->effectLayer->addChild(GameEffects::get(u"makeFeather").makeFeather(at, FULL_TURN * u2, 25.0f + 25.0f * u1));
  }
  const auto cry = 1 + static_cast<std::int32_t>(localRandom() % CRY_COUNT);
  bird.playPositionalSound(findSound(formatString(u"chickDie%d", cry)), at, 0.0f, 0.2f);
}

void Chicken::updateSkinEnum() {
  if (!isValidSkin(skin)) XAF_FATAL(u"Unknown skin.");
  // Uses Renderable's overload, which takes the sprite; the one that takes a number would send
  // another remote call.
  Renderable::setSkin(findSkin(formatString(u"chickenBody:%d", skin)));
}

// Planets 0 and 1 give 100, planet 2 gives 200 and planet 12 gives 1200.
std::int32_t Chicken::healthOn(std::int32_t planet) { return 100 * (planetStep(planet) + 1); }

// From 1000 points on planets 0 and 1 up to 2100 on planet 12.
std::int32_t Chicken::pointsOn(std::int32_t planet) { return 100 * (10 + planetStep(planet)); }

std::int32_t Chicken::skinOn(std::int32_t planet) {
  checkPlanet(planet);
  return PLANET_SKINS[static_cast<std::size_t>(planet)];
}
