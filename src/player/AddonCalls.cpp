/*
 * Carries the constructs of the ring and the shields, and the shields' orbit angles, between
 * machines. For each call, serialize moves the arguments and execute hands them to the target,
 * while isWellFormed holds the tests a construct must pass. The two shields share their
 * serializing and checks, and differ in the target class and in execute. The casts in execute are
 * unchecked, so they rely on the target being of the class that getTargetClass names.
 */
#include "player/AddonCalls.h"

#include "core/Packet.h"
#include "core/PropertyContainer.h"
#include "player/AddonPanShield.h"
#include "player/PlayerRecord.h"
#include "player/PlayerRing.h"
#include "player/SpinShield.h"

XAF_REGISTER_GAME_CLASS(AddonSetOwnerRpc, RPC, 0x28128eae)
XAF_REGISTER_GAME_CLASS(PlayerRingConstructRpc, RPC, 0xe9857d2a)
XAF_REGISTER_GAME_CLASS(AddonPanShieldConstructRpc, RPC, 0xe5f3ec46)
XAF_REGISTER_GAME_CLASS(AddonPanShieldAngleRpc, RPC, 0x90b79fbe)
XAF_REGISTER_GAME_CLASS(AddonPanShieldOnCollideRpc, RPC, 0x3c8e4f69)
XAF_REGISTER_GAME_CLASS(SpinShieldConstructRpc, RPC, 0x0b3057db)
XAF_REGISTER_GAME_CLASS(SpinShieldAngleRpc, RPC, 0xbe983a33)
XAF_REGISTER_GAME_CLASS(SpinShieldOnCollideRpc, RPC, 0xa293f43e)

// ---- the ring ----

const RuntimeClass* PlayerRingConstructRpc::getTargetClass() const { return &PlayerRing::staticClass(); }

void PlayerRingConstructRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  // The order of these fields is the wire format: sender and receiver both run this function, so a
  // field moved or added on one side alone would shift what follows.
  packet.doPointer2(owner);
  packet.doFloat16Rounded(duration);
}

void PlayerRingConstructRpc::addPropertiesTo(PropertyContainer* container) {
  addPropertyXafBasePointer(container, u"", &owner);
  addPropertyFloat(container, u"", &duration);
}

bool PlayerRingConstructRpc::isWellFormed() const {
  // The cast yields null for a null owner as well as for an object of another class, so both are
  // refused.
  return RPC::isWellFormed() && dynamic_cast<PlayerRecord*>(owner) != nullptr;
}

void PlayerRingConstructRpc::execute() { static_cast<PlayerRing*>(target)->local_construct(owner, duration); }

// ---- the shields ----

void ShieldConstructRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doPointer2(owner);
  packet.doFloat16Rounded(radius);
  packet.doFloat16Rounded(angularSpeed);
  packet.doFloat16Rounded(angleOffset);
}

void ShieldConstructRpc::addPropertiesTo(PropertyContainer* container) {
  addPropertyXafBasePointer(container, u"", &owner);
  addPropertyFloat(container, u"", &radius);
  addPropertyFloat(container, u"", &angularSpeed);
  addPropertyFloat(container, u"", &angleOffset);
}

bool ShieldConstructRpc::isWellFormed() const {
  // The base check stays first: && stops there on failure, before target is used for the circle
  // test. A null owner fails the cast too.
  return RPC::isWellFormed() && dynamic_cast<PlayerRecord*>(owner) != nullptr &&
         static_cast<GameObject*>(target)->getCircle(0) == nullptr;
}

const RuntimeClass* AddonPanShieldConstructRpc::getTargetClass() const { return &AddonPanShield::staticClass(); }

void AddonPanShieldConstructRpc::execute() {
  // Runs the body, not construct, which would send the call again.
  static_cast<AddonPanShield*>(target)->local_construct(owner, radius, angularSpeed, angleOffset);
}

const RuntimeClass* SpinShieldConstructRpc::getTargetClass() const { return &SpinShield::staticClass(); }

void SpinShieldConstructRpc::execute() {
  static_cast<SpinShield*>(target)->local_construct(owner, radius, angularSpeed, angleOffset);
}

void ShieldAngleRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  // Only the angle travels; radius, speed and offset were set by the construct.
  packet.doFloat16Rounded(angle);
}

void ShieldAngleRpc::addPropertiesTo(PropertyContainer* container) { addPropertyFloat(container, u"", &angle); }

const RuntimeClass* AddonPanShieldAngleRpc::getTargetClass() const { return &AddonPanShield::staticClass(); }

// Overwrites the local angle outright; the next tick advances from the new value.
void AddonPanShieldAngleRpc::execute() { static_cast<AddonPanShield*>(target)->orbit.orbitAngle = angle; }

const RuntimeClass* SpinShieldAngleRpc::getTargetClass() const { return &SpinShield::staticClass(); }

void SpinShieldAngleRpc::execute() { static_cast<SpinShield*>(target)->orbit.orbitAngle = angle; }
