#include "enemy/boss/BossYolkA.h"

#include "core/ClientSideScope.h"
#include "core/ErrorManager.h"
#include "core/Packet.h"
#include "core/ServerSideScope.h"
#include "enemy/MotionLine.h"
#include "enemy/Navigator.h"
#include "enemy/boss/BossYolkB.h"
#include "enemy/boss/BossYolkCalls.h"
#include "enemy/boss/ShellCrack.h"
#include "enemy/boss/YolkRaygun.h"
#include "net/NetRole.h"
#include "net/NewObject.h"
#include "player/CollectibleAtom.h"
#include "player/CollectibleGift.h"
#include "player/GameControllerInterface.h"
#include "render/FlareBurst.h"
#include "render/NamedResources.h"
#include "render/Skin.h"
#include "render/SmokeBurst.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BossYolkA, Group, 0x1fd43737)

namespace {

// The descent: progress per second towards the top edge (10 s).
constexpr float DESCENT_RATE = 0.1f;
// The start lies this many skin heights above the top edge.
constexpr float START_HEIGHTS = 1.5f;
constexpr std::int32_t STAGE_PICKUPS = 2;  // gifts, and atoms, per broken bar
constexpr std::int32_t LAST_ATOMS = 4;
// The drop points: y in [DROP_LOW, DROP_LOW + DROP_SPAN) half heights, x in the middle DROP_WIDTH
// of the width.
constexpr float DROP_LOW = 1.05f;
constexpr float DROP_SPAN = 0.25f;
constexpr float DROP_WIDTH = 0.9f;
// The explosion: three bursts across the shell, this share of the half width apart, the middle one
// this much lower, all spraying down.
constexpr float BURST_SPACING = 0.6f;
constexpr float BURST_MIDDLE_DROP = 20.0f;
constexpr float DOWN = 3.0f * 3.14159265f / 2.0f;
constexpr float HALF_SPREAD = 3.14159265f;

// An atom made in a body on every machine, dropped into the controller's pickups.
void dropAtom() { createObject<CollectibleAtom>(GC->pickupLayer, BossYolkA::drawDropPoint()); }

}  // namespace

BossYolkA::BossYolkA() {
  bRemoveWhenEmpty = false;
  bInOrderBonus = true;
  inOrderKills = 0;
  bInOrder = true;
  bCountsAsEnemy = true;
  setSkin(findSkin(u"yolkSurface:0"));
  basePoints = POINTS;
  carriedChance[CARRIED_COIN_RANDOM] = 1.0f;
  carriedCount[CARRIED_COIN_RANDOM] = COINS;
}

// ---- operations replaced ----

void BossYolkA::serializeFields(Packet& packet) {
  Enemy::serializeFields(packet);
  std::int32_t stage = bossStage;
  packet.doInt(stage);
  if (packet.isWriting()) return;
  // The stage decides how many kamikazes the next bar sends.
  if (!isValidStage(stage)) packet.markMalformed();
  if (packet.isMalformed()) return;
  bossStage = stage;
}

void BossYolkA::tick(double time, double dt) {
  lastTickFrame = GC->worldTicks;
  lastTickTime = time;
  lastTickStep = dt;
  Group::tick(time, dt);
}

void BossYolkA::local_onHit(float x, float y, float z, bool bFatal) {
  playShellCrack(*this, Vector3f(x, y, z), bFatal, lastCrackTime, CRACK_SPACING);
}

void BossYolkA::local_onDeath(GameObject* killer) {
  if (bossStage < LAST_STAGE) {
    setBossStage(bossStage + 1);
    return;
  }
  for (std::int32_t i = 0; i < LAST_ATOMS; ++i) dropAtom();
  releaseSecondForm();
  Enemy::local_onDeath(killer);
  explode();
}

// ---- remote calls ----

void BossYolkA::construct() { BossYolkAConstructRpc(this).send(); }

void BossYolkA::setBossStage(std::int32_t n) { BossYolkASetBossStageRpc(this, n).send(); }

