/*
 * Carries the rockets' calls from the wire to their bodies: a call names its target's class,
 * checks itself, and its execute runs the matching local_ method. The guided rocket's construct
 * also carries a homing speed.
 */
#include "enemy/RocketCalls.h"

#include "core/Packet.h"
#include "enemy/Rocket.h"
#include "enemy/RocketGuided.h"

XAF_REGISTER_GAME_CLASS(RocketConstructRpc, RPC, 0x25d86410)
XAF_REGISTER_GAME_CLASS(RocketExplodeRpc, RPC, 0x947ad47f)
XAF_REGISTER_GAME_CLASS(RocketOnDeathRpc, RPC, 0x745879ee)
XAF_REGISTER_GAME_CLASS(RocketGuidedConstructRpc, RPC, 0x6953e5c2)

const RuntimeClass* RocketCall::getTargetClass() const { return &Rocket::staticClass(); }

// The cast checks nothing at run time; it relies on the target being of the class getTargetClass
// names.
Rocket& RocketCall::rocket() const { return *static_cast<Rocket*>(target); }

// A second construct of the same rocket counts as malformed. The base check comes first, and its
// failure skips the other.
bool RocketConstructRpc::isWellFormed() const { return RocketCall::isWellFormed() && isUnconstructed(); }

void RocketConstructRpc::execute() { rocket().local_construct(); }

void RocketExplodeRpc::execute() { rocket().local_explode(); }

const RuntimeClass* RocketOnDeathRpc::getTargetClass() const { return &Rocket::staticClass(); }

const RuntimeClass* RocketGuidedConstructRpc::getTargetClass() const { return &RocketGuided::staticClass(); }

void RocketGuidedConstructRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  // Follows the base call's own data, an order both ends must share.
  packet.doFloat16Rounded(homingSpeed);
}

bool RocketGuidedConstructRpc::isWellFormed() const { return EnemyCall::isWellFormed() && isUnconstructed(); }

void RocketGuidedConstructRpc::execute() { static_cast<RocketGuided*>(target)->local_construct(homingSpeed); }
