#pragma once
// The remote calls of Enemy. Each runs its body on the server and on every client; none may be sent
// by a client. On the wire: the class, the target enemy, then the arguments in the order of their
// constructor. Positions travel as x and y 16-bit floats, which the sender also runs with; z is 0.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "net/RPC.h"

class Enemy;
class GameObject;

// A call whose target must be an Enemy.
class EnemyCall : public RPC {
 public:
  explicit EnemyCall(XafBase* target) : RPC(true, true, false, target) {}
  const RuntimeClass* getTargetClass() const override;
  Enemy& enemy() const;
  // Whether the target's construct body has not run yet: a second one from a peer would register
  // a second Navigator and shift every later UID.
  bool isUnconstructed() const;
};

// No arguments. Registered for the wire; every subclass runs Enemy::local_construct from its own.
class EnemyConstructRpc : public EnemyCall {
  XAF_DECLARE_CLASS(EnemyConstructRpc)

 public:
  explicit EnemyConstructRpc(XafBase* target = nullptr) : EnemyCall(target) {}
  bool isWellFormed() const override;
  void execute() override;
};

// pickup (an object). From a peer, the enemy must have its holder and the holder may take the pickup.
class EnemyAddCarriedRpc : public EnemyCall {
  XAF_DECLARE_CLASS(EnemyAddCarriedRpc)

 public:
  explicit EnemyAddCarriedRpc(XafBase* target = nullptr, XafBase* pickup = nullptr)
      : EnemyCall(target), pickup(pickup) {}
  void serialize(Packet& packet) override;
  bool isWellFormed() const override;
  void execute() override;

  XafBase* pickup;
};

// value (signed varint).
class EnemySetHealthRpc : public EnemyCall {
  XAF_DECLARE_CLASS(EnemySetHealthRpc)

 public:
  explicit EnemySetHealthRpc(XafBase* target = nullptr, std::int32_t value = 0) : EnemyCall(target), value(value) {}
  void serialize(Packet& packet) override;
  void execute() override;

  std::int32_t value;
};

// x, y (16-bit floats), fatal (one bit).
class EnemyOnHitRpc : public EnemyCall {
  XAF_DECLARE_CLASS(EnemyOnHitRpc)

 public:
  explicit EnemyOnHitRpc(XafBase* target = nullptr, Vector3f position = Vector3f(), bool fatal = false)
      : EnemyCall(target), position(position), bFatal(fatal) {}
  void serialize(Packet& packet) override;
  void execute() override;

  Vector3f position;
  bool bFatal;
};

// killer (a game object, or null).
class EnemyOnDeathRpc : public EnemyCall {
  XAF_DECLARE_CLASS(EnemyOnDeathRpc)

 public:
  explicit EnemyOnDeathRpc(XafBase* target = nullptr, GameObject* killer = nullptr)
      : EnemyCall(target), killer(killer) {}
  void serialize(Packet& packet) override;
  void execute() override;

  GameObject* killer;
};

// x, y (16-bit floats), kind (signed varint).
class EnemyAttackRpc : public EnemyCall {
  XAF_DECLARE_CLASS(EnemyAttackRpc)

 public:
  explicit EnemyAttackRpc(XafBase* target = nullptr, Vector3f position = Vector3f(), std::int32_t kind = 0)
      : EnemyCall(target), position(position), kind(kind) {}
  void serialize(Packet& packet) override;
  void execute() override;

  Vector3f position;
  std::int32_t kind;
};
