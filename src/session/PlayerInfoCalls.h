#pragma once
// The remote calls of PlayerInfo. Most run their body on the server and on every client and may not
// be sent by a client; the controls and the chat line go from the owning client to the server, which
// runs them only when they come from the record's own connection.

#include <cstdint>

#include "net/Node.h"
#include "net/RemoteCall.h"
#include "player/GameControllerInterface.h"
#include "player/PeerValues.h"
#include "player/PlayerRecord.h"
#include "player/SessionRoot.h"
#include "session/MyRootObject.h"
#include "session/PlayerInfo.h"

// Whether the record's ship is not built yet (a second construct from a peer would build a second
// ship and shift every later UID) and the session has the layer it goes into.
inline bool isUnconstructedRecord(const PlayerInfo& record) {
  const GameControllerInterface* session = GameControllerAccess::find();
  return session && session->playerLayer && !record.ship.get();
}
// Whether the chat line's messages have the session root to go through.
inline bool hasSessionRoot(const PlayerInfo& /*record*/) {
  return dynamic_cast<MyRootObject*>(SessionRoot::current()) != nullptr;
}

// A record whose bodies read the game controller.
using RecordInSession = TargetWhere<PlayerInfo, &isInSession>;

// A call the owning client makes on its own record: the server runs it only from the node whose
// ID is the record's hostID, so no client steers, fires or chats as another player.
template <typename Self, std::uint32_t ID, typename Target, auto BODY, typename... Args>
struct PlayerOwnerCall : RemoteCallClass<Self, ID, ON_SERVER_FROM_CLIENT, Target, BODY, Args...> {
  using PlayerOwnerCall::RemoteCallClass::RemoteCallClass;
  bool isCallableBy(const Node& caller) const override {
    return caller.nodeUID == static_cast<std::uint32_t>(this->object().hostID);
  }
};

// hostID, playerID, name.
using PlayerConstructRpc =
    RemoteCall<0xf61b8701, ON_SERVER_AND_CLIENTS, TargetWhere<PlayerInfo, &isUnconstructedRecord>,
               &PlayerInfo::local_construct, wire::Word32, wire::IntWhere<PeerValues::isPlayerID>,
               wire::Text<PlayerInfo::MAX_NAME_LENGTH>>;
using PlayerSetLivesRpc =
    RemoteCall<0x39dc966b, ON_SERVER_AND_CLIENTS, RecordInSession, &PlayerInfo::local_setLives, wire::Int>;
// next, step.
using PlayerSetExtraLifeRpc = RemoteCall<0x473fd708, ON_SERVER_AND_CLIENTS, RecordInSession,
                                         &PlayerInfo::local_setExtraLife, wire::Int, wire::Int>;
using PlayerAddScoreRpc =
    RemoteCall<0x2b6a1ce1, ON_SERVER_AND_CLIENTS, RecordInSession, &PlayerInfo::local_addScore, wire::Int>;
using PlayerSetScoreRpc =
    RemoteCall<0x3a57db84, ON_SERVER_AND_CLIENTS, RecordInSession, &PlayerInfo::local_setScore, wire::Int>;

// type, count (from a peer a weapon type for the weapon switch).
struct PlayerGiveBonusRpc
    : RemoteCallClass<PlayerGiveBonusRpc, 0x8221712e, ON_SERVER_AND_CLIENTS, RecordInSession,
                      &PlayerInfo::local_giveBonus, wire::IntWhere<PeerValues::isBonusType>, wire::Int> {
  using RemoteCallClass::RemoteCallClass;
  bool isWellFormed() const override {
    return RemoteCallClass::isWellFormed() &&
           (argument<0>() != PlayerRecord::BONUS_WEAPON_SWITCH || PeerValues::isWeaponType(argument<1>()));
  }
};

using PlayerSetFoodRpc =
    RemoteCall<0x95228550, ON_SERVER_AND_CLIENTS, RecordInSession, &PlayerInfo::local_setFood, wire::Int>;
using PlayerSetMissilesRpc =
    RemoteCall<0x1fd7388a, ON_SERVER_AND_CLIENTS, RecordInSession, &PlayerInfo::local_setMissiles, wire::Int>;

// Owning client to server: pointer, target (the desired ship position), fire, missile, key code,
// character.
struct PlayerSetControlsRpc
    : PlayerOwnerCall<PlayerSetControlsRpc, 0xdd4682b6, PlayerInfo, &PlayerInfo::local_setControls, wire::PlanarKept,
                      wire::PlanarKept, wire::Bool, wire::Bool, wire::Int, wire::Int> {
  using PlayerOwnerCall::PlayerOwnerCall;
};

// Server to every machine: the player's pointer.
using PlayerRelayControlsRpc =
    RemoteCall<0x15280033, ON_SERVER_AND_CLIENTS, PlayerInfo, &PlayerInfo::local_relayControls, wire::PlanarKept>;
// Server to every machine: the round-trip time of the player's connection, seconds.
using PlayerSetPingRpc =
    RemoteCall<0x9527e776, ON_SERVER_AND_CLIENTS, PlayerInfo, &PlayerInfo::local_setPing, wire::Float16Kept>;

// Owning client to server: the chat line.
struct PlayerSendChatMessageRpc
    : PlayerOwnerCall<PlayerSendChatMessageRpc, 0x486a9aeb, TargetWhere<PlayerInfo, &hasSessionRoot>,
                      &PlayerInfo::local_sendChatMessage, wire::Text<PlayerInfo::MAX_CHAT_LENGTH>> {
  using PlayerOwnerCall::PlayerOwnerCall;
};
