#include "enemy/boss/BossChicken.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "core/ClientSideScope.h"
#include "core/ErrorManager.h"
#include "core/LocalRandom.h"
#include "core/MathUtils.h"
#include "core/Packet.h"
#include "core/ServerSideScope.h"
#include "core/TextFormat.h"
#include "enemy/Egg.h"
#include "enemy/MotionBezier.h"
#include "enemy/Navigator.h"
#include "enemy/boss/BossChickenCalls.h"
#include "net/NetRole.h"
#include "net/NewObject.h"
#include "player/GameControllerInterface.h"
#include "player/GameEffects.h"
#include "render/BendableQuad.h"
#include "render/ExplosionBurst.h"
#include "render/FlareBurst.h"
#include "render/NamedResources.h"
#include "render/SmokeBurst.h"
#include "render/Texture.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BossChicken, Enemy, 0xb7af9f8c)

namespace {

constexpr float PI = std::numbers::pi_v<float>;
// The entry path comes straight down from this fraction of the screen height to the second.
constexpr float ENTRY_FROM = 0.75f;
constexpr float ENTRY_TO = 0.25f;
constexpr float PATH_TANGENT = 200.0f;  // of the entry and wander paths
constexpr float BOB_RATE = 0.5f;        // bobs per second
constexpr float BOB_HEIGHT = 16.0f;
constexpr float BOB_SQUASH = 0.03125f;
constexpr float HIT_WOBBLE = 0.05f;
constexpr float LEAN = PI / 16.0f;         // towards where it flies, sideways
constexpr float FLINCH_FADE = 2.0f;        // per second
constexpr float HEAD_FLINCH_GAIN = 1.25f;  // the last head frame until the flinch falls below 0.8
// The wings swing from WING_UP (body at the top of its bob) to WING_UP + WING_SWING, and flutter
// after a hit.
constexpr float WING_UP = -PI / 4.0f;
constexpr float WING_SWING = 9.0f * PI / 16.0f;
constexpr float WING_FLUTTER = 0.25f;
constexpr float WING_FLUTTER_RATE = 64.0f;  // radians per second
constexpr float FOOT_SWING = 1.0f / 8.0f;   // of the wing's angle
constexpr std::int32_t WING_ANCHOR = 4;     // the middle of the left edge
const Vector3f HEAD_OFFSET(0.0f, -2.0f, 0.0f);
// The circles: offsets in the boss's own space, radii before bodyScale.
struct CircleSpec {
  Vector3f offset;
  float radius;
};
const CircleSpec CIRCLES[] = {
    {{0.0f, -32.0f, 0.0f}, 50.0f}, {{64.0f, 0.0f, 0.0f}, 32.0f}, {{-64.0f, 0.0f, 0.0f}, 32.0f}};
// An egg leaves within this box around the body, before bodyScale: x in [-50, 50), y in [-50, 0).
constexpr float EGG_SPREAD_X = 100.0f;
constexpr float EGG_SPREAD_Y = 50.0f;
// Feathers fly 50 to 200 units.
constexpr float FEATHER_REACH = 50.0f;
constexpr float FEATHER_REACH_SPREAD = 150.0f;
constexpr std::int32_t PLUCK_COUNT = 6;  // "chickPluck1" to 6

// A carried table's entry; a variant's entries end at the first of no count.
struct CarriedEntry {
  Enemy::CarriedKind kind;
  float chance;
  std::int32_t count;
};
using CarriedTable = std::array<CarriedEntry, 6>;
constexpr CarriedTable CARRIED_A = {{{Enemy::CARRIED_FOOD_8, 1.0f, 1},
                                     {Enemy::CARRIED_FOOD_7, 1.0f, 1},
                                     {Enemy::CARRIED_FOOD_6, 1.0f, 1},
                                     {Enemy::CARRIED_FOOD_2_TO_5, 1.0f, 5},
                                     {Enemy::CARRIED_FOOD_0, 1.0f, 10}}};
constexpr CarriedTable CARRIED_B = {{{Enemy::CARRIED_GIFT, 1.0f, 1},
                                     {Enemy::CARRIED_FOOD_8, 1.0f, 1},
                                     {Enemy::CARRIED_FOOD_7, 1.0f, 1},
                                     {Enemy::CARRIED_FOOD_6, 1.0f, 1},
                                     {Enemy::CARRIED_FOOD_2_TO_5, 1.0f, 1},
                                     {Enemy::CARRIED_FOOD_0, 1.0f, 5}}};
constexpr CarriedTable CARRIED_C = {{{Enemy::CARRIED_ATOM, 0.5f, 1},
                                     {Enemy::CARRIED_GIFT, 1.0f, 1},
                                     {Enemy::CARRIED_FOOD_7, 1.0f, 1},
                                     {Enemy::CARRIED_FOOD_6, 1.0f, 1},
                                     {Enemy::CARRIED_FOOD_2_TO_5, 1.0f, 1},
                                     {Enemy::CARRIED_FOOD_0, 1.0f, 3}}};

// Each variant's numbers, A to C.
struct VariantNumbers {
  std::int32_t points;
  std::int32_t health;
  double attackIntervalMin;
  double attackIntervalMax;
  double attackFirstDelay;
  float travelSpeed;
  float eggSpeedMin;
  float eggSpeedMax;
  float wanderBottom;  // of the wander box
  float bodyScale;
  const CarriedTable& carried;
};
// clang-format off
constexpr VariantNumbers VARIANTS[] = {
    // points, health, attack pauses and first attack, travel speed, egg speeds, wander bottom, size, carried
    {10000,  50000, 3.0,  10.0, 6.0, 60.0f,  50.0f, 150.0f, 0.0f,   1.0f, CARRIED_A},
    {100000, 60000, 0.25, 1.5,  3.0, 80.0f,  50.0f, 200.0f, -50.0f, 1.0f, CARRIED_B},
    {100000, 40000, 0.5,  2.0,  3.0, 100.0f, 50.0f, 250.0f, -50.0f, 0.7f, CARRIED_C},
};
// clang-format on

}  // namespace

