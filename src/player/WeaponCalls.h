#pragma once
// The remote calls of Weapon. Each runs its body on the server and on every client; none may be sent
// by a client. On the wire: the class, the target weapon, then the arguments in the order of their
// constructor.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "net/RPC.h"

class Weapon;

// A call whose target must be a weapon.
class WeaponCall : public RPC {
 public:
  explicit WeaponCall(XafBase* target) : RPC(true, true, false, target) {}
  const RuntimeClass* getTargetClass() const override;
  Weapon& weapon() const;
};

// owner (an object pointer; from a peer a player record).
class WeaponConstructRpc : public WeaponCall {
  XAF_DECLARE_CLASS(WeaponConstructRpc)

 public:
  explicit WeaponConstructRpc(XafBase* target = nullptr, XafBase* owner = nullptr) : WeaponCall(target), owner(owner) {}
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  bool isWellFormed() const override;
  void execute() override;

  XafBase* owner;
};

// x, y (16-bit floats). z never travels: once the call is queued every machine fires at z 0, and the
// sender keeps its own x and y at full precision.
class WeaponFireRpc : public WeaponCall {
  XAF_DECLARE_CLASS(WeaponFireRpc)

 public:
  explicit WeaponFireRpc(XafBase* target = nullptr, const Vector3f& position = {})
      : WeaponCall(target), position(position) {}
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  // The shots of a fire go to the controller's shot layer and reach the owner's ship.
  bool isWellFormed() const override;
  void execute() override;

  Vector3f position;
};

// The default weapon's copy of the fire call. It keeps its place in the class array, which numbers
// every class on the wire; nothing sends it.
class WeaponDefaultFireRpc : public WeaponFireRpc {
  XAF_DECLARE_CLASS(WeaponDefaultFireRpc)

 public:
  using WeaponFireRpc::WeaponFireRpc;
};

// The neutron gun's, the gatling's and the fork's copies of the fire call, kept for their places in
// the class array like the default weapon's; nothing sends them.
class WeaponNeutronFireRpc : public WeaponFireRpc {
  XAF_DECLARE_CLASS(WeaponNeutronFireRpc)

 public:
  using WeaponFireRpc::WeaponFireRpc;
};

class WeaponGatlingFireRpc : public WeaponFireRpc {
  XAF_DECLARE_CLASS(WeaponGatlingFireRpc)

 public:
  using WeaponFireRpc::WeaponFireRpc;
};

class WeaponForkFireRpc : public WeaponFireRpc {
  XAF_DECLARE_CLASS(WeaponForkFireRpc)

 public:
  using WeaponFireRpc::WeaponFireRpc;
};

// level (signed varint).
class WeaponSetPowerLevelRpc : public WeaponCall {
  XAF_DECLARE_CLASS(WeaponSetPowerLevelRpc)

 public:
  explicit WeaponSetPowerLevelRpc(XafBase* target = nullptr, std::int32_t level = 0)
      : WeaponCall(target), level(level) {}
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  void execute() override;

  std::int32_t level;
};
