/*
 * Sends the construction of the player's shots and rays, and a ray's stop length, as remote calls.
 * The default, fork and neutron shots share one format and one body and supply only their target
 * class; the ray has its own construct call because it also carries a speed. In each, the RPC part
 * is serialized first and the field order is the wire format.
 */
#include "player/PlayerShotCalls.h"

#include "core/Packet.h"
#include "core/PropertyContainer.h"
#include "player/Bullet.h"
#include "player/BulletDefault.h"
#include "player/BulletFork.h"
#include "player/BulletNeutron.h"
#include "player/BulletRay.h"

XAF_REGISTER_GAME_CLASS(BulletDefaultConstructRpc, RPC, 0x9ff89875)
XAF_REGISTER_GAME_CLASS(BulletForkConstructRpc, RPC, 0xe3aa5702)
XAF_REGISTER_GAME_CLASS(BulletNeutronConstructRpc, RPC, 0xd7ffdddb)
XAF_REGISTER_GAME_CLASS(BulletRayConstructRpc, RPC, 0x6dad8e9e)
XAF_REGISTER_GAME_CLASS(BulletRaySetStopLengthRpc, RPC, 0xf4e3cd2e)

void PointShotConstructCall::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doPointer2(owner);
  packet.doPlanarRounded(position);
  packet.doFloat16Rounded(angle);
}

void PointShotConstructCall::addPropertiesTo(PropertyContainer* container) {
  addPropertyXafBasePointer(container, u"", &owner);
  addPropertyFloat(container, u"", &position.x);
  addPropertyFloat(container, u"", &position.y);
  addPropertyFloat(container, u"", &angle);
}

// The cast goes to the shared base, so one body serves each point shot. It is unchecked and relies
// on the class named by the concrete call's getTargetClass.
void PointShotConstructCall::execute() { static_cast<Bullet*>(target)->local_construct(owner, position, angle); }

const RuntimeClass* BulletDefaultConstructRpc::getTargetClass() const { return &BulletDefault::staticClass(); }

const RuntimeClass* BulletForkConstructRpc::getTargetClass() const { return &BulletFork::staticClass(); }

const RuntimeClass* BulletNeutronConstructRpc::getTargetClass() const { return &BulletNeutron::staticClass(); }

const RuntimeClass* BulletRayConstructRpc::getTargetClass() const { return &BulletRay::staticClass(); }

BulletRay& BulletRayConstructRpc::ray() const { return *static_cast<BulletRay*>(target); }

void BulletRayConstructRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doPointer2(owner);
  packet.doPlanarRounded(position);
  packet.doFloat16Rounded(angle);
  // The speed follows the fields of a point shot and is rounded on the sender as well, so the ray
  // moves at the same speed everywhere.
  packet.doFloat16Rounded(speed);
}

void BulletRayConstructRpc::addPropertiesTo(PropertyContainer* container) {
  addPropertyXafBasePointer(container, u"", &owner);
  addPropertyFloat(container, u"", &position.x);
  addPropertyFloat(container, u"", &position.y);
  addPropertyFloat(container, u"", &angle);
  addPropertyFloat(container, u"", &speed);
}

void BulletRayConstructRpc::execute() { ray().local_construct(owner, position, angle, speed); }

const RuntimeClass* BulletRaySetStopLengthRpc::getTargetClass() const { return &BulletRay::staticClass(); }

void BulletRaySetStopLengthRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  // Unlike the construct calls, this uses the variant that does not round the sender's member, so
  // the sender's execute stores the exact length while receivers store the 16-bit one.
  packet.doFloat16(stopLength);
}

void BulletRaySetStopLengthRpc::addPropertiesTo(PropertyContainer* container) {
  addPropertyFloat(container, u"", &stopLength);
}

// The body is a plain field write; no method of the ray runs when the length changes.
void BulletRaySetStopLengthRpc::execute() { static_cast<BulletRay*>(target)->stopLength = stopLength; }