void BossYolkA::local_construct() {
  Group::local_construct();
  Navigator* nav = navigator.get();
  nav->setPlacement(startPosition(), 0.0f, 0.0f);
  createObjectWith<MotionLine>(nav, [&](MotionLine& descent) {
    descent.setTarget(DESCENT_RATE, true, Vector3f(0.0f, static_cast<float>(getScreenHeight() / 2), 0.0f));
  });
  setBossStage(0);
  attachCircle(Vector3f(0.0f, CIRCLE_UP, 0.0f), CIRCLE_RADIUS);
  const float halfWidth = static_cast<float>(getScreenWidth()) * 0.5f;
  for (const GunRange& range : GUN_RANGES)
    addMember(createObject<YolkRaygun>(nullptr, halfWidth * range.from, halfWidth * range.to));
}

void BossYolkA::local_setBossStage(std::int32_t n) {
  bossStage = n;
  setHealth(BAR_HEALTH);
  if (n <= 0) return;
  GameObject* kamikazes = GC->createKamikazePublic(2 * n, n);
  // A bar breaks in the middle of the server's frame, after the enemies' ticks: the formation
  // takes its place now, where every machine's first tick of it puts it.
  if (const auto* formation = dynamic_cast<Enemy*>(kamikazes); formation && formation->getNavigator())
    kamikazes->setPosition(formation->getNavigator()->outPosition);
  GC->enemyLayer->rpcAddChild(kamikazes);
  dropStagePickups();
  playPositionalSound(findSound(u"eggShellCrack"), position, -0.5f, -0.5f);
}

// ---- other operations ----

Vector3f BossYolkA::drawDropPoint() {
  XAF_ASSERT(THEROLE != NULL);
  NetRandom& random = THEROLE->netRandom;
  const float y = static_cast<float>(getScreenHeight()) * (DROP_LOW + random.getF(DROP_SPAN)) * 0.5f;
  const float x = static_cast<float>(getScreenWidth()) * (random.getF(2.0f * DROP_WIDTH) - DROP_WIDTH) * 0.5f;
  return Vector3f(x, y, 0.0f);
}

Vector3f BossYolkA::startPosition() const {
  const float height = pSkin ? pSkin->height : 0.0f;
  return Vector3f(0.0f, static_cast<float>(getScreenHeight() / 2) + START_HEIGHTS * height, 0.0f);
}

void BossYolkA::dropStagePickups() {
  for (std::int32_t i = 0; i < STAGE_PICKUPS; ++i) {
    const Vector3f where = drawDropPoint();
    // Any weapon, whatever the planet's gift limit.
    const auto type = static_cast<std::int32_t>(THEROLE->netRandom.getI(CollectibleGift::TYPE_COUNT));
    createObject<CollectibleGift>(GC->pickupLayer, type, where);
  }
  for (std::int32_t i = 0; i < STAGE_PICKUPS; ++i) dropAtom();
}

void BossYolkA::releaseSecondForm() {
  auto* egg = createObject<BossYolkB>(GC->enemyLayer);
  // The last bar breaks by a shot, after the enemies' pass of the server's frame, while a client
  // runs this body before its pass and ticks the egg in it: the server gives the egg that first
  // tick now, with the yolk's time and step.
  if (ServerSideScope side; side.runs() && lastTickFrame == GC->worldTicks) egg->tick(lastTickTime, lastTickStep);
}

void BossYolkA::explode() {
  ClientSideScope side;
  if (!side.runs()) return;
  const float halfWidth = static_cast<float>(getScreenWidth()) * 0.5f;
  XafBase* effects = GC->effectLayer;
  for (int i = 0; i < 3; ++i) {
    const Vector3f at = position + Vector3f(halfWidth * BURST_SPACING * static_cast<float>(i - 1),
                                            i == 1 ? -BURST_MIDDLE_DROP : 0.0f, 0.0f);
    effects->addChild(new SmokeBurst(20, at.x, at.y, at.z, 200.0f, 800.0f, DOWN, HALF_SPREAD, 5.0f, 10.0f,
                                     UColor(0xffff8000u), 1.0 / 0.5, 1.0 / 0.25));
    effects->addChild(new FlareBurst(20, at.x, at.y, at.z, 400.0f, 1200.0f, DOWN, HALF_SPREAD, UColor(0xffffad00u),
                                     10.0f, 1.0 / 0.4));
  }
  playPositionalSound(findSound(u"explosionBoss"), position, 0.0f, 0.0f);
  GC->shakeScreen(0.12f, 2.5f);
}
