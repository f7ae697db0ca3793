/*
 * Overwrites the target's state and restarts its timeInState by plain assignment, so unlike
 * SetStateRpc it does not go through local_setState.
 */
#include "net/SyncStateRpc.h"

#include "core/Packet.h"
#include "core/PropertyContainer.h"
#include "core/PropertyInt.h"
#include "core/XafBase.h"

XAF_REGISTER_GAME_CLASS(SyncStateRpc, RPC, 0x21ae2a05)

void SyncStateRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doInt(state);
}

void SyncStateRpc::addPropertiesTo(PropertyContainer* container) {
  container->addChild(new PropertyInt(u"", 0, &state));
}

void SyncStateRpc::execute() {
  target->state = state;
  target->timeInState = 0.0;
}
