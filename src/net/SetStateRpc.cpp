/*
 * Carries a state and a delay to the target and applies both through local_setState.
 */
#include "net/SetStateRpc.h"

#include "core/Packet.h"
#include "core/PropertyContainer.h"
#include "core/PropertyDouble.h"
#include "core/PropertyInt.h"
#include "core/XafBase.h"

XAF_REGISTER_GAME_CLASS(SetStateRpc, RPC, 0x7b13321b)

void SetStateRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doInt(state);
  float wireDelay = static_cast<float>(delay);
  // The writer takes the single-precision value too: a delay of 0.1 becomes about 0.1000000015 in
  // its own object.
  if (packet.isWriting()) delay = wireDelay;
  packet.doFloat16(wireDelay);
  if (!packet.isWriting()) delay = wireDelay;
}

void SetStateRpc::addPropertiesTo(PropertyContainer* container) {
  container->addChild(new PropertyInt(u"", 0, &state));
  container->addChild(new PropertyDouble(u"", 0, &delay));
}

void SetStateRpc::execute() { target->local_setState(state, delay); }
