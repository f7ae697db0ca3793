/*
 * Sends an object pointer after the base fields, then unregisters and deletes that object on
 * execution.
 */
#include "net/DestroyObjectRpc.h"

#include "core/Packet.h"
#include "core/PropertyContainer.h"
#include "net/NetRole.h"

XAF_REGISTER_GAME_CLASS(DestroyObjectRpc, RPC, 0x4472ef3a)

void DestroyObjectRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doPointer2(object);
}

void DestroyObjectRpc::addPropertiesTo(PropertyContainer* container) {
  addPropertyXafBasePointer(container, u"", &object);
}

void DestroyObjectRpc::execute() {
  // Unregistering needs the live object, and the flag must be set before the destructor runs.
  THEROLE->unregisterObject(object);
  object->bDestroying = true;
  delete object;
}

bool DestroyObjectRpc::isWellFormed() const {
  return RPC::isWellFormed() && object && object->isValidUID() && !object->bPinned;
}
