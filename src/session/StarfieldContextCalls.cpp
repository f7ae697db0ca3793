/*
 * Carries a new star speed and the hyperspace flag to a StarfieldContext's local_setSpeed.
 */
#include "session/StarfieldContextCalls.h"

#include "core/Packet.h"
#include "session/StarfieldContext.h"

XAF_REGISTER_GAME_CLASS(StarfieldSetSpeedRpc, RPC, 0xb364b2e3)

void StarfieldSetSpeedRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doFloat16(velocity.x);
  packet.doFloat16(velocity.y);
  // z is not in the packet, so it is cleared when writing and reading alike.
  velocity.z = 0.0f;
  packet.doBool(bHyperspace);
}

const RuntimeClass* StarfieldSetSpeedRpc::getTargetClass() const { return &StarfieldContext::staticClass(); }

void StarfieldSetSpeedRpc::execute() {
  static_cast<StarfieldContext*>(target)->local_setSpeed(velocity, bHyperspace);
}
