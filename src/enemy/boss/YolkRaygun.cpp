/*
 * Drives a gun that patrols sideways, stops to charge, fires a beam downwards, cools and moves
 * again. Entering a state does its work and schedules the next one after a delay, except that a
 * move ends when tick finds the Navigator's queue empty. The Navigator flies a level line, and
 * tick bends that into the curved track the gun is seen on.
 */
#include "enemy/boss/YolkRaygun.h"

#include <cmath>

#include "core/ErrorManager.h"
#include "core/Packet.h"
#include "core/ServerSideScope.h"
#include "enemy/MotionLine.h"
#include "enemy/Navigator.h"
#include "enemy/boss/BossYolkCalls.h"
#include "net/NetRole.h"
#include "net/NewObject.h"
#include "player/BulletBeamYolk.h"
#include "player/GameControllerInterface.h"
#include "render/NamedResources.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(YolkRaygun, Enemy, 0x88651375)

namespace {

constexpr float PI = 3.14159265f;
// The barrel points down.
constexpr float BARREL_DOWN = 3.0f * PI / 2.0f;

}  // namespace

YolkRaygun::YolkRaygun() { setSkin(findSkin(u"yolkRaygun:0")); }

// ---- operations replaced ----

void YolkRaygun::tick(double time, double dt) {
  // The state machine first: a move that the server's state change makes in this tick is flown
  // from this tick, as the clients fly it from the tick that brings it.
  Enemy::tick(time, dt);
  Navigator* nav = navigator.get();
  if (!nav) return;
  nav->tick(time, dt);
  const Vector3f& o = nav->outPosition;
  // The drop goes into a copy, so the Navigator's path stays level and the drop does not build up.
  // At x = 0 it is the full CURVE_DEPTH, at half of CURVE_HALF_WIDTH it is 0, and at
  // CURVE_HALF_WIDTH it is -CURVE_DEPTH, which raises the gun.
  const Vector3f ride(o.x, o.y - curveDrop(o.x), o.z);
  setPlacement(nullptr, &ride, nullptr, nullptr);
  if (ServerSideScope side; side.runs() && state == STATE_MOVE && nav->isEmpty()) rpcSetState(STATE_CHARGE, 0.0);
}

void YolkRaygun::serializeFields(Packet& packet) {
  Enemy::serializeFields(packet);
  packet.doInt(state);
  packet.doInt(stateGoto);
  // The time goes through a 16-bit float, and is copied back only when reading so that the writer
  // keeps its full precision.
  auto inState = static_cast<float>(timeInState);
  packet.doFloat16(inState);
  packet.doFloat16(xMin);
  packet.doFloat16(xMax);
  if (!packet.isWriting()) timeInState = inState;
}

void YolkRaygun::local_onStateChange() {
  switch (state) {
    case STATE_MOVE: {
      createObjectWith<MotionLine>(navigator.get(),
                                   [&](MotionLine& move) { move.setTarget(MOVE_SPEED, false, drawPatrolPoint()); });
      break;
    }
    case STATE_CHARGE:
      playPositionalSound(findSound(u"yolkBeamCharge"), position, 0.0f, 0.0f);
      rpcSetState(STATE_FIRE, CHARGE_TIME);
      break;
    case STATE_FIRE:
      // The position travels with the call, so the beam starts from the sent point and not from
      // wherever each machine has the gun.
      attack(position, 1);
      rpcSetState(STATE_COOL, 0.0);
      break;
    case STATE_COOL:
      rpcSetState(STATE_MOVE, COOL_TIME);
      break;
    default:
      break;
  }
}

void YolkRaygun::local_attack(const Vector3f& where, std::int32_t /*kind*/) {
  const Vector3f muzzle(where.x, where.y - MUZZLE_DROP, where.z);
  createObject<BulletBeamYolk>(GC->enemyShotLayer, this, muzzle, BARREL_DOWN, BEAM_CONE, BEAM_RATE);
}

// ---- remote calls ----

void YolkRaygun::construct(float newXMin, float newXMax) { YolkRaygunConstructRpc(this, newXMin, newXMax).send(); }

void YolkRaygun::attack(const Vector3f& where, std::int32_t kind) { YolkRaygunAttackRpc(this, where, kind).send(); }

void YolkRaygun::local_construct(float newXMin, float newXMax) {
  Enemy::local_construct();
  xMin = newXMin;
  xMax = newXMax;
  const Vector3f down(0.0f, 0.0f, BARREL_DOWN);
  setPlacement(nullptr, nullptr, &down, nullptr);
  // This draws from netRandom before the delay below does; swapping the two changes both results.
  navigator->setPlacement(drawPatrolPoint(), 0.0f, 1.0f);
  attachCircle(Vector3f(CIRCLE_ALONG, 0.0f, 0.0f), CIRCLE_RADIUS);
  XAF_ASSERT(THEROLE != NULL);
  rpcSetState(STATE_MOVE, FIRST_MOVE_DELAY + THEROLE->netRandom.getF(1.0f));
}

// ---- other operations ----

float YolkRaygun::curveDrop(float x) { return CURVE_DEPTH * std::cos(PI * x / CURVE_HALF_WIDTH); }

Vector3f YolkRaygun::drawPatrolPoint() const {
  XAF_ASSERT(THEROLE != NULL);
  // With xMin -100 and xMax 300 the span is 400, and a draw of 150 gives x = 50. The fixed height
  // keeps each move level.
  return Vector3f(xMin + THEROLE->netRandom.getF(xMax - xMin), RIDE_HEIGHT, 0.0f);
}
