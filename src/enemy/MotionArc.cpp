/*
 * Flies a circular arc by turning progress into an angle. The first tick fixes the radius, both
 * angles and the rate from where the Navigator stands; MotionProgress::tick then advances
 * progress, and the position and heading are computed from it. The setup therefore has to come
 * before the base tick, and the evaluation after it.
 */
#include "enemy/MotionArc.h"

#include <cmath>

#include "core/MathUtils.h"
#include "core/Packet.h"
#include "core/UColor.h"
#include "enemy/MotionCalls.h"
#include "enemy/Navigator.h"
#include "render/Context.h"
#include "render/Vertex.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(MotionArc, MotionProgress, 0x3ff65dc5)

void MotionArc::tick(double time, double dt) {
  const Navigator* navigator = getNavigator();
  if (!navigator) return;
  // From (100, 0) around a centre at the origin, a sweep of pi/2 gives angles 0 to pi/2, radius
  // 100 and an arc of about 157 units; a speed of 50 takes about 3.1 seconds.
  if (progress == 0.0f) {
    const Vector3f from = navigator->position;
    startAngle = std::atan2(from.y - centre.y, from.x - centre.x);
    endAngle = bReverse ? startAngle - sweep : startAngle + sweep;
    radius = (from - centre).length();
    rate = bIsRate ? speed : rateOver(sweep * radius);
  }
  MotionProgress::tick(time, dt);
  const float a = startAngle + progress * (endAngle - startAngle);
  position = Vector3f(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), centre.z);
  // The heading is the tangent, a quarter turn from the radius on the side of travel: at angle 0
  // it is pi/2 counter-clockwise and -pi/2 in reverse.
  heading = bReverse ? a - QUARTER_TURN : a + QUARTER_TURN;
}

void MotionArc::serializeFields(Packet& packet) {
  MotionProgress::serializeFields(packet);
  packet.doPlanar(centre);
  packet.doFloat16(sweep);
  packet.doBool(bReverse);
  // A receiver that gets the step with progress above 0 skips the first-tick setup, so it needs
  // the radius and angles already fixed.
  packet.doFloat16(radius);
  packet.doFloat16(startAngle);
  packet.doFloat16(endAngle);
}

void MotionArc::render() {
  const Navigator* navigator = getNavigator();
  if (!navigator) return;
  // Centre and position are local to the Navigator, so both ends are converted before drawing.
  const Vector3f from = navigator->toFollowedFrame(centre);
  const Vector3f to = navigator->toFollowedFrame(position);
  const Vertex line[2] = {{from.x, from.y, from.z, UColor(0xff808080u), 0.0f, 0.0f},
                          {to.x, to.y, to.z, UColor(0xffffffffu), 0.0f, 0.0f}};
  drawImmediate(line, 2, PRIMITIVE_LINELIST);
}

void MotionArc::setArc(float newSpeed, bool isRate, const Vector3f& newCentre, float newSweep, bool reverse) {
  MotionSetArcRpc(this, newSpeed, isRate, newCentre, newSweep, reverse).send();
}

void MotionArc::local_setArc(float newSpeed, bool isRate, const Vector3f& newCentre, float newSweep, bool reverse) {
  speed = newSpeed;
  bIsRate = isRate;
  centre = newCentre;
  sweep = newSweep;
  bReverse = reverse;
}
