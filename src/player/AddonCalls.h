#pragma once
// The remote calls of the add-ons. None may be sent by a client. The constructs run on the server
// and on every client, the angle syncs on the clients only. On the wire: the class, the target
// add-on, then the arguments in the order of their constructor; 16-bit floats are rounded on the
// sender too, so it runs with the numbers the receivers read.

#include "core/RuntimeClass.h"
#include "net/RPC.h"
#include "player/GameObjectCalls.h"

class AddonPanShield;
class PlayerRing;
class SpinShield;

// The add-on's copy of the game object's owner call: registered, never sent.
class AddonSetOwnerRpc : public GameObjectSetOwnerRpc {
  XAF_DECLARE_CLASS(AddonSetOwnerRpc)

 public:
  using GameObjectSetOwnerRpc::GameObjectSetOwnerRpc;
};

// owner (an object pointer: a player record), duration (16-bit float, seconds).
class PlayerRingConstructRpc : public RPC {
  XAF_DECLARE_CLASS(PlayerRingConstructRpc)

 public:
  explicit PlayerRingConstructRpc(XafBase* target = nullptr, XafBase* owner = nullptr, float duration = 0.0f)
      : RPC(true, true, false, target), owner(owner), duration(duration) {}
  const RuntimeClass* getTargetClass() const override;
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  // The owner is a player record: the ring follows its ship.
  bool isWellFormed() const override;
  void execute() override;

  XafBase* owner;
  float duration;
};

// owner (an object pointer: a player record), radius, angular speed, angle offset (16-bit floats).
// The target class picks the shield.
class ShieldConstructRpc : public RPC {
 public:
  ShieldConstructRpc(XafBase* target, XafBase* owner, float radius, float angularSpeed, float angleOffset)
      : RPC(true, true, false, target), owner(owner), radius(radius), angularSpeed(angularSpeed),
        angleOffset(angleOffset) {}
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  // The owner is a player record, and the shield has no circle yet: a second construct would
  // register another circle and shift every later UID.
  bool isWellFormed() const override;

  XafBase* owner;
  float radius;
  float angularSpeed;
  float angleOffset;
};

class AddonPanShieldConstructRpc : public ShieldConstructRpc {
  XAF_DECLARE_CLASS(AddonPanShieldConstructRpc)

 public:
  explicit AddonPanShieldConstructRpc(XafBase* target = nullptr, XafBase* owner = nullptr, float radius = 0.0f,
                                      float angularSpeed = 0.0f, float angleOffset = 0.0f)
      : ShieldConstructRpc(target, owner, radius, angularSpeed, angleOffset) {}
  const RuntimeClass* getTargetClass() const override;
  void execute() override;
};

class SpinShieldConstructRpc : public ShieldConstructRpc {
  XAF_DECLARE_CLASS(SpinShieldConstructRpc)

 public:
  explicit SpinShieldConstructRpc(XafBase* target = nullptr, XafBase* owner = nullptr, float radius = 0.0f,
                                  float angularSpeed = 0.0f, float angleOffset = 0.0f)
      : ShieldConstructRpc(target, owner, radius, angularSpeed, angleOffset) {}
  const RuntimeClass* getTargetClass() const override;
  void execute() override;
};

// Clients: the orbit angle (16-bit float).
class ShieldAngleRpc : public RPC {
 public:
  ShieldAngleRpc(XafBase* target, float angle) : RPC(false, true, false, target), angle(angle) {}
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;

  float angle;
};

class AddonPanShieldAngleRpc : public ShieldAngleRpc {
  XAF_DECLARE_CLASS(AddonPanShieldAngleRpc)

 public:
  explicit AddonPanShieldAngleRpc(XafBase* target = nullptr, float angle = 0.0f) : ShieldAngleRpc(target, angle) {}
  const RuntimeClass* getTargetClass() const override;
  void execute() override;
};

class SpinShieldAngleRpc : public ShieldAngleRpc {
  XAF_DECLARE_CLASS(SpinShieldAngleRpc)

 public:
  explicit SpinShieldAngleRpc(XafBase* target = nullptr, float angle = 0.0f) : ShieldAngleRpc(target, angle) {}
  const RuntimeClass* getTargetClass() const override;
  void execute() override;
};

// The shields' copies of the game object's collide call: registered, never sent (the shields use
// the game object's own).
class AddonPanShieldOnCollideRpc : public GameObjectOnCollideRpc {
  XAF_DECLARE_CLASS(AddonPanShieldOnCollideRpc)

 public:
  using GameObjectOnCollideRpc::GameObjectOnCollideRpc;
};

class SpinShieldOnCollideRpc : public GameObjectOnCollideRpc {
  XAF_DECLARE_CLASS(SpinShieldOnCollideRpc)

 public:
  using GameObjectOnCollideRpc::GameObjectOnCollideRpc;
};
