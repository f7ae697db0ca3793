/*
 * Carries the chain shot's construct, setActive and setTarget calls between machines. For each
 * call, serialize moves the arguments through the packet, addPropertiesTo exposes them as
 * properties, and execute hands them to the matching local_ body. All three reach their shot
 * through chain(), which relies on the check in isWellFormed.
 */
#include "player/BulletChainCalls.h"

#include "core/Packet.h"
#include "core/PropertyContainer.h"
#include "core/PropertyInt.h"
#include "player/BulletChain.h"
#include "player/CollisionCircle.h"

XAF_REGISTER_GAME_CLASS(BulletChainConstructRpc, RPC, 0x16933d27)
XAF_REGISTER_GAME_CLASS(BulletChainSetActiveRpc, RPC, 0x87e6056d)
XAF_REGISTER_GAME_CLASS(BulletChainSetTargetRpc, RPC, 0x8e2a2667)

const RuntimeClass* BulletChainCall::getTargetClass() const { return &BulletPersistent::staticClass(); }

// The target class admits any persistent shot, a laser beam included, so the dynamic_cast narrows
// it to chain shots. A null target fails as well.
bool BulletChainCall::isWellFormed() const { return RPC::isWellFormed() && dynamic_cast<BulletChain*>(target); }

// Unchecked cast: use it only on a call that has passed isWellFormed.
BulletChain& BulletChainCall::chain() const { return *static_cast<BulletChain*>(target); }

// The sequence is the wire format, so both ends must agree on it. The muzzle travels as a planar
// value, without its z.
void BulletChainConstructRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doPointer2(owner);
  packet.doPlanarRounded(muzzle);
  packet.doFloat16Rounded(aimAngle);
  packet.doFloat16Rounded(coneAngle);
  packet.doInt(damage);
  packet.doFloat16Rounded(widthFactor);
}

// Lists the arguments in the order serialize uses; muzzle.z is left out because execute does not
// use it.
void BulletChainConstructRpc::addPropertiesTo(PropertyContainer* container) {
  addPropertyXafBasePointer(container, u"", &owner);
  addPropertyFloat(container, u"", &muzzle.x);
  addPropertyFloat(container, u"", &muzzle.y);
  addPropertyFloat(container, u"", &aimAngle);
  addPropertyFloat(container, u"", &coneAngle);
  container->addChild(new PropertyInt(u"", 0, &damage));
  addPropertyFloat(container, u"", &widthFactor);
}

void BulletChainConstructRpc::execute() {
  // The z is set to 0 here, whatever the caller's muzzle held.
  chain().local_construct(owner, Vector3f(muzzle.x, muzzle.y, 0.0f), aimAngle, coneAngle, damage, widthFactor);
}

void BulletChainSetActiveRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doBool(bActive);
}

void BulletChainSetActiveRpc::addPropertiesTo(PropertyContainer* container) {
  addPropertyBool(container, u"", &bActive);
}

void BulletChainSetActiveRpc::execute() { chain().local_setActive(bActive); }

void BulletChainSetTargetRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  // A null circle is a normal value: it tells the receivers that the lock is gone.
  packet.doPointer(circle);
}

void BulletChainSetTargetRpc::addPropertiesTo(PropertyContainer* container) {
  addPropertyCollisionCirclePointer(container, u"", &circle);
}

void BulletChainSetTargetRpc::execute() { chain().local_setTarget(circle); }
