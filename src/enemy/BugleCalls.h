#pragma once
// The remote calls of the bugle. Each runs its body on the server and on every client; none may be
// sent by a client. On the wire: the class, the target bugle, then the arguments in the order of
// their constructor. Its state machine sends its own copy of the enemy's attack; its copies of the
// hit, the death and the object's state change are registered for the wire and sent by nothing.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "enemy/EnemyCalls.h"
#include "player/GameObjectCalls.h"

class Bugle;
class CollisionCircle;

// A call whose target must be a Bugle.
class BugleCall : public EnemyCall {
 public:
  explicit BugleCall(XafBase* target) : EnemyCall(target) {}
  const RuntimeClass* getTargetClass() const override;
  Bugle& bugle() const;
};

// first delay, beam interval (16-bit floats, which the sender also runs with), side (signed
// varint). From a peer: a side other than 1 or -1, or a second construct, is malformed.
class BugleConstructRpc : public BugleCall {
  XAF_DECLARE_CLASS(BugleConstructRpc)

 public:
  explicit BugleConstructRpc(XafBase* target = nullptr, double firstDelay = 0.0, double interval = 0.0,
                             std::int32_t side = 1)
      : BugleCall(target), firstDelay(firstDelay), interval(interval), side(side) {}
  void serialize(Packet& packet) override;
  bool isWellFormed() const override;
  void execute() override;

  double firstDelay;
  double interval;
  std::int32_t side;
};

// circle (a collision circle, never null).
class BugleBeamHitRpc : public BugleCall {
  XAF_DECLARE_CLASS(BugleBeamHitRpc)

 public:
  explicit BugleBeamHitRpc(XafBase* target = nullptr, CollisionCircle* circle = nullptr)
      : BugleCall(target), circle(circle) {}
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  bool isWellFormed() const override;
  void execute() override;

  CollisionCircle* circle;
};

// The bugle's copies of the enemy's attack, hit and death, and of the object's state change.
class BugleAttackRpc : public EnemyAttackRpc {
  XAF_DECLARE_CLASS(BugleAttackRpc)

 public:
  using EnemyAttackRpc::EnemyAttackRpc;
  const RuntimeClass* getTargetClass() const override;
};

class BugleOnHitRpc : public EnemyOnHitRpc {
  XAF_DECLARE_CLASS(BugleOnHitRpc)

 public:
  using EnemyOnHitRpc::EnemyOnHitRpc;
  const RuntimeClass* getTargetClass() const override;
};

class BugleOnDeathRpc : public EnemyOnDeathRpc {
  XAF_DECLARE_CLASS(BugleOnDeathRpc)

 public:
  using EnemyOnDeathRpc::EnemyOnDeathRpc;
  const RuntimeClass* getTargetClass() const override;
};

class BugleOnStateChangeRpc : public GameObjectOnStateChangeRpc {
  XAF_DECLARE_CLASS(BugleOnStateChangeRpc)

 public:
  using GameObjectOnStateChangeRpc::GameObjectOnStateChangeRpc;
  const RuntimeClass* getTargetClass() const override;
};
