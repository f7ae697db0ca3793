#include "session/PlayerInfoCalls.h"

#include "core/Packet.h"
#include "player/GameSession.h"
#include "player/PeerValues.h"
#include "session/PlayerInfo.h"

XAF_REGISTER_GAME_CLASS(PlayerConstructRpc, RPC, 0xf61b8701)
XAF_REGISTER_GAME_CLASS(PlayerSetLivesRpc, RPC, 0x39dc966b)
XAF_REGISTER_GAME_CLASS(PlayerSetExtraLifeRpc, RPC, 0x473fd708)
XAF_REGISTER_GAME_CLASS(PlayerAddScoreRpc, RPC, 0x2b6a1ce1)
XAF_REGISTER_GAME_CLASS(PlayerSetScoreRpc, RPC, 0x3a57db84)
XAF_REGISTER_GAME_CLASS(PlayerGiveBonusRpc, RPC, 0x8221712e)
XAF_REGISTER_GAME_CLASS(PlayerSetFoodRpc, RPC, 0x95228550)
XAF_REGISTER_GAME_CLASS(PlayerSetMissilesRpc, RPC, 0x1fd7388a)

void PlayerInfoCall::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doInt(a);
  if (argumentCount > 1) packet.doInt(b);
}

const RuntimeClass* PlayerInfoCall::getTargetClass() const { return &PlayerInfo::staticClass(); }

bool PlayerInfoCall::isWellFormed() const { return RPC::isWellFormed() && GameSessionAccess::find(); }

PlayerInfo& PlayerInfoCall::record() const { return *static_cast<PlayerInfo*>(target); }

void PlayerConstructRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  auto raw = static_cast<std::uint32_t>(hostID);
  packet.doUInt32(raw);
  hostID = static_cast<std::int32_t>(raw);
  packet.doInt(playerID);
  packet.doUString(name, PlayerInfo::MAX_NAME_LENGTH);
}

const RuntimeClass* PlayerConstructRpc::getTargetClass() const { return &PlayerInfo::staticClass(); }

// A second construct from a peer would build a second ship and shift every later UID.
bool PlayerConstructRpc::isWellFormed() const {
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
  return a != PlayerRecord::BONUS_WEAPON_SWITCH || PeerValues::isWeaponType(b);
}

void PlayerGiveBonusRpc::execute() { record().local_giveBonus(a, b); }
