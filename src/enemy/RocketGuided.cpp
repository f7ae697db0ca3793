#include "enemy/RocketGuided.h"

#include <cmath>

#include "core/ErrorManager.h"
#include "core/Packet.h"
#include "core/ServerSideScope.h"
#include "enemy/MotionBezier.h"
#include "enemy/Navigator.h"
#include "enemy/RocketCalls.h"
#include "net/NetRole.h"
#include "player/GameObject.h"
#include "player/PlayerRecord.h"
#include "player/SessionRoot.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(RocketGuided, Rocket, 0x86bb21da)

// ---- operations replaced ----

void RocketGuided::tick(double time, double dt) {
  // The aim comes before the Navigator's tick: with nothing queued it stands where it was placed,
  // so the curve starts from there, and the server runs it from this tick on, as the clients do
  // from the tick that brings it.
  if (ServerSideScope side; side.runs() && bAimPending) server_aimAt(server_findTarget());
  Rocket::tick(time, dt);
  if (ServerSideScope side; side.runs() && !bAimPending) {
    if (Navigator* nav = navigator.get(); nav && nav->isEmpty() && !bDeleted) {
      explode();
      bDeleted = true;
    }
  }
  // Every machine: the one aim is behind it.
  bAimPending = false;
}

void RocketGuided::serializeFields(Packet& packet) {
  Enemy::serializeFields(packet);
  packet.doFloat16(homingSpeed);
}

// ---- remote calls ----

void RocketGuided::construct(float newHomingSpeed) { RocketGuidedConstructRpc(this, newHomingSpeed).send(); }

void RocketGuided::local_construct(float newHomingSpeed) {
  Rocket::local_construct();
  homingSpeed = newHomingSpeed;
}

// ---- other operations ----

void RocketGuided::server_aimAt(const Vector3f& target) {
  Navigator* nav = navigator.get();
  if (!nav) return;
  MotionBezier* curve = MotionBezier::spawn(homingSpeed, false);
  const Vector3f from = nav->outPosition;
  const float heading = nav->outAngle;
  const Vector3f approach = (target - from).getNormalized();
  curve->addSegment(from, Vector3f(std::cos(heading), std::sin(heading), 0.0f) * TANGENT);
  curve->addSegment(target + approach * OVERSHOOT, approach * TANGENT);
  nav->rpcAddChild(curve);
}

Vector3f RocketGuided::server_findTarget() {
  SessionRoot* root = SessionRoot::current();
  PlayerRecord* player = root ? root->findRandomPlayerInfo_local() : nullptr;
  const auto* ship = player ? dynamic_cast<const GameObject*>(player->ship.get()) : nullptr;
  return ship ? ship->position : Vector3f();
}
