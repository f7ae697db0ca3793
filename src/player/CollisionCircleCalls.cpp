/*
 * Carries the changes to a CollisionCircle as remote calls. serialize moves the arguments through
 * the packet in a fixed order, and execute applies them to the target through circle(). The
 * enabled and primary calls share one flag layout and differ only in the field they set.
 */
#include "player/CollisionCircleCalls.h"

#include "core/Packet.h"
#include "core/PropertyContainer.h"
#include "player/CollisionCircle.h"
#include "player/GameObject.h"

XAF_REGISTER_GAME_CLASS(CircleConstructRpc, RPC, 0x37802968)
XAF_REGISTER_GAME_CLASS(CircleSetEnabledRpc, RPC, 0x9cbdad4b)
XAF_REGISTER_GAME_CLASS(CircleSetPrimaryRpc, RPC, 0xd9551433)
XAF_REGISTER_GAME_CLASS(CircleSetMultiplierRpc, RPC, 0xd03c4a96)

const RuntimeClass* CollisionCircleCall::getTargetClass() const { return &CollisionCircle::staticClass(); }

// The cast checks nothing, so the target must be of the class getTargetClass names.
CollisionCircle& CollisionCircleCall::circle() const { return *static_cast<CollisionCircle*>(target); }

void CircleConstructRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doPointer(owner);
  // The sender rounds its own copy too, so a body run there uses the same numbers as the
  // receivers.
  if (packet.isWriting()) {
    offset.x = Packet::roundFloat16(offset.x);
    offset.y = Packet::roundFloat16(offset.y);
    radius = Packet::roundFloat16(radius);
  }
  // z does not travel, so it is cleared on both sides.
  offset.z = 0.0f;
  packet.doFloat16(offset.x);
  packet.doFloat16(offset.y);
  packet.doFloat16(radius);
}

void CircleConstructRpc::addPropertiesTo(PropertyContainer* container) {
  addPropertyGameObjectPointer(container, u"", &owner);
  addPropertyFloat(container, u"", &offset.x);
  addPropertyFloat(container, u"", &offset.y);
  addPropertyFloat(container, u"", &radius);
}

void CircleConstructRpc::execute() { circle().local_construct(owner, offset, radius); }

void CircleFlagCall::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doBool(bFlag);
}

void CircleFlagCall::addPropertiesTo(PropertyContainer* container) { addPropertyBool(container, u"", &bFlag); }

// Sets the field alone; the circle does not move, so the placement stamp stays as it is.
void CircleSetEnabledRpc::execute() { circle().bEnabled = bFlag; }

void CircleSetPrimaryRpc::execute() { circle().bPrimary = bFlag; }

void CircleSetMultiplierRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  // Once rounded, the value survives the raw 32-bit copy in CollisionCircle::serializeFields
  // unchanged, so a replicated circle holds the same multiplier.
  if (packet.isWriting()) multiplier = Packet::roundFloat16(multiplier);
  packet.doFloat16(multiplier);
}

void CircleSetMultiplierRpc::addPropertiesTo(PropertyContainer* container) {
  addPropertyFloat(container, u"", &multiplier);
}

void CircleSetMultiplierRpc::execute() { circle().multiplier = multiplier; }
