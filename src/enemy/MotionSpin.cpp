/*
 * Turns the heading at a constant angular speed while holding the position taken from the
 * Navigator, and leaves progress untouched.
 */
#include "enemy/MotionSpin.h"

#include <cmath>

#include "core/MathUtils.h"
#include "core/Packet.h"
#include "enemy/MotionCalls.h"
#include "enemy/Navigator.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(MotionSpin, NavigatorStep, 0x459503f4)

void MotionSpin::tick(double /*time*/, double dt) {
  const Navigator* navigator = getNavigator();
  if (!navigator) return;
  if (progress == 0.0f) {
    position = navigator->position;
    takeStartWeight(*navigator);
  }
  // The result of fmod keeps the sign of its first argument, so a backward turn can go negative:
  // 0.1 - 0.3 gives -0.2, which the next line wraps to about 6.08.
  heading = std::fmod(heading + angularSpeed * static_cast<float>(dt), FULL_TURN);
  if (heading < 0.0f) heading += FULL_TURN;
}

void MotionSpin::serializeFields(Packet& packet) {
  NavigatorStep::serializeFields(packet);
  packet.doFloat16(angularSpeed);
}

void MotionSpin::setSpin(float newHeading, float newAngularSpeed) {
  MotionSetSpinRpc(this, newHeading, newAngularSpeed).send();
}
