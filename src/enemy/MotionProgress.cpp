#include "enemy/MotionProgress.h"

#include <cmath>
#include <limits>

#include "core/Packet.h"
#include "enemy/MotionCalls.h"
#include "enemy/Navigator.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(MotionProgress, NavigatorStep, 0xbc40355d)

void MotionProgress::tick(double /*time*/, double dt) {
  const Navigator* navigator = getNavigator();
  if (!navigator) return;
  takeStartWeight(*navigator);
  // An infinite rate times a frame of 0 s would be no number at all, and the step would never end.
  if (std::isinf(rate) && rate > 0.0f) {
    progress = 1.0f;
  } else {
    progress = progress + rate * static_cast<float>(dt);
    if (progress > 1.0f) progress = 1.0f;
  }
  weight = weightAt(progress);
}

void MotionProgress::serializeFields(Packet& packet) {
  NavigatorStep::serializeFields(packet);
  packet.doBool(bIsRate);
  packet.doFloat16(speed);
  packet.doFloat16(rate);
}

void MotionProgress::setSpeed(float value, bool isRate) { MotionSetSpeedRpc(this, value, isRate).send(); }

float MotionProgress::rateOver(float distance) const {
  if (distance != 0.0f) return speed / distance;
  return speed > 0.0f ? std::numeric_limits<float>::infinity() : 0.0f;
}
