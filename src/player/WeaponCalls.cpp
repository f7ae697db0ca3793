/*
 * Carries a weapon's construction, firing and power level as remote calls. WeaponCall supplies the
 * target class and the typed access to the target, which the execute methods use to reach the
 * matching local_ method. The construct and fire calls add their own checks on top of the shared
 * one, so that a body runs with an owner or ship it can use.
 */
#include "player/WeaponCalls.h"

#include "core/Packet.h"
#include "core/PropertyContainer.h"
#include "core/PropertyInt.h"
#include "player/GameSession.h"
#include "player/PlayerRecord.h"
#include "player/Weapon.h"

XAF_REGISTER_GAME_CLASS(WeaponConstructRpc, RPC, 0xe1c7fa72)
XAF_REGISTER_GAME_CLASS(WeaponFireRpc, RPC, 0x93cbbdf3)
XAF_REGISTER_GAME_CLASS(WeaponDefaultFireRpc, RPC, 0xb9dd9858)
XAF_REGISTER_GAME_CLASS(WeaponNeutronFireRpc, RPC, 0x996465fe)
XAF_REGISTER_GAME_CLASS(WeaponGatlingFireRpc, RPC, 0xd9bd1519)
XAF_REGISTER_GAME_CLASS(WeaponForkFireRpc, RPC, 0x80fe2205)
XAF_REGISTER_GAME_CLASS(WeaponSetPowerLevelRpc, RPC, 0x680757fe)

const RuntimeClass* WeaponCall::getTargetClass() const { return &Weapon::staticClass(); }

// Unchecked cast and dereference: target must be a non-null Weapon, so isWellFormed methods call
// the base check before using this.
Weapon& WeaponCall::weapon() const { return *static_cast<Weapon*>(target); }

void WeaponConstructRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doPointer2(owner);
}

void WeaponConstructRpc::addPropertiesTo(PropertyContainer* container) {
  addPropertyXafBasePointer(container, u"", &owner);
}

bool WeaponConstructRpc::isWellFormed() const {
  // Null fails the cast as well, so a construct call without an owner is refused.
  return WeaponCall::isWellFormed() && dynamic_cast<PlayerRecord*>(owner) != nullptr;
}

void WeaponConstructRpc::execute() { weapon().local_construct(owner); }

void WeaponFireRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doPlanar(position);
}

void WeaponFireRpc::addPropertiesTo(PropertyContainer* container) {
  addPropertyFloat(container, u"", &position.x);
  addPropertyFloat(container, u"", &position.y);
}

bool WeaponFireRpc::isWellFormed() const {
  if (!WeaponCall::isWellFormed() || !GameSessionAccess::find()) return false;
  // The owner may be null or something other than a player record. Either gives null here, and the
  // && below then stops before ship is read.
  auto* player = dynamic_cast<PlayerRecord*>(weapon().owner.get());
  return player && player->ship.get();
}

void WeaponFireRpc::execute() { weapon().local_fire(Vector3f(position.x, position.y, 0.0f)); }

void WeaponSetPowerLevelRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  // The level travels as it is, with no range check here.
  packet.doInt(level);
}

void WeaponSetPowerLevelRpc::addPropertiesTo(PropertyContainer* container) {
  container->addChild(new PropertyInt(u"", 0, &level));
}

void WeaponSetPowerLevelRpc::execute() { weapon().local_setPowerLevel(level); }
