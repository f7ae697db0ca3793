#pragma once
// The remote calls of GameObject. Each runs its body on the server and on every client; none may be
// sent by a client. On the wire: the class, the target object, then the arguments in the order of
// their constructor.

#include "core/RuntimeClass.h"
#include "net/RPC.h"

class CollisionCircle;
class GameObject;

// A call whose target must be a game object.
class GameObjectCall : public RPC {
 public:
  explicit GameObjectCall(XafBase* target) : RPC(true, true, false, target) {}
  const RuntimeClass* getTargetClass() const override;
  GameObject& object() const;
};

// owner (any object, or null).
class GameObjectSetOwnerRpc : public GameObjectCall {
  XAF_DECLARE_CLASS(GameObjectSetOwnerRpc)

 public:
  explicit GameObjectSetOwnerRpc(XafBase* target = nullptr, XafBase* owner = nullptr)
      : GameObjectCall(target), owner(owner) {}
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  void execute() override;

  XafBase* owner;
};

// flag (one bit).
class GameObjectSetInvulnerableRpc : public GameObjectCall {
  XAF_DECLARE_CLASS(GameObjectSetInvulnerableRpc)

 public:
  explicit GameObjectSetInvulnerableRpc(XafBase* target = nullptr, bool flag = false)
      : GameObjectCall(target), bFlag(flag) {}
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  void execute() override;

  bool bFlag;
};

// x, y (16-bit floats; z is 0).
class GameObjectSetPositionRpc : public GameObjectCall {
  XAF_DECLARE_CLASS(GameObjectSetPositionRpc)

 public:
  explicit GameObjectSetPositionRpc(XafBase* target = nullptr, float x = 0.0f, float y = 0.0f)
      : GameObjectCall(target), x(x), y(y) {}
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  void execute() override;

  float x;
  float y;
};

// No arguments.
class GameObjectOnStateChangeRpc : public GameObjectCall {
  XAF_DECLARE_CLASS(GameObjectOnStateChangeRpc)

 public:
  explicit GameObjectOnStateChangeRpc(XafBase* target = nullptr) : GameObjectCall(target) {}
  void execute() override;
};

// own circle, other circle (both circles, never null).
class GameObjectOnCollideRpc : public GameObjectCall {
  XAF_DECLARE_CLASS(GameObjectOnCollideRpc)

 public:
  explicit GameObjectOnCollideRpc(XafBase* target = nullptr, CollisionCircle* own = nullptr,
                                  CollisionCircle* other = nullptr)
      : GameObjectCall(target), own(own), other(other) {}
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  bool isWellFormed() const override;
  void execute() override;

  CollisionCircle* own;
  CollisionCircle* other;
};
