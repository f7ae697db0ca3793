/*
 * Starts the root's system-wide calls and carries the role's UID counter through packets. One
 * routine both writes and reads the counter, and only a value read within range reaches the role.
 */
#include "net/RootObject.h"

#include "core/ErrorManager.h"
#include "core/Packet.h"
#include "core/PropertyContainer.h"
#include "core/PropertyInt.h"
#include "net/EngineCalls.h"
#include "net/NetRole.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(RootObject, XafBase, 0x04790976)

void RootObject::addPropertiesTo(PropertyContainer* container) {
  XafBase::addPropertiesTo(container);
  if (NetRole* role = THEROLE)
    container->addChild(new PropertyInt(u"THEROLE->nextObjectUID", PROPERTY_UNSIGNED, &role->nextObjectUID));
}

void RootObject::rpcSeedRandom(std::uint32_t seed) { SeedRandomRpc(this, seed).send(); }

void RootObject::rpcDestroyObject(XafBase* object) { DestroyObjectRpc(this, object).send(); }

void RootObject::serializeObjectCounter(Packet& packet) {
  NetRole* role = THEROLE;
  XAF_ASSERT(role != NULL);
  // Works on a copy, so a rejected value never touches the role's counter.
  std::int32_t counter = role->nextObjectUID;
  packet.doUInt(counter);
  if (packet.isWriting() || packet.isMalformed()) return;
  // UID 1 is the root's own, so a received counter of 1 is refused and 2 is the lowest accepted.
  if (counter < 2 || counter > NetRole::MAX_OBJECT_UID)
    packet.markMalformed();
  else
    role->nextObjectUID = counter;
}
