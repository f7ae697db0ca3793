#include "enemy/GroupRandomMotion.h"

#include <cmath>

#include "core/LocalRandom.h"
#include "core/ServerSideScope.h"
#include "enemy/GroupCalls.h"
#include "enemy/MotionBezier.h"
#include "enemy/Navigator.h"
#include "net/NetRole.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(GroupRandomMotion, Group, 0x2a0926e4)

void GroupRandomMotion::tick(double time, double dt) {
  // The next leg is queued before the Navigator's tick: the server flies it from the tick that
  // makes it, as the clients do from the tick that brings it.
  if (ServerSideScope side; side.runs()) {
    const Navigator* nav = navigator.get();
    if (nav && nav->isEmpty()) queueNextLeg();
  }
  Group::tick(time, dt);
}

void GroupRandomMotion::construct(float speed, bool isRate, float tangent, float left, float right, float bottom,
                                  float top) {
  GroupRandomMotionConstructRpc(this, speed, isRate, tangent, left, right, bottom, top).send();
}

void GroupRandomMotion::local_construct(float speed, bool isRate, float tangent, float left, float right, float bottom,
                                        float top) {
  Group::local_construct();
  pathSpeed = speed;
  bPathIsRate = isRate;
  tangentLength = tangent;
  xMin = left;
  xMax = right;
  yMin = bottom;
  yMax = top;
}

void GroupRandomMotion::queueNextLeg() {
  Navigator* nav = navigator.get();
  // The first draw places y, the second x.
  const float u1 = localRandomFraction();
  const float u2 = localRandomFraction();
  const Vector3f target(xMin + u2 * (xMax - xMin), yMin + u1 * (yMax - yMin), 0.0f);
  MotionBezier* leg = MotionBezier::spawn(pathSpeed, bPathIsRate);
  const Vector3f start = nav->outPosition;
  const float heading = nav->outAngle;
  leg->addSegment(start, Vector3f(std::cos(heading), std::sin(heading), 0.0f) * tangentLength);
  // Arriving straight away from the start; a leg to where the formation already is arrives flat.
  leg->addSegment(target, (target - start).getNormalized() * tangentLength);
  nav->rpcAddChild(leg);
}
