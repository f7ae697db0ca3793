#pragma once
// The remote calls of the super weapon and its charges. Each runs its body on the server and on
// every client and is never sent by a client. On the wire: the class, the target, then the
// arguments in the order of their constructor. Positions travel as x and y in 16-bit floats
// without z: every machine's body gets z 0, and the sender keeps its own x and y.

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "net/RPC.h"

// owner (an object pointer; from a peer a player record).
class SuperWeaponConstructRpc : public RPC {
  XAF_DECLARE_CLASS(SuperWeaponConstructRpc)

 public:
  explicit SuperWeaponConstructRpc(XafBase* target = nullptr, XafBase* owner = nullptr)
      : RPC(true, true, false, target), owner(owner) {}
  const RuntimeClass* getTargetClass() const override;
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  bool isWellFormed() const override;
  void execute() override;

  XafBase* owner;
};

// x, y (16-bit floats).
class SuperWeaponFireRpc : public RPC {
  XAF_DECLARE_CLASS(SuperWeaponFireRpc)

 public:
  explicit SuperWeaponFireRpc(XafBase* target = nullptr, const Vector3f& position = {})
      : RPC(true, true, false, target), position(position) {}
  const RuntimeClass* getTargetClass() const override;
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  // The charge goes to the controller's shot layer and belongs to a player.
  bool isWellFormed() const override;
  void execute() override;

  Vector3f position;
};

// The default super weapon's copy of the fire call. It keeps its place in the class array, which
// numbers every class on the wire; nothing sends it.
class SuperWeaponDefaultFireRpc : public SuperWeaponFireRpc {
  XAF_DECLARE_CLASS(SuperWeaponDefaultFireRpc)

 public:
  using SuperWeaponFireRpc::SuperWeaponFireRpc;
};

// owner (an object pointer), x, y (16-bit floats): the construct call of a missile or a mine.
class SuperChargeConstructCall : public RPC {
 public:
  SuperChargeConstructCall(XafBase* target, XafBase* owner, const Vector3f& position)
      : RPC(true, true, false, target), owner(owner), position(position) {}
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;

  XafBase* owner;
  Vector3f position;
};

class SuperMissileConstructRpc : public SuperChargeConstructCall {
  XAF_DECLARE_CLASS(SuperMissileConstructRpc)

 public:
  explicit SuperMissileConstructRpc(XafBase* target = nullptr, XafBase* owner = nullptr, const Vector3f& position = {})
      : SuperChargeConstructCall(target, owner, position) {}
  const RuntimeClass* getTargetClass() const override;
  void execute() override;
};

class SuperMineConstructRpc : public SuperChargeConstructCall {
  XAF_DECLARE_CLASS(SuperMineConstructRpc)

 public:
  explicit SuperMineConstructRpc(XafBase* target = nullptr, XafBase* owner = nullptr, const Vector3f& position = {})
      : SuperChargeConstructCall(target, owner, position) {}
  const RuntimeClass* getTargetClass() const override;
  void execute() override;
};

// No arguments: each machine explodes its own copy where it is.
class SuperMissileExplodeRpc : public RPC {
  XAF_DECLARE_CLASS(SuperMissileExplodeRpc)

 public:
  explicit SuperMissileExplodeRpc(XafBase* target = nullptr) : RPC(true, true, false, target) {}
  const RuntimeClass* getTargetClass() const override;
  void execute() override;
};

class SuperMineExplodeRpc : public RPC {
  XAF_DECLARE_CLASS(SuperMineExplodeRpc)

 public:
  explicit SuperMineExplodeRpc(XafBase* target = nullptr) : RPC(true, true, false, target) {}
  const RuntimeClass* getTargetClass() const override;
  void execute() override;
};
