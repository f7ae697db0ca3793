/*
 * Moves a Navigator along a straight line. The first tick records where the Navigator stands and
 * turns the speed into a rate, the base tick then advances progress and weight, and the position
 * is interpolated from the result. The Navigator reads position, heading and weight back after the
 * tick.
 */
#include "enemy/MotionLine.h"

#include "core/Packet.h"
#include "core/UColor.h"
#include "enemy/MotionCalls.h"
#include "enemy/Navigator.h"
#include "render/Context.h"
#include "render/Vertex.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(MotionLine, MotionProgress, 0xfc110939)

void MotionLine::tick(double time, double dt) {
  const Navigator* navigator = getNavigator();
  if (!navigator) return;
  // This must run before the base tick, which moves progress off 0. A step whose progress is set
  // back to 0 passes here again and starts from the Navigator's new place.
  if (progress == 0.0f) {
    start = navigator->position;
    heading = navigator->angle;
    if (bIsRate) {
      rate = speed;
    } else {
      // The way as the Navigator will travel it: into the followed frame when the move uses it.
      const bool bRelative =
          static_cast<bool>(navigator->followed) && (targetWeight > 0.0f || navigator->parentWeight > 0.0f);
      // A negative targetWeight is still unresolved here, because the base tick replaces it later;
      // testing parentWeight as well covers that case.
      const Vector3f end = bRelative ? navigator->toFollowedFrame(target) : target;
      // Both ends are now in the output frame. With 200 units to go at speed 100 the rate is 0.5,
      // so the move takes two seconds.
      rate = rateOver((end - navigator->outPosition).length());
    }
  }
  MotionProgress::tick(time, dt);
  position = start + (target - start) * progress;
}

void MotionLine::serializeFields(Packet& packet) {
  MotionProgress::serializeFields(packet);
  packet.doPlanar(start);
  packet.doPlanar(target);
}

void MotionLine::render() {
  const Navigator* navigator = getNavigator();
  if (!navigator) return;
  const Vector3f from = navigator->toFollowedFrame(start);
  const Vector3f to = navigator->toFollowedFrame(target);
  const Vertex line[2] = {{from.x, from.y, from.z, UColor(0xff808080u), 0.0f, 0.0f},
                          {to.x, to.y, to.z, UColor(0xffffffffu), 0.0f, 0.0f}};
  drawImmediate(line, 2, PRIMITIVE_LINELIST);
}

void MotionLine::setTarget(float newSpeed, bool isRate, const Vector3f& newTarget) {
  MotionSetTargetRpc(this, newSpeed, isRate, newTarget).send();
}

void MotionLine::local_setTarget(float newSpeed, bool isRate, const Vector3f& newTarget) {
  speed = newSpeed;
  bIsRate = isRate;
  target = newTarget;
}
