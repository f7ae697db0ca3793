/*
 * Alternates volleys and glides: whenever the Navigator's queue runs empty, the server sends an
 * attack from the current position and queues a glide to a new random point. The entry path queued
 * by local_construct starts this chain, so the first volley comes when the entry ends. The roll is
 * worked out on clients alone and affects neither the path nor the beams, which leave at fixed
 * angles.
 */
#include "enemy/boss/BossSphereship.h"

#include <algorithm>
#include <cmath>

#include "core/ClientSideScope.h"
#include "core/ErrorManager.h"
#include "core/LocalRandom.h"
#include "core/MathUtils.h"
#include "core/ServerSideScope.h"
#include "enemy/EggShip.h"
#include "enemy/MotionBezier.h"
#include "enemy/Navigator.h"
#include "enemy/boss/BossSphereshipCalls.h"
#include "enemy/boss/BossUfo.h"
#include "net/NetRole.h"
#include "net/NewObject.h"
#include "player/BulletBeamGreen.h"
#include "player/GameControllerInterface.h"
#include "render/ExplosionBurst.h"
#include "render/NamedResources.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BossSphereship, Enemy, 0x4763e572)

BossSphereship::BossSphereship() {
  setSkin(findSkin(u"sphereship:0"));
  weakMask = DAMAGE_LIGHTNING;
  basePoints = POINTS;
  carriedChance[CARRIED_ATOM] = 1.0f;
  carriedCount[CARRIED_ATOM] = 1;
}

// ---- operations replaced ----

void BossSphereship::tick(double time, double dt) {
  Navigator* nav = navigator.get();
  // The volley and the next glide come before the Navigator's tick, from where the last glide
  // left the sphere: the server flies the glide from the tick that makes it, as the clients do
  // from the tick that brings it.
  if (ServerSideScope side; side.runs() && nav && nav->isEmpty() && !bDeleted) {
    BossSphereshipAttackRpc(this, position, 0).send();
    const float u1 = localRandomFraction();
    const float u2 = localRandomFraction();
    // With both draws at 0.5 the target is (0, 70).
    glideTo(Vector3f(TARGET_WIDTH * u2 + TARGET_LEFT, TARGET_HEIGHT * u1 + TARGET_BOTTOM, 0.0f));
  }
  if (nav) {
    nav->tick(time, dt);
    setPlacement(nullptr, &nav->outPosition, nullptr, nullptr);
  }
  if (ClientSideScope side; side.runs() && nav) {
    // Not scaled by the step: the roll builds up by ticks.
    spin = std::clamp(spin - SPIN_STEP * std::cos(nav->outAngle), -SPIN_LIMIT, SPIN_LIMIT);
    // Spin is a rate, so it is multiplied by dt here. Heading along +x it falls by 0.05 a tick and
    // reaches the limit of -2 pi after 126 ticks from rest.
    const Vector3f turn(rotation.x, rotation.y, rotation.z + spin * static_cast<float>(dt));
    setPlacement(nullptr, nullptr, &turn, nullptr);
  }
  Enemy::tick(time, dt);
}

void BossSphereship::local_onHit(float x, float y, float z, bool bFatal) {
  EggShip::ricochet(*this, lastRicochetTime, Vector3f(x, y, z), bFatal);
}

void BossSphereship::local_onDeath(GameObject* killer) {
  Enemy::local_onDeath(killer);
  // Runs on clients only; the lambda supplies the last of the three bursts, made at the sphere's
  // position.
  BossUfo::explode(*this, UColor(0xffff00ffu), UColor(0xffff0080u), [](const Vector3f& at) -> SpriteBurst* {
    return new ExplosionBurst(10, at.x, at.y, at.z, 50.0f, 200.0f, 0.0f, FULL_TURN, 3.0f, 6.0f, UColor(0xffff8080u),
                              1.0 / 0.6, 1.0 / 0.3);
  });
}

void BossSphereship::local_attack(const Vector3f& where, std::int32_t /*kind*/) {
  for (std::int32_t i = 0; i < BEAMS; ++i) {
    // The angles are 0, 90, 180 and 270 degrees whatever the sphere's roll.
    const float angle = static_cast<float>(i) * QUARTER_TURN;
    createObject<BulletBeamGreen>(GC->enemyShotLayer, this, where, angle, BEAM_CONE, BEAM_RATE);
  }
}

// ---- remote calls ----

void BossSphereship::construct() { BossSphereshipConstructRpc(this).send(); }

void BossSphereship::local_construct() {
  Enemy::local_construct();
  setHealth(HEALTH);
  const auto h = static_cast<float>(BossUfo::screenHeight());
  MotionBezier* entry = MotionBezier::spawn(GLIDE_RATE, true);
  // The origin is the screen's centre, so at a height of 480 the path starts at y = 360, above the
  // top edge at 240, and ends at y = 120.
  entry->addSegment(Vector3f(0.0f, h * 1.5f * 0.5f, 0.0f), Vector3f());
  entry->addSegment(Vector3f(0.0f, h * 0.5f * 0.5f, 0.0f), Vector3f());
  navigator->rpcAddChild(entry);
  attachCircle(Vector3f(), CIRCLE_RADIUS);
}

// ---- other operations ----

void BossSphereship::glideTo(const Vector3f& point) {
  Navigator* nav = navigator.get();
  MotionBezier* glide = MotionBezier::spawn(GLIDE_RATE, true);
  // The glide begins where the last one left the Navigator, so the sphere does not jump. The
  // caller has to make sure there is a Navigator.
  glide->addSegment(nav->outPosition, Vector3f());
  glide->addSegment(point, Vector3f());
  nav->rpcAddChild(glide);
}