BossChicken::BossChicken() : parts{&rightWing, &leftWing, &rightFoot, &leftFoot, &body, &head} {
  resistMask = DAMAGE_NEUTRON;
  weakMask = DAMAGE_PELLET | DAMAGE_FORK;
  attackFirstDelay = 3.0;
  const std::int32_t segments = isDetailHigh() ? WING_SEGMENTS : WING_SEGMENTS_LOW;
  for (Renderable* wing : {&rightWing, &leftWing}) {
    // The strip must exist before its source is set: setWingSource lays it out.
    auto* strip = new BendableQuad;
    strip->segmentCount = segments;
    wing->bOwnsSkin = true;
    wing->bSkipVisibility = true;
    wing->pSkin = strip;
    setWingSource(*wing, *findQuad(u"chickenBossWing:0"));
  }
  leftWing.setScale(-1.0f, 1.0f, 1.0f);
  for (Renderable* part : {&body, &rightFoot, &leftFoot, &head}) part->bSkipVisibility = true;
  body.setSkin(findSkin(u"chickenBoss:0"));
  rightFoot.setSkin(findSkin(u"chickenBoss:1"));
  leftFoot.setSkin(findSkin(u"chickenBoss:1"));
  leftFoot.setScale(-1.0f, 1.0f, 1.0f);
  headSprite = findTexture(u"chickenBossHeadXmas");
  head.setPosition(HEAD_OFFSET);
  if (!headSprite->skins.empty()) head.setSkin(headSprite->skins.front().get());
  updateXform();
}

BossChicken::BossChicken(Variant variant) : BossChicken() {
  const VariantNumbers& numbers = VARIANTS[variant];
  basePoints = numbers.points;
  initialHealth = numbers.health;
  attackIntervalMin = numbers.attackIntervalMin;
  attackIntervalMax = numbers.attackIntervalMax;
  attackFirstDelay = numbers.attackFirstDelay;
  travelSpeed = numbers.travelSpeed;
  eggSpeedMin = numbers.eggSpeedMin;
  eggSpeedMax = numbers.eggSpeedMax;
  wanderRect.bottom = numbers.wanderBottom;
  bodyScale = numbers.bodyScale;
  for (const CarriedEntry& entry : numbers.carried) {
    if (entry.count == 0) break;
    setCarried(entry.kind, entry.chance, entry.count);
  }
}

// ---- operations replaced ----

void BossChicken::tick(double time, double dt) {
  Navigator* nav = navigator.get();
  if (nav) {
    // A new path is queued before the Navigator's tick, from where the last one left the boss: the
    // server flies it from the tick that makes it, as the clients do from the tick that brings it.
    if (ServerSideScope side; side.runs() && nav->isEmpty()) queueWanderPath();
    nav->tick(time, dt);
    const float bob = placeBody(dt);
    if (ClientSideScope side; side.runs()) animateParts(time, dt, bob);
  }
  Enemy::tick(time, dt);
}

