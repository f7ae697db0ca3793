/*
 * Carries PlayerObject operations between machines as remote calls. A call's serialize moves its
 * arguments through the packet, isWellFormed checks what the body depends on, and execute passes
 * the arguments to the ship's matching local_ method. The RPC part always goes first in serialize,
 * and the order of the fields after it is the wire format, so the writing and reading sides must
 * change together. The property lists hold the addresses of the same fields, not copies.
 */
#include "player/PlayerObjectCalls.h"

#include "core/Packet.h"
#include "core/PropertyContainer.h"
#include "core/PropertyInt.h"
#include "player/GameSession.h"
#include "player/PeerValues.h"
#include "player/PlayerObject.h"
#include "player/PlayerRecord.h"

// The number identifies the class and must match the one in the header's declaration, so neither
// can be changed alone.
XAF_REGISTER_GAME_CLASS(PlayerObjectConstructRpc, RPC, 0x40a3bdec)
XAF_REGISTER_GAME_CLASS(PlayerObjectInstallWeaponRpc, RPC, 0x90a00ca8)
XAF_REGISTER_GAME_CLASS(PlayerObjectRecoilRpc, RPC, 0x841a31c6)
XAF_REGISTER_GAME_CLASS(PlayerObjectSayRpc, RPC, 0x2519647c)
XAF_REGISTER_GAME_CLASS(PlayerObjectServerPositionRpc, RPC, 0xb28b68c7)
XAF_REGISTER_GAME_CLASS(PlayerObjectTeleportRpc, RPC, 0x298a6c14)
XAF_REGISTER_GAME_CLASS(PlayerObjectSetHeatRpc, RPC, 0xc2afc840)
XAF_REGISTER_GAME_CLASS(PlayerObjectOverheatRpc, RPC, 0xbc5dc25a)
XAF_REGISTER_GAME_CLASS(PlayerObjectHeatRecoveryRpc, RPC, 0x4a7ffa0d)
XAF_REGISTER_GAME_CLASS(PlayerObjectOnStateChangeRpc, RPC, 0xda09aeab)
XAF_REGISTER_GAME_CLASS(PlayerObjectOnCollideRpc, RPC, 0x0279228f)

const RuntimeClass* PlayerObjectCall::getTargetClass() const { return &PlayerObject::staticClass(); }

// The cast makes no run-time check: target must be non-null and of the class that getTargetClass
// names before this is called.
PlayerObject& PlayerObjectCall::ship() const { return *static_cast<PlayerObject*>(target); }

// The dynamic_cast yields null both for a missing owner and for an owner of another class, so both
// count as having no player.
bool PlayerObjectCall::hasPlayer() const { return dynamic_cast<PlayerRecord*>(ship().owner.get()) != nullptr; }

// ---- construct ----

void PlayerObjectConstructRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doPointer2(owner);
}

void PlayerObjectConstructRpc::addPropertiesTo(PropertyContainer* container) {
  addPropertyXafBasePointer(container, u"", &owner);
}

// The base check stands first because ship() dereferences target. A null owner fails the cast too,
// so the body always receives a real player record.
bool PlayerObjectConstructRpc::isWellFormed() const {
  if (!PlayerObjectCall::isWellFormed() || !dynamic_cast<PlayerRecord*>(owner)) return false;
  const PlayerObject& built = ship();
  // Either a weapon or an addon list marks the ship as already constructed, so a repeated call is
  // refused.
  return !built.weapon.get() && !built.addons.get() && GameSessionAccess::find();
}

void PlayerObjectConstructRpc::execute() { ship().local_construct(owner); }

// ---- install weapon ----

void PlayerObjectInstallWeaponRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doInt(type);
  packet.doInt(level);
}

void PlayerObjectInstallWeaponRpc::addPropertiesTo(PropertyContainer* container) {
  container->addChild(new PropertyInt(u"", 0, &type));
  container->addChild(new PropertyInt(u"", 0, &level));
}

