#pragma once
// The remote calls of PlayerObject. None may be sent by a client. Most run their bodies on the server
// and on every client; say and the server's position run on the clients only. On the wire: the
// class, the target ship, then the arguments in the order of their constructor. The 16-bit floats are
// rounded on the sender too, so it runs with the numbers the receivers read.

#include <cstdint>
#include <utility>

#include "core/RuntimeClass.h"
#include "core/UString.h"
#include "core/Vector3f.h"
#include "net/RPC.h"
#include "player/GameObjectCalls.h"

class PlayerObject;

// A call whose target must be a ship.
class PlayerObjectCall : public RPC {
 public:
  PlayerObjectCall(bool bOnServer, XafBase* target) : RPC(bOnServer, true, false, target) {}
  const RuntimeClass* getTargetClass() const override;
  PlayerObject& ship() const;
  // Whether the ship has a player record as owner: the bodies that reach the player need one.
  bool hasPlayer() const;
};

// owner (an object pointer; from a peer a player record, and only once per ship: a second construct
// would register a second weapon and circle and shift every later UID).
class PlayerObjectConstructRpc : public PlayerObjectCall {
  XAF_DECLARE_CLASS(PlayerObjectConstructRpc)

 public:
  explicit PlayerObjectConstructRpc(XafBase* target = nullptr, XafBase* owner = nullptr)
      : PlayerObjectCall(true, target), owner(owner) {}
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  bool isWellFormed() const override;
  void execute() override;

  XafBase* owner;
};

// weapon type (signed varint, 0 to 6 from a peer), power level (signed varint).
class PlayerObjectInstallWeaponRpc : public PlayerObjectCall {
  XAF_DECLARE_CLASS(PlayerObjectInstallWeaponRpc)

 public:
  explicit PlayerObjectInstallWeaponRpc(XafBase* target = nullptr, std::int32_t type = 0, std::int32_t level = 0)
      : PlayerObjectCall(true, target), type(type), level(level) {}
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  bool isWellFormed() const override;
  void execute() override;

  std::int32_t type;
  std::int32_t level;
};

// amount, decay rate per second (16-bit floats).
class PlayerObjectRecoilRpc : public PlayerObjectCall {
  XAF_DECLARE_CLASS(PlayerObjectRecoilRpc)

 public:
  explicit PlayerObjectRecoilRpc(XafBase* target = nullptr, float amount = 0.0f, float decayRate = 0.0f)
      : PlayerObjectCall(true, target), amount(amount), decayRate(decayRate) {}
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  void execute() override;

  float amount;
  float decayRate;
};

// Clients: text key (signed varint), text (at most MAX_SAY_LENGTH characters), seconds (16-bit float).
class PlayerObjectSayRpc : public PlayerObjectCall {
  XAF_DECLARE_CLASS(PlayerObjectSayRpc)

 public:
  explicit PlayerObjectSayRpc(XafBase* target = nullptr, std::int32_t key = 0, UString text = UString(),
                              float seconds = 0.0f)
      : PlayerObjectCall(false, target), key(key), text(std::move(text)), seconds(seconds) {}
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  void execute() override;

  std::int32_t key;
  UString text;
  float seconds;
};

// Clients: x, y (16-bit floats; z is 0), force (one bit).
class PlayerObjectServerPositionRpc : public PlayerObjectCall {
  XAF_DECLARE_CLASS(PlayerObjectServerPositionRpc)

 public:
  explicit PlayerObjectServerPositionRpc(XafBase* target = nullptr, const Vector3f& position = {},
                                         bool bForce = false)
      : PlayerObjectCall(false, target), position(position), bForce(bForce) {}
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  bool isWellFormed() const override;
  void execute() override;

  Vector3f position;
  bool bForce;
};

// x, y (16-bit floats; z is 0).
class PlayerObjectTeleportRpc : public PlayerObjectCall {
  XAF_DECLARE_CLASS(PlayerObjectTeleportRpc)

 public:
  explicit PlayerObjectTeleportRpc(XafBase* target = nullptr, const Vector3f& position = {})
      : PlayerObjectCall(true, target), position(position) {}
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  void execute() override;

  Vector3f position;
};

// One 16-bit float: the heat (setHeat) or the recovery rate (nothing sends it).
class PlayerObjectValueCall : public PlayerObjectCall {
 public:
  PlayerObjectValueCall(XafBase* target, float value) : PlayerObjectCall(true, target), value(value) {}
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;

  float value;
};

class PlayerObjectSetHeatRpc : public PlayerObjectValueCall {
  XAF_DECLARE_CLASS(PlayerObjectSetHeatRpc)

 public:
  explicit PlayerObjectSetHeatRpc(XafBase* target = nullptr, float heat = 0.0f) : PlayerObjectValueCall(target, heat) {}
  void execute() override;
};

class PlayerObjectHeatRecoveryRpc : public PlayerObjectValueCall {
  XAF_DECLARE_CLASS(PlayerObjectHeatRecoveryRpc)

 public:
  explicit PlayerObjectHeatRecoveryRpc(XafBase* target = nullptr, float rate = 0.0f)
      : PlayerObjectValueCall(target, rate) {}
  void execute() override;
};

// flag (one bit).
class PlayerObjectOverheatRpc : public PlayerObjectCall {
  XAF_DECLARE_CLASS(PlayerObjectOverheatRpc)

 public:
  explicit PlayerObjectOverheatRpc(XafBase* target = nullptr, bool flag = false)
      : PlayerObjectCall(true, target), bFlag(flag) {}
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  // The overheat label is placed in the controller's effect layer.
  bool isWellFormed() const override;
  void execute() override;

  bool bFlag;
};

// The ship's copies of the game object's state-change and collide calls. They keep their places in
// the class array, which numbers every class on the wire; the ship sends the game object's own.
class PlayerObjectOnStateChangeRpc : public GameObjectOnStateChangeRpc {
  XAF_DECLARE_CLASS(PlayerObjectOnStateChangeRpc)

 public:
  using GameObjectOnStateChangeRpc::GameObjectOnStateChangeRpc;
};

class PlayerObjectOnCollideRpc : public GameObjectOnCollideRpc {
  XAF_DECLARE_CLASS(PlayerObjectOnCollideRpc)

 public:
  using GameObjectOnCollideRpc::GameObjectOnCollideRpc;
};
