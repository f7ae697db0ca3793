#pragma once
// The remote calls of PlayerInfo. Each runs its body on the server and on every client; none may be
// sent by a client. On the wire: the class, the target record, then the arguments in the order of
// their constructor.

#include <cstdint>
#include <utility>

#include "core/UString.h"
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
