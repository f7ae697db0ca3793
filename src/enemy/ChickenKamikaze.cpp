#include "enemy/ChickenKamikaze.h"

#include <cmath>

#include "core/ErrorManager.h"
#include "core/LocalRandom.h"
#include "core/ServerSideScope.h"
#include "enemy/MotionBezier.h"
#include "enemy/Navigator.h"
#include "net/NetRole.h"
#include "player/PlayerRecord.h"
#include "player/SessionRoot.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(ChickenKamikaze, Chicken, 0x1549cdc2)

namespace {

constexpr float START_TANGENT = 10.0f;  // along the heading it leaves with

}  // namespace

void ChickenKamikaze::tick(double time, double dt) {
  // The next dive is queued before the chicken's tick moves it, so the server flies it from the
  // tick that makes it, as the clients do from the tick that brings it.
  if (ServerSideScope side; side.runs() && !bDeleted) {
    const Navigator* nav = navigator.get();
    if (nav && nav->isEmpty()) server_dive(server_pickTarget());
  }
  Chicken::tick(time, dt);
}

Vector3f ChickenKamikaze::server_pickTarget() {
  SessionRoot* root = SessionRoot::current();
  const PlayerRecord* player = root ? root->findRandomPlayerInfo_local() : nullptr;
  const GameObject* ship = player && !player->bOut ? dynamic_cast<const GameObject*>(player->ship.get()) : nullptr;
  if (ship) return ship->position;
  // The first draw places y, the second x.
  const float u1 = localRandomFraction();
  const float u2 = localRandomFraction();
  const float halfHeight = 0.5f * static_cast<float>(getScreenHeight());
  const float halfWidth = 0.5f * static_cast<float>(getScreenWidth());
  return Vector3f((2.0f * u2 - 1.0f) * TARGET_SPAN * halfWidth, (2.0f * u1 - 1.0f) * TARGET_SPAN * halfHeight, 0.0f);
}

void ChickenKamikaze::server_dive(const Vector3f& target) {
  Navigator* nav = navigator.get();
  MotionBezier* dive = MotionBezier::spawn(DIVE_SPEED, false);
  const float heading = nav->outAngle;
  dive->addSegment(nav->outPosition, Vector3f(std::cos(heading), std::sin(heading), 0.0f) * START_TANGENT);
  dive->addSegment(target, Vector3f());
  nav->rpcAddChild(dive);
}
