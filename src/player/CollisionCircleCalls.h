#pragma once
// The remote calls of CollisionCircle. Each runs its body on the server and on every client; none
// may be sent by a client. On the wire: the class, the target circle, then the arguments in the
// order of their constructor.

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "net/RPC.h"

class CollisionCircle;
class GameObject;

// A call whose target must be a circle.
class CollisionCircleCall : public RPC {
 public:
  explicit CollisionCircleCall(XafBase* target) : RPC(true, true, false, target) {}
  const RuntimeClass* getTargetClass() const override;
  CollisionCircle& circle() const;
};

// owner (a game object or null), offset x and y (16-bit floats; z is 0), radius (16-bit float).
class CircleConstructRpc : public CollisionCircleCall {
  XAF_DECLARE_CLASS(CircleConstructRpc)

 public:
  explicit CircleConstructRpc(XafBase* target = nullptr, GameObject* owner = nullptr, Vector3f offset = Vector3f(),
                              float radius = 0.0f)
      : CollisionCircleCall(target), owner(owner), offset(offset), radius(radius) {}
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  void execute() override;

  GameObject* owner;
  Vector3f offset;
  float radius;
};

// flag (one bit): bEnabled, or bPrimary.
class CircleFlagCall : public CollisionCircleCall {
 public:
  CircleFlagCall(XafBase* target, bool flag) : CollisionCircleCall(target), bFlag(flag) {}
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;

  bool bFlag;
};

class CircleSetEnabledRpc : public CircleFlagCall {
  XAF_DECLARE_CLASS(CircleSetEnabledRpc)

 public:
  explicit CircleSetEnabledRpc(XafBase* target = nullptr, bool flag = false) : CircleFlagCall(target, flag) {}
  void execute() override;
};

class CircleSetPrimaryRpc : public CircleFlagCall {
  XAF_DECLARE_CLASS(CircleSetPrimaryRpc)

 public:
  explicit CircleSetPrimaryRpc(XafBase* target = nullptr, bool flag = false) : CircleFlagCall(target, flag) {}
  void execute() override;
};

// multiplier (16-bit float).
class CircleSetMultiplierRpc : public CollisionCircleCall {
  XAF_DECLARE_CLASS(CircleSetMultiplierRpc)

 public:
  explicit CircleSetMultiplierRpc(XafBase* target = nullptr, float multiplier = 1.0f)
      : CollisionCircleCall(target), multiplier(multiplier) {}
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  void execute() override;

  float multiplier;
};
