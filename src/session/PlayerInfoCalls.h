#pragma once
// The remote calls of PlayerInfo. Most run their body on the server and on every client and may not
// be sent by a client; the controls and the chat line go from the owning client to the server, which
// runs them only when they come from the record's own connection. On the wire: the class, the
// target record, then the arguments in the order of their constructor.

#include <cstdint>
#include <utility>

#include "core/UString.h"
#include "core/Vector3f.h"
#include "net/RPC.h"

class PlayerInfo;

// A call on a PlayerInfo with up to two signed variable-length integers.
class PlayerInfoCall : public RPC {
 public:
  PlayerInfoCall(XafBase* target, std::int32_t argumentCount, std::int32_t a = 0, std::int32_t b = 0)
      : RPC(true, true, false, target), argumentCount(argumentCount), a(a), b(b) {}
  void serialize(Packet& packet) override;
  const RuntimeClass* getTargetClass() const override;
  // The bodies read the game controller: a call before there is one is malformed.
  bool isWellFormed() const override;
  PlayerInfo& record() const;

  std::int32_t argumentCount;
  std::int32_t a;
  std::int32_t b;
};

// hostID (raw 32 bits), playerID (signed varint, 0 to 3 from a peer), name (at most 256 characters).
class PlayerConstructRpc : public RPC {
  XAF_DECLARE_CLASS(PlayerConstructRpc)

 public:
  explicit PlayerConstructRpc(XafBase* target = nullptr, std::int32_t hostID = 0, std::int32_t playerID = 0,
                              UString name = UString())
      : RPC(true, true, false, target), hostID(hostID), playerID(playerID), name(std::move(name)) {}
  void serialize(Packet& packet) override;
  const RuntimeClass* getTargetClass() const override;
  bool isWellFormed() const override;
  void execute() override;

  std::int32_t hostID;
  std::int32_t playerID;
  UString name;
};

#define PLAYER_INFO_CALL(Name, Count)                                                                           \
  class Name : public PlayerInfoCall {                                                                        \
    XAF_DECLARE_CLASS(Name)                                                                                   \
                                                                                                              \
   public:                                                                                                    \
    explicit Name(XafBase* target = nullptr, std::int32_t a = 0, std::int32_t b = 0)                          \
        : PlayerInfoCall(target, Count, a, b) {}                                                              \
    void execute() override;                                                                                  \
  };

PLAYER_INFO_CALL(PlayerSetLivesRpc, 1)
PLAYER_INFO_CALL(PlayerSetExtraLifeRpc, 2)
PLAYER_INFO_CALL(PlayerAddScoreRpc, 1)
PLAYER_INFO_CALL(PlayerSetScoreRpc, 1)
PLAYER_INFO_CALL(PlayerSetFoodRpc, 1)
PLAYER_INFO_CALL(PlayerSetMissilesRpc, 1)
#undef PLAYER_INFO_CALL

// type (0 to 11 from a peer), count (a weapon type 0 to 6 for the weapon switch from a peer).
class PlayerGiveBonusRpc : public PlayerInfoCall {
  XAF_DECLARE_CLASS(PlayerGiveBonusRpc)

 public:
  explicit PlayerGiveBonusRpc(XafBase* target = nullptr, std::int32_t type = 0, std::int32_t count = 0)
      : PlayerInfoCall(target, 2, type, count) {}
  bool isWellFormed() const override;
  void execute() override;
};

// A call the owning client makes on its own record: the server runs it only from the node whose
// ID is the record's hostID, so no client steers, fires or chats as another player.
class PlayerOwnerCall : public RPC {
 public:
  explicit PlayerOwnerCall(XafBase* target) : RPC(true, false, true, target) {}
  const RuntimeClass* getTargetClass() const override;
  bool isCallableBy(const Node& caller) const override;
};

// Owning client to server: pointer x, y and target x, y (16-bit floats), fire and missile (a bit
// each), key code and character (signed varints).
class PlayerSetControlsRpc : public PlayerOwnerCall {
  XAF_DECLARE_CLASS(PlayerSetControlsRpc)

 public:
  explicit PlayerSetControlsRpc(XafBase* target = nullptr, const Vector3f& pointer = Vector3f(),
                                const Vector3f& aim = Vector3f(), bool bFire = false, bool bMissile = false,
                                std::int32_t key = 0, std::int32_t character = 0)
      : PlayerOwnerCall(target), pointer(pointer), aim(aim), bFire(bFire), bMissile(bMissile), key(key),
        character(character) {}
  void serialize(Packet& packet) override;
  void execute() override;

  Vector3f pointer;
  Vector3f aim;  // the desired ship position
  bool bFire;
  bool bMissile;
  std::int32_t key;
  std::int32_t character;
};

// Owning client to server: the chat line, at most MAX_CHAT_LENGTH characters (a longer one makes
// the packet malformed).
class PlayerSendChatMessageRpc : public PlayerOwnerCall {
  XAF_DECLARE_CLASS(PlayerSendChatMessageRpc)

 public:
  explicit PlayerSendChatMessageRpc(XafBase* target = nullptr, UString text = UString())
      : PlayerOwnerCall(target), text(std::move(text)) {}
  void serialize(Packet& packet) override;
  // The body's messages go through the session root.
  bool isWellFormed() const override;
  void execute() override;

  UString text;
};

// Server to every machine: the player's pointer x, y (16-bit floats).
class PlayerRelayControlsRpc : public RPC {
  XAF_DECLARE_CLASS(PlayerRelayControlsRpc)

 public:
  explicit PlayerRelayControlsRpc(XafBase* target = nullptr, const Vector3f& pointer = Vector3f())
      : RPC(true, true, false, target), pointer(pointer) {}
  void serialize(Packet& packet) override;
  const RuntimeClass* getTargetClass() const override;
  void execute() override;

  Vector3f pointer;
};

// Server to every machine: the round-trip time of the player's connection, seconds (16-bit float).
class PlayerSetPingRpc : public RPC {
  XAF_DECLARE_CLASS(PlayerSetPingRpc)

 public:
  explicit PlayerSetPingRpc(XafBase* target = nullptr, float seconds = 0.0f)
      : RPC(true, true, false, target), seconds(seconds) {}
  void serialize(Packet& packet) override;
  const RuntimeClass* getTargetClass() const override;
  void execute() override;

  float seconds;
};
