/*
 * Carries changes to a player record across the network as call objects. serialize handles reading
 * and writing alike, so the order of its packet calls is the wire format and both ends must share
 * it. isWellFormed tests the arguments and the session, and execute then hands the arguments to
 * the matching local_ method of the PlayerInfo in target. The static_casts of target are unchecked
 * and rely on it being of the class that getTargetClass names.
 */
#include "session/PlayerInfoCalls.h"

#include "core/Packet.h"
#include "net/Node.h"
#include "player/GameSession.h"
#include "player/PeerValues.h"
#include "player/SessionRoot.h"
#include "session/MyRootObject.h"
#include "session/PlayerInfo.h"

XAF_REGISTER_GAME_CLASS(PlayerConstructRpc, RPC, 0xf61b8701)
XAF_REGISTER_GAME_CLASS(PlayerSetLivesRpc, RPC, 0x39dc966b)
XAF_REGISTER_GAME_CLASS(PlayerSetExtraLifeRpc, RPC, 0x473fd708)
XAF_REGISTER_GAME_CLASS(PlayerAddScoreRpc, RPC, 0x2b6a1ce1)
XAF_REGISTER_GAME_CLASS(PlayerSetScoreRpc, RPC, 0x3a57db84)
XAF_REGISTER_GAME_CLASS(PlayerGiveBonusRpc, RPC, 0x8221712e)
XAF_REGISTER_GAME_CLASS(PlayerSetFoodRpc, RPC, 0x95228550)
XAF_REGISTER_GAME_CLASS(PlayerSetMissilesRpc, RPC, 0x1fd7388a)
XAF_REGISTER_GAME_CLASS(PlayerSetControlsRpc, RPC, 0xdd4682b6)
XAF_REGISTER_GAME_CLASS(PlayerRelayControlsRpc, RPC, 0x15280033)
XAF_REGISTER_GAME_CLASS(PlayerSetPingRpc, RPC, 0x9527e776)
XAF_REGISTER_GAME_CLASS(PlayerSendChatMessageRpc, RPC, 0x486a9aeb)

void PlayerInfoCall::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doInt(a);
  // With an argumentCount of 1 only a travels and b keeps the value it had, so reader and writer
  // must agree on the count or the following reads slip.
  if (argumentCount > 1) packet.doInt(b);
}

const RuntimeClass* PlayerInfoCall::getTargetClass() const { return &PlayerInfo::staticClass(); }

bool PlayerInfoCall::isWellFormed() const { return RPC::isWellFormed() && GameSessionAccess::find(); }

// Dereferences target without a test, so it may only be used once target is known to be a
// PlayerInfo.
PlayerInfo& PlayerInfoCall::record() const { return *static_cast<PlayerInfo*>(target); }

void PlayerConstructRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  // The packet takes an unsigned word, so hostID goes through a copy: -1 travels as 0xffffffff and
  // is -1 again after the cast back. When writing, the last assignment changes nothing.
  auto raw = static_cast<std::uint32_t>(hostID);
  packet.doUInt32(raw);
  hostID = static_cast<std::int32_t>(raw);
  packet.doInt(playerID);
  packet.doUString(name, PlayerInfo::MAX_NAME_LENGTH);
}

const RuntimeClass* PlayerConstructRpc::getTargetClass() const { return &PlayerInfo::staticClass(); }

// A second construct from a peer would build a second ship and shift every later UID.
bool PlayerConstructRpc::isWellFormed() const {
  // The base check has to come first, because the return below reads the target's ship.
  if (!RPC::isWellFormed() || !PeerValues::isPlayerID(playerID)) return false;
  const GameSession* session = GameSessionAccess::find();
  return session && session->playerLayer && !static_cast<PlayerInfo*>(target)->ship.get();
}

void PlayerConstructRpc::execute() { static_cast<PlayerInfo*>(target)->local_construct(hostID, playerID, name); }

void PlayerSetLivesRpc::execute() { record().local_setLives(a); }
void PlayerSetExtraLifeRpc::execute() { record().local_setExtraLife(a, b); }
void PlayerAddScoreRpc::execute() { record().local_addScore(a); }
void PlayerSetScoreRpc::execute() { record().local_setScore(a); }
void PlayerSetFoodRpc::execute() { record().local_setFood(a); }
void PlayerSetMissilesRpc::execute() { record().local_setMissiles(a); }

bool PlayerGiveBonusRpc::isWellFormed() const {
  if (!PlayerInfoCall::isWellFormed() || !PeerValues::isBonusType(a)) return false;
  // Only a weapon switch uses b as a weapon type, so for the other bonus types b passes with
  // whatever value it has.
  return a != PlayerRecord::BONUS_WEAPON_SWITCH || PeerValues::isWeaponType(b);
}

void PlayerGiveBonusRpc::execute() { record().local_giveBonus(a, b); }

// ---- the owning client's calls ----

const RuntimeClass* PlayerOwnerCall::getTargetClass() const { return &PlayerInfo::staticClass(); }

bool PlayerOwnerCall::isCallableBy(const Node& caller) const {
  // hostID is signed and nodeUID is not; the cast compares them bit for bit.
  return caller.nodeUID == static_cast<std::uint32_t>(static_cast<PlayerInfo*>(target)->hostID);
}

void PlayerSetControlsRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doPlanar(pointer);
  packet.doPlanar(aim);
  packet.doBool(bFire);
  packet.doBool(bMissile);
  packet.doInt(key);
  packet.doInt(character);
}

void PlayerSetControlsRpc::execute() {
  static_cast<PlayerInfo*>(target)->local_setControls(pointer, aim, bFire, bMissile, key, character);
}

void PlayerSendChatMessageRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doUString(text, PlayerInfo::MAX_CHAT_LENGTH);
}

bool PlayerSendChatMessageRpc::isWellFormed() const {
  // The cast gives null both when there is no current root and when the root is of another class,
  // so either case rejects the chat line.
  return RPC::isWellFormed() && dynamic_cast<MyRootObject*>(SessionRoot::current());
}

void PlayerSendChatMessageRpc::execute() { static_cast<PlayerInfo*>(target)->local_sendChatMessage(text); }

// ---- the server's relays ----

void PlayerRelayControlsRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  // Of the controls, only the pointer is passed on; aim, buttons and keys are not part of this
  // call.
  packet.doPlanar(pointer);
}

const RuntimeClass* PlayerRelayControlsRpc::getTargetClass() const { return &PlayerInfo::staticClass(); }

void PlayerRelayControlsRpc::execute() { static_cast<PlayerInfo*>(target)->local_relayControls(pointer); }

void PlayerSetPingRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  // Sixteen bits cost precision, so a received ping can differ slightly from the measured one.
  packet.doFloat16(seconds);
}

const RuntimeClass* PlayerSetPingRpc::getTargetClass() const { return &PlayerInfo::staticClass(); }

void PlayerSetPingRpc::execute() { static_cast<PlayerInfo*>(target)->local_setPing(seconds); }
