/*
 * Carries a child after the target and detaches it from that target on execution.
 */
#include "net/RemoveChildRpc.h"

#include "core/Packet.h"
#include "core/PropertyContainer.h"
#include "core/XafBase.h"

XAF_REGISTER_GAME_CLASS(RemoveChildRpc, RPC, 0x98af025c)

void RemoveChildRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doPointer2(child);
}

void RemoveChildRpc::addPropertiesTo(PropertyContainer* container) {
  addPropertyXafBasePointer(container, u"", &child);
}

void RemoveChildRpc::execute() { target->removeChild(child); }

// The base check and the null test come first because the later tests read through child.
bool RemoveChildRpc::isWellFormed() const {
  return RPC::isWellFormed() && child && child->parent == target && !child->bPinned;
}