// hasPlayer reads the ship through target, so it may only run once the base check has passed; the
// && order guarantees that.
bool PlayerObjectInstallWeaponRpc::isWellFormed() const {
  return PlayerObjectCall::isWellFormed() && PeerValues::isWeaponType(type) && hasPlayer();
}

void PlayerObjectInstallWeaponRpc::execute() { ship().local_installWeapon(type, level); }

// ---- recoil ----

void PlayerObjectRecoilRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  // Rounding changes the member itself, so execute on the sender uses the rounded amount and decay
  // rate, not the ones passed in.
  packet.doFloat16Rounded(amount);
  packet.doFloat16Rounded(decayRate);
}

void PlayerObjectRecoilRpc::addPropertiesTo(PropertyContainer* container) {
  addPropertyFloat(container, u"", &amount);
  addPropertyFloat(container, u"", &decayRate);
}

void PlayerObjectRecoilRpc::execute() { ship().local_recoil(amount, decayRate); }

// ---- say ----

void PlayerObjectSayRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doInt(key);
  // The same length limit applies to writing and reading, because this one method does both.
  packet.doUString(text, PlayerObject::MAX_SAY_LENGTH);
  packet.doFloat16Rounded(seconds);
}

void PlayerObjectSayRpc::addPropertiesTo(PropertyContainer* container) {
  container->addChild(new PropertyInt(u"", 0, &key));
  addPropertyUString(container, u"", &text);
  addPropertyFloat(container, u"", &seconds);
}

void PlayerObjectSayRpc::execute() { ship().local_say(key, text, seconds); }

// ---- the server's position ----

void PlayerObjectServerPositionRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doPlanarRounded(position);
  packet.doBool(bForce);
}

void PlayerObjectServerPositionRpc::addPropertiesTo(PropertyContainer* container) {
  addPropertyFloat(container, u"", &position.x);
  addPropertyFloat(container, u"", &position.y);
  addPropertyBool(container, u"", &bForce);
}

// The body reaches the player through the ship's owner, so a ship without a player record is
// rejected before execute.
bool PlayerObjectServerPositionRpc::isWellFormed() const { return PlayerObjectCall::isWellFormed() && hasPlayer(); }

void PlayerObjectServerPositionRpc::execute() { ship().local_serverPosition(position, bForce); }

// ---- teleport ----

void PlayerObjectTeleportRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doPlanarRounded(position);
}

void PlayerObjectTeleportRpc::addPropertiesTo(PropertyContainer* container) {
  addPropertyFloat(container, u"", &position.x);
  addPropertyFloat(container, u"", &position.y);
}

// The wire carries only x and y, so the height is filled in here: a received (120, -40) becomes
// (120, -40, 0).
void PlayerObjectTeleportRpc::execute() { ship().local_teleport(Vector3f(position.x, position.y, 0.0f)); }

// ---- heat ----

void PlayerObjectValueCall::serialize(Packet& packet) {
  // The heat and heat recovery calls share this single-float format and differ only in the ship
  // method their execute calls.
  RPC::serialize(packet);
  packet.doFloat16Rounded(value);
}

void PlayerObjectValueCall::addPropertiesTo(PropertyContainer* container) {
  addPropertyFloat(container, u"", &value);
}

void PlayerObjectSetHeatRpc::execute() { ship().local_setHeat(value); }

void PlayerObjectHeatRecoveryRpc::execute() { ship().local_setHeatRecovery(value); }

void PlayerObjectOverheatRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doBool(bFlag);
}

void PlayerObjectOverheatRpc::addPropertiesTo(PropertyContainer* container) {
  addPropertyBool(container, u"", &bFlag);
}

// Switching the overheat state needs a running session to place its label in, so the call is
// refused without one.
bool PlayerObjectOverheatRpc::isWellFormed() const {
  return PlayerObjectCall::isWellFormed() && GameSessionAccess::find();
}

void PlayerObjectOverheatRpc::execute() { ship().local_setOverheated(bFlag); }
