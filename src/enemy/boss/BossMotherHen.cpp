/*
 * Drives a boss whose shellStage ties three things together: the size of the current health bar,
 * the opacity of the crack overlay and the number of bolts in a ring. The server picks random
 * moves and queues them on the Navigator, and tick copies the Navigator's result to the hen and
 * her overlay. A death before the last stage sends setShellStage, whose body refills the health;
 * at the last stage it goes on to the enemy's own death.
 */
#include "enemy/boss/BossMotherHen.h"

#include <algorithm>

#include "core/ClientSideScope.h"
#include "core/ErrorManager.h"
#include "core/LocalRandom.h"
#include "core/MathUtils.h"
#include "core/Packet.h"
#include "core/ServerSideScope.h"
#include "enemy/MotionBezier.h"
#include "enemy/Navigator.h"
#include "enemy/boss/BossMotherHenCalls.h"
#include "enemy/boss/ShellCrack.h"
#include "net/NetRole.h"
#include "net/NewObject.h"
#include "player/BulletPurpleBolt.h"
#include "player/GameControllerInterface.h"
#include "player/GameEffects.h"
#include "render/NamedResources.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BossMotherHen, Enemy, 0xbec34fe1)

namespace {

// The entry path glides down from this fraction of the screen height to the second in 4 s.
constexpr float ENTRY_FROM = 0.75f;
constexpr float ENTRY_TO = 0.25f;
constexpr float ENTRY_RATE = 0.25f;
// Each move lasts 1 / MOVE_RATE s, to a point of x in [-300, 300), y in [0, 200).
constexpr float MOVE_RATE = 0.35f;
constexpr float MOVE_LEFT = -300.0f;
constexpr float MOVE_WIDTH = 600.0f;
constexpr float MOVE_HEIGHT = 200.0f;
const Vector3f CIRCLE_OFFSET(0.0f, -25.0f, 0.0f);
constexpr float CIRCLE_RADIUS = 90.0f;
constexpr float BOLT_SPEED = 256.0f;

}  // namespace

BossMotherHen::BossMotherHen() {
  setSkin(findSkin(u"bossMotherHen:0"));
  crackOverlay.bSkipVisibility = true;
  crackOverlay.setSkin(findSkin(u"bossMotherHen:1"));
  // Stage 0 maps to alpha 0, so the overlay starts out transparent.
  showCracks();
  attackIntervalMin = 2.0;
  attackIntervalMax = 2.0;
  attackFirstDelay = 0.0;
  resistMask = DAMAGE_LIGHTNING;
  weakMask = DAMAGE_NEUTRON | DAMAGE_FORK;
  basePoints = 50000;
  carriedChance[CARRIED_GIFT] = 1.0f;
  carriedCount[CARRIED_GIFT] = 1;
}

// ---- operations replaced ----

void BossMotherHen::tick(double time, double dt) {
  if (Navigator* nav = navigator.get()) {
    // The next move is queued before the Navigator's tick, so the server flies it from the tick
    // that makes it, as the clients do from the tick that brings it.
    if (ServerSideScope side; side.runs() && nav->isEmpty()) queueNextMove();
    // The Navigator has to advance first: outPosition is read right after it and places both the
    // hen and the overlay.
    nav->tick(time, dt);
    setPosition(nav->outPosition);
    crackOverlay.setPosition(position);
  }
  Enemy::tick(time, dt);
}

void BossMotherHen::render() {
  Enemy::render();
  // Drawn second so that the cracks lie on top of the hen. The overlay is a separate renderable,
  // so bHidden has to be tested for it here.
  if (!bHidden) crackOverlay.render();
}

void BossMotherHen::serializeFields(Packet& packet) {
  Enemy::serializeFields(packet);
  // Read into a local so that a rejected stage leaves shellStage as it was.
  std::int32_t stage = shellStage;
  packet.doInt(stage);
  if (packet.isWriting()) return;
  // The stage indexes the overlay's table and sizes the rings.
  if (!isValidStage(stage)) packet.markMalformed();
  if (packet.isMalformed()) return;
  shellStage = stage;
}

void BossMotherHen::netPostReplicate() {
  Enemy::netPostReplicate();
  // The stage arrived as a field, without local_setShellStage running, so the alpha has to be
  // worked out here.
  showCracks();
}

