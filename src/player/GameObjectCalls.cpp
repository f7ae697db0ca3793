/*
 * Carries GameObject's remote calls across the network. Each call writes its arguments after the
 * base RPC fields, reads them back in the same order, and then execute passes them to the matching
 * method of the target. The arguments are also exposed as properties, in the order in which they
 * are serialized.
 */
#include "player/GameObjectCalls.h"

#include "core/Packet.h"
#include "core/PropertyContainer.h"
#include "player/CollisionCircle.h"
#include "player/GameObject.h"

XAF_REGISTER_GAME_CLASS(GameObjectSetOwnerRpc, RPC, 0x00329c6b)
XAF_REGISTER_GAME_CLASS(GameObjectSetInvulnerableRpc, RPC, 0x762e0d35)
XAF_REGISTER_GAME_CLASS(GameObjectSetPositionRpc, RPC, 0x511ccab5)
XAF_REGISTER_GAME_CLASS(GameObjectOnStateChangeRpc, RPC, 0xce39ae78)
XAF_REGISTER_GAME_CLASS(GameObjectOnCollideRpc, RPC, 0x3f1ccb1c)

const RuntimeClass* GameObjectCall::getTargetClass() const { return &GameObject::staticClass(); }

// The cast is unchecked, so the target must really be a GameObject, the class that getTargetClass
// names.
GameObject& GameObjectCall::object() const { return *static_cast<GameObject*>(target); }

void GameObjectSetOwnerRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doPointer2(owner);
}

void GameObjectSetOwnerRpc::addPropertiesTo(PropertyContainer* container) {
  addPropertyXafBasePointer(container, u"", &owner);
}

void GameObjectSetOwnerRpc::execute() { object().local_setOwner(owner); }

void GameObjectSetInvulnerableRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doBool(bFlag);
}

void GameObjectSetInvulnerableRpc::addPropertiesTo(PropertyContainer* container) {
  addPropertyBool(container, u"", &bFlag);
}

// Goes through the virtual setter, so a subclass that overrides setInvulnerable sees the remote
// change as well.
void GameObjectSetInvulnerableRpc::execute() { object().setInvulnerable(bFlag); }

void GameObjectSetPositionRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  // Rounds the members themselves before writing, so the sender's call ends up holding the same
  // coordinates its receivers read. Without this, executing it on the sending side could place the
  // object slightly elsewhere.
  if (packet.isWriting()) x = Packet::roundFloat16(x), y = Packet::roundFloat16(y);
  packet.doFloat16(x);
  packet.doFloat16(y);
}

void GameObjectSetPositionRpc::addPropertiesTo(PropertyContainer* container) {
  addPropertyFloat(container, u"", &x);
  addPropertyFloat(container, u"", &y);
}

void GameObjectSetPositionRpc::execute() { object().local_setPosition(x, y); }

void GameObjectOnStateChangeRpc::execute() { object().local_onStateChange(); }

void GameObjectOnCollideRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doPointer(own);
  packet.doPointer(other);
}

void GameObjectOnCollideRpc::addPropertiesTo(PropertyContainer* container) {
  addPropertyCollisionCirclePointer(container, u"", &own);
  addPropertyCollisionCirclePointer(container, u"", &other);
}

// A call lacking either circle is malformed, which lets onCollide overrides use both without a
// null check. The owner call has no such test, as an object may have its owner cleared.
bool GameObjectOnCollideRpc::isWellFormed() const { return RPC::isWellFormed() && own && other; }

void GameObjectOnCollideRpc::execute() { object().onCollide(own, other); }
