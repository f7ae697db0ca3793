/*
 * Sends a child pointer after the base call's fields and puts that child under the target when
 * executed.
 */
#include "net/AddChildRpc.h"

#include "core/Packet.h"
#include "core/PropertyContainer.h"
#include "core/XafBase.h"

XAF_REGISTER_GAME_CLASS(AddChildRpc, RPC, 0x02468b57)

void AddChildRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doPointer2(child);
}

void AddChildRpc::addPropertiesTo(PropertyContainer* container) { addPropertyXafBasePointer(container, u"", &child); }

void AddChildRpc::execute() { target->addChild(child); }

// The null test must precede the read of child->parent.
bool AddChildRpc::isWellFormed() const {
  return RPC::isWellFormed() && child && !child->parent && target->mayAdoptFromPeer(child);
}