void BossMotherHen::local_onHit(float x, float y, float z, bool bFatal) {
  playShellCrack(*this, Vector3f(x, y, z), bFatal, lastCrackTime, CRACK_SPACING);
}

void BossMotherHen::local_onDeath(GameObject* killer) {
  // Emptying the bar of stage 3 starts stage 4 with 4500 health, and the return keeps the enemy's
  // death from running. At stage 8 the code goes on to the real death.
  if (shellStage < LAST_STAGE) {
    playPositionalSound(findSound(u"eggShellCrack"), position, 0.0f, 0.0f);
    setShellStage(shellStage + 1);
    return;
  }
  Enemy::local_onDeath(killer);
  GC->enemyShotLayer->rpcDeleteChildren();
  if (ClientSideScope side; side.runs()) {
    GC->effectLayer->addChild(GameEffects::get(u"makeEggSplat").makeEggSplat(position, 1.0f));
    GC->shakeScreen(0.1f, 1.0f);
  }
}

void BossMotherHen::local_attack(const Vector3f& where, std::int32_t /*kind*/) {
  XAF_ASSERT(THEROLE != NULL);
  // At stage 3 this gives four bolts, a quarter turn apart.
  const std::int32_t count = boltsAt(shellStage);
  // One shared draw turns the whole ring alike on every machine.
  const float base = THEROLE->netRandom.getF(FULL_TURN);
  for (std::int32_t i = 0; i < count; ++i)
    createObject<BulletPurpleBolt>(GC->enemyShotLayer, where,
                                   base + FULL_TURN * static_cast<float>(i) / static_cast<float>(count), BOLT_SPEED);
  playPositionalSound(findSound(u"zap3"), where, 0.0f, 0.1f);
}

// ---- remote calls ----

void BossMotherHen::construct() { BossMotherHenConstructRpc(this).send(); }

void BossMotherHen::setShellStage(std::int32_t n) { BossMotherHenSetShellStageRpc(this, n).send(); }

void BossMotherHen::local_construct() {
  Enemy::local_construct();
  const auto h = static_cast<float>(getScreenHeight());
  MotionBezier* entry = MotionBezier::spawn(ENTRY_RATE, true);
  // On a screen 480 high she glides from y = 360 down to y = 120.
  entry->addSegment(Vector3f(0.0f, ENTRY_FROM * h, 0.0f), Vector3f());
  entry->addSegment(Vector3f(0.0f, ENTRY_TO * h, 0.0f), Vector3f());
  navigator->rpcAddChild(entry);
  // The body of this call gives her the first bar, 500 health.
  setShellStage(0);
  attachCircle(CIRCLE_OFFSET, CIRCLE_RADIUS);
}

void BossMotherHen::local_setShellStage(std::int32_t n) {
  shellStage = n;
  setHealth(barHealth(n));
  showCracks();
}

// ---- other operations ----

std::int32_t BossMotherHen::boltsAt(std::int32_t stage) { return std::clamp(stage, 0, LAST_STAGE) + 1; }

// Needs a Navigator; tick calls it on the server once the queue is empty. With u1 = 0.5 and u2 =
// 0.25 the target is (-150, 100), reached in about 2.9 s.
void BossMotherHen::queueNextMove() {
  Navigator* nav = navigator.get();
  // The first draw places y, the second x.
  const float u1 = localRandomFraction();
  const float u2 = localRandomFraction();
  const Vector3f target(MOVE_LEFT + MOVE_WIDTH * u2, MOVE_HEIGHT * u1, 0.0f);
  MotionBezier* move = MotionBezier::spawn(MOVE_RATE, true);
  // Starting from the Navigator's current output keeps her from jumping between two moves.
  move->addSegment(nav->outPosition, Vector3f());
  move->addSegment(target, Vector3f());
  nav->rpcAddChild(move);
}

void BossMotherHen::showCracks() {
  constexpr auto lastEntry = static_cast<std::int32_t>(OVERLAY_ALPHA.size()) - 1;
  const auto stage = static_cast<std::size_t>(std::clamp(shellStage, 0, lastEntry));
  // The low 24 bits keep the overlay's colour and the top byte takes the new alpha: stage 3 puts
  // 0x60 there.
  crackOverlay.color = UColor((crackOverlay.color.argb & 0x00ffffffu) | (std::uint32_t{OVERLAY_ALPHA[stage]} << 24));
}
