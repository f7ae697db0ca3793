/*
 * Carries a comet's construct to the machines that run it. StraightFlightConstructCall holds the
 * values, their wire order and the check; CometConstructRpc adds the target class and passes the
 * values to local_construct.
 */
#include "enemy/CometCalls.h"

#include "core/Packet.h"
#include "enemy/Comet.h"

XAF_REGISTER_GAME_CLASS(CometConstructRpc, RPC, 0x1e782ee0)
XAF_REGISTER_GAME_CLASS(CometOnDeathRpc, RPC, 0xcde750be)

void StraightFlightConstructCall::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doPlanarRounded(position);
  packet.doFloat16Rounded(speed);
  packet.doFloat16Rounded(angle);
  packet.doFloat16Rounded(scale);
}

// A second construct is refused, which would otherwise attach another circle.
bool StraightFlightConstructCall::isWellFormed() const { return EnemyCall::isWellFormed() && isUnconstructed(); }

const RuntimeClass* CometConstructRpc::getTargetClass() const { return &Comet::staticClass(); }

void CometConstructRpc::execute() { static_cast<Comet*>(target)->local_construct(position, speed, angle, scale); }

const RuntimeClass* CometOnDeathRpc::getTargetClass() const { return &Comet::staticClass(); }
