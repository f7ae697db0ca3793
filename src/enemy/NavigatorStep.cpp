/*
 * Supplies what movement steps share: their replicated state, the way to their Navigator and the
 * rule that fixes their weights at the start.
 */
#include "enemy/NavigatorStep.h"

#include "core/Packet.h"
#include "enemy/Navigator.h"
#include "enemy/NavigatorCalls.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(NavigatorStep, XafBase, 0x75138ce4)

void NavigatorStep::tick(double /*time*/, double /*dt*/) {
  if (const Navigator* navigator = getNavigator()) takeStartWeight(*navigator);
}

void NavigatorStep::serializeFields(Packet& packet) {
  XafBase::serializeFields(packet);
  packet.doPlanar(position);
  packet.doFloat16(heading);
  packet.doFloat16(startWeight);
  packet.doFloat16(targetWeight);
  packet.doFloat16(weight);
  packet.doFloat16(progress);
}

void NavigatorStep::setProgress(float value) { StepSetProgressRpc(this, value).send(); }

Navigator* NavigatorStep::getNavigator() const { return xafCast<Navigator>(getParentObject()); }

void NavigatorStep::takeStartWeight(const Navigator& navigator) {
  if (progress != 0.0f) return;
  startWeight = navigator.parentWeight;
  // With a parentWeight of 0.5 and a targetWeight of -1, both ends become 0.5 and weightAt returns
  // 0.5 all the way.
  if (targetWeight < 0.0f) targetWeight = navigator.parentWeight;
}
