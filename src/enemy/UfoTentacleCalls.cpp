/*
 * Turns the tentacle calls into bytes and back, and runs them on their target. One serialize per
 * call type handles both directions, so its order of fields is the wire format; execute then
 * passes those fields to the tentacle's matching local_ method. The gun classes' fire calls
 * inherit both steps and replace only the target class.
 */
#include "enemy/UfoTentacleCalls.h"

#include "core/Packet.h"
#include "enemy/TentacleA.h"
#include "enemy/TentacleB.h"
#include "enemy/TentacleC.h"
#include "enemy/TentacleE.h"
#include "enemy/UfoTentacle.h"

XAF_REGISTER_GAME_CLASS(UfoTentacleConstructRpc, RPC, 0x84ea9662)
XAF_REGISTER_GAME_CLASS(UfoTentacleAimRpc, RPC, 0xb6e8a52b)
XAF_REGISTER_GAME_CLASS(UfoTentacleFireRpc, RPC, 0xaef123e3)
XAF_REGISTER_GAME_CLASS(TentacleAFireRpc, RPC, 0x65eeba5a)
XAF_REGISTER_GAME_CLASS(TentacleBFireRpc, RPC, 0x6843e2fb)
XAF_REGISTER_GAME_CLASS(TentacleCFireRpc, RPC, 0x6a990b9c)
XAF_REGISTER_GAME_CLASS(TentacleEFireRpc, RPC, 0x6f435cde)

const RuntimeClass* UfoTentacleCall::getTargetClass() const { return &UfoTentacle::staticClass(); }

UfoTentacle& UfoTentacleCall::tentacle() const { return *static_cast<UfoTentacle*>(target); }

void UfoTentacleConstructRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  // The rounded form gives the sender the value the wire carries, so its own run of the body
  // matches the clients'.
  packet.doPlanarRounded(offset);
  packet.doFloat16Rounded(angle);
  packet.doBool(bFirstSkin);
}

// The construct alone adds this test, as a tentacle is built once but may be aimed and fired
// repeatedly.
bool UfoTentacleConstructRpc::isWellFormed() const { return UfoTentacleCall::isWellFormed() && isUnconstructed(); }

void UfoTentacleConstructRpc::execute() { tentacle().local_construct(offset, angle, bFirstSkin); }

void UfoTentacleAimRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doPlanarRounded(point);
  packet.doFloat16Rounded(speed);
}

void UfoTentacleAimRpc::execute() { tentacle().local_aim(point, speed); }

void UfoTentacleFireRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doPlanarRounded(from);
  packet.doFloat16Rounded(angle);
}

// The starting point and angle come from the call, not from the receiver's own tentacle, whose
// pose may differ slightly.
void UfoTentacleFireRpc::execute() { tentacle().local_fire(from, angle); }

// Narrows the target to the gun's own class; the inherited execute still reaches it as a
// UfoTentacle.
const RuntimeClass* TentacleAFireRpc::getTargetClass() const { return &TentacleA::staticClass(); }

const RuntimeClass* TentacleBFireRpc::getTargetClass() const { return &TentacleB::staticClass(); }

const RuntimeClass* TentacleCFireRpc::getTargetClass() const { return &TentacleC::staticClass(); }

const RuntimeClass* TentacleEFireRpc::getTargetClass() const { return &TentacleE::staticClass(); }