void BossChicken::render() {
  if (!bHidden)
    for (Renderable* part : parts) part->render();
  Enemy::render();
}

void BossChicken::serializeFields(Packet& packet) {
  Enemy::serializeFields(packet);
  packet.doFloat16(navPosition.x);
  packet.doFloat16(navPosition.y);
  packet.doFloat16(bobPhase);
  if (!packet.isWriting()) navPosition.z = 0.0f;
}

void BossChicken::updateXform() {
  GameObject::updateXform();
  for (Renderable* part : parts) part->setPostXform(xform);
}

void BossChicken::local_onHit(float x, float y, float z, bool bFatal) {
  ClientSideScope side;
  if (!side.runs()) return;
  hitFlinch = 1.0f;
  const Vector3f where(x, y, z);
  const double now = gameTime();
  if (now > lastFeatherTime + FEATHER_SPACING) {
    // Away from the boss: within the half circle around the way from the hit to the centre.
    const float away = std::atan2(y - position.y, x - position.x);
    const std::uint32_t count = localRandom() % (isDetailHigh() ? 3u : 2u);
    for (std::uint32_t i = 0; i < count; ++i) {
      const float u1 = localRandomFraction();
      const float u2 = localRandomFraction();
      GC->effectLayer->addChild(
          GameEffects::get(u"makeFeather")
              .makeFeather(where, away + PI + (u2 * PI - PI / 2.0f), FEATHER_REACH + FEATHER_REACH_SPREAD * u1));
    }
    lastFeatherTime = now;
  }
  if (bFatal || now <= lastPluckTime + PLUCK_SPACING) return;
  const auto pluck = 1 + static_cast<std::int32_t>(localRandom() % PLUCK_COUNT);
  playPositionalSound(findSound(formatString(u"chickPluck%d", pluck)), where, -0.25f, -0.1f);
  lastPluckTime = now;
}

void BossChicken::local_onDeath(GameObject* killer) {
  Enemy::local_onDeath(killer);
  // Every egg, bolt and beam of every enemy goes with the boss.
  GC->enemyShotLayer->rpcDeleteChildren();
  ClientSideScope side;
  if (!side.runs()) return;
  const float k = bodyScale;
  const Vector3f& at = position;
  XafBase* effects = GC->effectLayer;
  effects->addChild(new SmokeBurst(20, at.x, at.y, at.z, 50.0f * k, 500.0f * k, 0.0f, FULL_TURN, 5.0f * k, 10.0f * k,
                                   UColor(0xffffffffu), 1.0 / 0.5, 1.0 / 0.25));
  effects->addChild(
      new FlareBurst(20, at.x, at.y, at.z, 300.0f * k, 500.0f * k, 0.0f, FULL_TURN, UColor(0), 5.0f * k, 1.0 / 0.4));
  effects->addChild(new ExplosionBurst(10, at.x, at.y, at.z, 50.0f * k, 200.0f * k, 0.0f, FULL_TURN, 3.0f * k, 6.0f * k,
                                       UColor(0xffff8080u), 1.0 / 0.6, 1.0 / 0.3));
  playPositionalSound(findSound(u"explosionBoss"), at, 0.0f, 0.0f);
  playPositionalSound(findSound(u"chickBossDie"), at, 0.0f, 0.0f);
  GC->shakeScreen(0.05f, 2.0f);
}

void BossChicken::local_attack(const Vector3f& where, std::int32_t /*kind*/) {
  assertRoleTakesNewObjects();
  // Shared draws, in this order: the egg leaves and falls alike on every machine.
  const float dx = THEROLE->netRandom.getF(EGG_SPREAD_X) - EGG_SPREAD_X / 2.0f;
  const float dy = THEROLE->netRandom.getF(EGG_SPREAD_Y) - EGG_SPREAD_Y;
  const float speed = eggSpeedMin + THEROLE->netRandom.getF(eggSpeedMax - eggSpeedMin);
  createObject<Egg>(GC->enemyShotLayer, Vector3f(where.x + bodyScale * dx, where.y + bodyScale * dy, where.z),
                    -QUARTER_TURN, speed, true, false);
  playPositionalSound(findSound(u"eggDrop"), where, -0.25f, 0.25f);
}

// ---- remote calls ----

void BossChicken::construct(float x) { BossChickenConstructRpc(this, x).send(); }

