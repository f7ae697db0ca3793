/*
 * Carries the construction, firing and explosion of super weapons, missiles and mines as remote
 * calls. A call names the class of its target through getTargetClass, moves any arguments through
 * the packet in serialize, and hands them to the target's local_ method in execute. Two calls also
 * override isWellFormed to refuse arguments or targets their bodies cannot use. The charges'
 * construct calls pass on both an owner and a position, while their explode calls pass nothing.
 */
#include "player/SuperWeaponCalls.h"

#include "core/Packet.h"
#include "core/PropertyContainer.h"
#include "player/GameSession.h"
#include "player/PlayerRecord.h"
#include "player/SuperMine.h"
#include "player/SuperMissile.h"
#include "player/SuperWeapon.h"
#include "player/SuperWeaponDefault.h"

XAF_REGISTER_GAME_CLASS(SuperWeaponConstructRpc, RPC, 0x6f799b01)
XAF_REGISTER_GAME_CLASS(SuperWeaponFireRpc, RPC, 0xe7f40922)
XAF_REGISTER_GAME_CLASS(SuperWeaponDefaultFireRpc, RPC, 0x7a7998a7)
XAF_REGISTER_GAME_CLASS(SuperMissileConstructRpc, RPC, 0xc4fd316d)
XAF_REGISTER_GAME_CLASS(SuperMissileExplodeRpc, RPC, 0x12edc919)
XAF_REGISTER_GAME_CLASS(SuperMineConstructRpc, RPC, 0x083e15e0)
XAF_REGISTER_GAME_CLASS(SuperMineExplodeRpc, RPC, 0x07b4f4cc)

const RuntimeClass* SuperWeaponConstructRpc::getTargetClass() const { return &SuperWeapon::staticClass(); }

void SuperWeaponConstructRpc::serialize(Packet& packet) {
  // The base part goes first and the owner after it. This order is the wire layout, so every
  // machine must keep the same one.
  RPC::serialize(packet);
  packet.doPointer2(owner);
}

void SuperWeaponConstructRpc::addPropertiesTo(PropertyContainer* container) {
  addPropertyXafBasePointer(container, u"", &owner);
}

bool SuperWeaponConstructRpc::isWellFormed() const {
  // A null owner is refused too, since dynamic_cast of null gives null.
  return RPC::isWellFormed() && dynamic_cast<PlayerRecord*>(owner) != nullptr;
}

// The cast is unchecked and relies on target being a SuperWeapon, the class getTargetClass names.
void SuperWeaponConstructRpc::execute() { static_cast<SuperWeapon*>(target)->local_construct(owner); }

const RuntimeClass* SuperWeaponFireRpc::getTargetClass() const { return &SuperWeapon::staticClass(); }

void SuperWeaponFireRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doPlanar(position);
}

void SuperWeaponFireRpc::addPropertiesTo(PropertyContainer* container) {
  addPropertyFloat(container, u"", &position.x);
  addPropertyFloat(container, u"", &position.y);
}

bool SuperWeaponFireRpc::isWellFormed() const {
  // Both tests come before target is dereferenced, so the weapon is asked for its player only once
  // the base check has passed and a session exists.
  if (!RPC::isWellFormed() || !GameSessionAccess::find()) return false;
  return static_cast<SuperWeapon*>(target)->findPlayer() != nullptr;
}

void SuperWeaponFireRpc::execute() {
  // Only x and y are passed on, so a fire at (120, 80, 5) reaches local_fire as (120, 80, 0).
  static_cast<SuperWeapon*>(target)->local_fire(Vector3f(position.x, position.y, 0.0f));
}

void SuperChargeConstructCall::serialize(Packet& packet) {
  RPC::serialize(packet);
  // Owner before position: swapping the two would change the layout of the construct calls that
  // use it.
  packet.doPointer2(owner);
  packet.doPlanar(position);
}

void SuperChargeConstructCall::addPropertiesTo(PropertyContainer* container) {
  addPropertyXafBasePointer(container, u"", &owner);
  addPropertyFloat(container, u"", &position.x);
  addPropertyFloat(container, u"", &position.y);
}

const RuntimeClass* SuperMissileConstructRpc::getTargetClass() const { return &SuperMissile::staticClass(); }

void SuperMissileConstructRpc::execute() {
  static_cast<SuperMissile*>(target)->local_construct(owner, Vector3f(position.x, position.y, 0.0f));
}

const RuntimeClass* SuperMineConstructRpc::getTargetClass() const { return &SuperMine::staticClass(); }

void SuperMineConstructRpc::execute() {
  static_cast<SuperMine*>(target)->local_construct(owner, Vector3f(position.x, position.y, 0.0f));
}

const RuntimeClass* SuperMissileExplodeRpc::getTargetClass() const { return &SuperMissile::staticClass(); }

void SuperMissileExplodeRpc::execute() { static_cast<SuperMissile*>(target)->local_explode(); }

const RuntimeClass* SuperMineExplodeRpc::getTargetClass() const { return &SuperMine::staticClass(); }

void SuperMineExplodeRpc::execute() { static_cast<SuperMine*>(target)->local_explode(); }
