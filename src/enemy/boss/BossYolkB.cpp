#include "enemy/boss/BossYolkB.h"

#include <algorithm>
#include <cmath>

#include "core/ClientSideScope.h"
#include "core/LocalRandom.h"
#include "core/MathUtils.h"
#include "core/ServerSideScope.h"
#include "enemy/MotionBezier.h"
#include "enemy/Navigator.h"
#include "enemy/boss/BossYolkCalls.h"
#include "player/GameControllerInterface.h"
#include "player/GameEffects.h"
#include "render/NamedResources.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BossYolkB, Enemy, 0x1fd43738)

namespace {

// At full health the egg is this large; it shrinks to 1 as its health runs out.
constexpr float FULL_SIZE = 2.0f;
// The yolk goes from untinted to this tint (its green fades) as the health runs out.
constexpr std::uint32_t UNHURT_TINT = 0xffffffffu;
constexpr std::uint32_t DYING_TINT = 0xffff00ffu;
// The fall's entry tangent at the top edge and its end at the bottom edge.
constexpr float FALL_TOP_TANGENT = -10.0f;
constexpr float FALL_BOTTOM_TANGENT = -300.0f;
// The death: a white shockwave of this radius whose ring starts at RING_START and runs 2 s, and a
// splat at twice the normal size.
constexpr float RING_RADIUS = 800.0f;
constexpr double RING_START = 0.75;
constexpr double RING_RATE = 0.5;
constexpr float SPLAT_SIZE = 2.0f;

}  // namespace

BossYolkB::BossYolkB() {
  setSkin(findSkin(u"yolkWhite:0"));
  yolkPart.bSkipVisibility = true;
  yolkPart.setSkin(findSkin(u"yolkYolk:0"));
  basePoints = POINTS;
}

// ---- operations replaced ----

void BossYolkB::tick(double time, double dt) {
  if (Navigator* nav = navigator.get()) {
    // The next dash is queued before the Navigator's tick, so the server flies it from the tick
    // that makes it, as the clients do from the tick that brings it.
    if (ServerSideScope side; side.runs() && nav->isEmpty() && !bDeleted) queueDash();
    nav->tick(time, dt);
    setPlacement(nullptr, &nav->outPosition, nullptr, nullptr);
    yolkPart.setPosition(position);
  }
  if (ClientSideScope side; side.runs()) animate(time, dt);
  Enemy::tick(time, dt);
}

void BossYolkB::render() {
  if (!bHidden) yolkPart.render();
  Enemy::render();
}

void BossYolkB::local_onHit(float x, float y, float z, bool bFatal) {
  ClientSideScope side;
  if (!side.runs()) return;
  hitPulse = 1.0f;
  const double now = gameTime();
  if (bFatal || now <= lastBubbleTime + BUBBLE_SPACING) return;
  playPositionalSound(findSound(u"yolkBubble"), Vector3f(x, y, z), -0.25f, 0.5f);
  lastBubbleTime = now;
}

void BossYolkB::local_onDeath(GameObject* killer) {
  Enemy::local_onDeath(killer);
  ClientSideScope side;
  if (!side.runs()) return;
  XafBase* effects = GC->effectLayer;
  effects->addChild(GameEffects::get(u"makeShockwaveRing")
                        .makeShockwaveRing(position, UColor(0xffffffffu), RING_RADIUS, RING_START, RING_RATE));
  effects->addChild(GameEffects::get(u"makeEggSplat").makeEggSplat(position, SPLAT_SIZE));
  playPositionalSound(findSound(u"explosionBoss"), position, 0.0f, 0.0f);
  GC->shakeScreen(0.12f, 2.5f);
}

// ---- remote calls ----

void BossYolkB::construct() { BossYolkBConstructRpc(this).send(); }

void BossYolkB::local_construct() {
  Enemy::local_construct();
  setHealth(maxHealth);
  const std::int32_t h = getScreenHeight();
  const Vector3f top(0.0f, static_cast<float>(3 * h / 2), 0.0f);
  // Made in the middle of the server's frame (the first form's death), the egg and its Navigator
  // stand where its fall starts, heading down, until their first tick.
  setPosition(top);
  yolkPart.setPosition(top);
  navigator->setPlacement(top, -QUARTER_TURN, 0.0f);
  MotionBezier* fall = MotionBezier::spawn(FALL_RATE, true);
  fall->addSegment(top, Vector3f());
  fall->addSegment(Vector3f(0.0f, static_cast<float>(h / 2), 0.0f), Vector3f(0.0f, FALL_TOP_TANGENT, 0.0f));
  fall->addSegment(Vector3f(0.0f, static_cast<float>(-(h / 2)), 0.0f), Vector3f(0.0f, FALL_BOTTOM_TANGENT, 0.0f));
  navigator->rpcAddChild(fall);
  attachCircle(Vector3f(CIRCLE_ALONG, 0.0f, 0.0f), CIRCLE_RADIUS);
}

// ---- other operations ----

float BossYolkB::damageFraction() const {
  if (maxHealth == 0) return 0.0f;
  const float f = static_cast<float>(health - maxHealth) / static_cast<float>(0 - maxHealth);
  // The health comes from the server: whatever it says, the egg keeps between its two sizes.
  return std::clamp(f, 0.0f, 1.0f);
}

void BossYolkB::queueDash() {
  Navigator* nav = navigator.get();
  // The first draw places y, the second x.
  const float y = 2.0f * DASH_Y * localRandomFraction() - DASH_Y;
  const float x = 2.0f * DASH_X * localRandomFraction() - DASH_X;
  const Vector3f from = nav->outPosition;
  const Vector3f to(x, y, 0.0f);
  const Vector3f leaving(DASH_TANGENT * std::cos(nav->outAngle), DASH_TANGENT * std::sin(nav->outAngle), 0.0f);
  const Vector3f gap = to - from;
  const float length = gap.length();
  const Vector3f arriving = length > 0.0f ? gap * (DASH_TANGENT / length) : Vector3f();
  MotionBezier* dash = MotionBezier::spawn(DASH_RATE, true);
  dash->addSegment(from, leaving);
  dash->addSegment(to, arriving);
  nav->rpcAddChild(dash);
}

void BossYolkB::animate(double time, double dt) {
  hitPulse = std::max(0.0f, hitPulse - static_cast<float>(dt));
  const float wobble = std::cos(WOBBLE_FREQUENCY * static_cast<float>(time));
  const float f = damageFraction();
  const float size = FULL_SIZE - f;
  const float k1 = 1.0f + WOBBLE_WHITE * hitPulse * wobble;
  const float k2 = 1.0f + WOBBLE_YOLK * hitPulse * wobble;
  yolkPart.setScale(k2, 1.0f / k2, 1.0f);
  yolkPart.color.setLerp(UColor(UNHURT_TINT), UColor(DYING_TINT), f);
  const Navigator* nav = navigator.get();
  // Not scaled by the step: the spin builds up by ticks, up to a limit that grows with the damage.
  spinSpeed -= SPIN_STEP * std::cos(nav ? nav->outAngle : 0.0f);
  const float limit = FULL_TURN * f;
  spinSpeed = std::clamp(spinSpeed, -limit, limit);
  const Vector3f turn(rotation.x, rotation.y, rotation.z + spinSpeed * static_cast<float>(dt));
  const Vector3f stretch(size * k1, size / k1, size);
  setPlacement(nullptr, nullptr, &turn, &stretch);
}