void BossChicken::local_construct(float x) {
  Enemy::local_construct();
  const auto h = static_cast<float>(getScreenHeight());
  MotionBezier* entry = MotionBezier::spawn(travelSpeed, false);
  const Vector3f down(0.0f, -PATH_TANGENT, 0.0f);
  entry->addSegment(Vector3f(x, ENTRY_FROM * h, 0.0f), down);
  entry->addSegment(Vector3f(x, ENTRY_TO * h, 0.0f), down);
  navigator->rpcAddChild(entry);
  setHealth(initialHealth);
  bobPhase = THEROLE->netRandom.getF(1.0f);
  for (const CircleSpec& circle : CIRCLES) attachCircle(circle.offset, circle.radius * bodyScale);
}

// ---- other operations ----

BendableQuad& BossChicken::wingQuad(const Renderable& wing) { return *static_cast<BendableQuad*>(wing.pSkin); }

void BossChicken::setWingSource(Renderable& wing, const Quad& source) {
  BendableQuad& strip = wingQuad(wing);
  strip.pTexture = source.pTexture;
  strip.texCoords = source.texCoords;
  strip.resetVertices();
  strip.setAnchor(WING_ANCHOR);
  wing.updateXform();
}

void BossChicken::queueWanderPath() {
  Navigator* nav = navigator.get();
  // The first draw places y, the second x.
  const float u1 = localRandomFraction();
  const float u2 = localRandomFraction();
  const Box& box = wanderRect;
  const Vector3f target(box.left + u2 * (box.right - box.left), box.bottom + u1 * (box.top - box.bottom), 0.0f);
  MotionBezier* path = MotionBezier::spawn(travelSpeed, false);
  const Vector3f start = nav->outPosition;
  const float heading = nav->outAngle;
  path->addSegment(start, Vector3f(std::cos(heading), std::sin(heading), 0.0f) * PATH_TANGENT);
  path->addSegment(target, (target - start).getNormalized() * PATH_TANGENT);
  nav->rpcAddChild(path);
}

float BossChicken::placeBody(double dt) {
  const Navigator& nav = *navigator.get();
  navPosition = nav.outPosition;
  bobPhase = std::fmod(bobPhase + BOB_RATE * static_cast<float>(dt), 1.0f);
  const float c = std::cos(FULL_TURN * bobPhase);
  const Vector3f place(navPosition.x, navPosition.y - BOB_HEIGHT * c, navPosition.z);
  const float s = 1.0f + BOB_SQUASH * c + HIT_WOBBLE * hitFlinch * std::sin(2.0f * FULL_TURN * hitFlinch);
  const Vector3f size(bodyScale * s, bodyScale / s, 1.0f);
  // The top leans towards where it flies: -LEAN heading right, +LEAN heading left.
  const Vector3f turn(0.0f, 0.0f, LEAN - 2.0f * LEAN * (std::cos(nav.outAngle) + 1.0f) / 2.0f);
  setPlacement(nullptr, &place, &turn, &size);
  return c;
}

void BossChicken::animateParts(double time, double dt, float bob) {
  float b = (bob * 0.5f + 0.5f) * WING_SWING + WING_UP +
            WING_FLUTTER * hitFlinch * static_cast<float>(std::cos(WING_FLUTTER_RATE * time));
  if (std::fabs(b) < 0.001f) b = 0.0f;
  wingQuad(rightWing).setBendAngle(b);
  wingQuad(leftWing).setBendAngle(b);
  const Vector3f rightTurn(0.0f, 0.0f, -b * FOOT_SWING);
  const Vector3f leftTurn(0.0f, 0.0f, b * FOOT_SWING);
  rightFoot.setPlacement(nullptr, nullptr, &rightTurn, nullptr);
  leftFoot.setPlacement(nullptr, nullptr, &leftTurn, nullptr);
  const auto frames = static_cast<std::int32_t>(headSprite->skins.size());
  if (frames > 0) {
    const auto frame = static_cast<std::int32_t>(static_cast<float>(frames - 1) *
                                                 std::clamp(HEAD_FLINCH_GAIN * hitFlinch, 0.0f, 1.0f));
    head.setSkin(headSprite->skins[static_cast<std::size_t>(frame)].get());
  }
  hitFlinch = std::max(hitFlinch - FLINCH_FADE * static_cast<float>(dt), 0.0f);
}

void BossChicken::setCarried(CarriedKind kind, float chance, std::int32_t count) {
  carriedChance[kind] = chance;
  carriedCount[kind] = count;
}
