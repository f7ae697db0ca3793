#pragma once
// The remote calls of the chicken bosses. Each runs its body on the server and on every client;
// none may be sent by a client. On the wire: the class, the target boss, then the arguments in the
// order of their constructor. The bosses' hits, deaths and attacks travel through the enemy's
// calls; their own copies of them are registered for the wire and sent by nothing.

#include "core/RuntimeClass.h"
#include "enemy/EnemyCalls.h"

class BossChicken;

// A call whose target must be a BossChicken.
class BossChickenCall : public EnemyCall {
 public:
  explicit BossChickenCall(XafBase* target) : EnemyCall(target) {}
  const RuntimeClass* getTargetClass() const override;
  BossChicken& boss() const;
};

// x (16-bit float, which the sender also runs with). A peer's second construct of a boss is
// malformed.
class BossChickenConstructRpc : public BossChickenCall {
  XAF_DECLARE_CLASS(BossChickenConstructRpc)

 public:
  explicit BossChickenConstructRpc(XafBase* target = nullptr, float x = 0.0f) : BossChickenCall(target), x(x) {}
  void serialize(Packet& packet) override;
  bool isWellFormed() const override;
  void execute() override;

  float x;
};

// The same for BossChickenA, whose body adds its cry and a shake.
class BossChickenAConstructRpc : public BossChickenConstructRpc {
  XAF_DECLARE_CLASS(BossChickenAConstructRpc)

 public:
  using BossChickenConstructRpc::BossChickenConstructRpc;
  const RuntimeClass* getTargetClass() const override;
  void execute() override;
};

// The boss's copies of the enemy's hit, death and attack.
class BossChickenOnHitRpc : public EnemyOnHitRpc {
  XAF_DECLARE_CLASS(BossChickenOnHitRpc)

 public:
  using EnemyOnHitRpc::EnemyOnHitRpc;
  const RuntimeClass* getTargetClass() const override;
};

class BossChickenOnDeathRpc : public EnemyOnDeathRpc {
  XAF_DECLARE_CLASS(BossChickenOnDeathRpc)

 public:
  using EnemyOnDeathRpc::EnemyOnDeathRpc;
  const RuntimeClass* getTargetClass() const override;
};

class BossChickenAttackRpc : public EnemyAttackRpc {
  XAF_DECLARE_CLASS(BossChickenAttackRpc)

 public:
  using EnemyAttackRpc::EnemyAttackRpc;
  const RuntimeClass* getTargetClass() const override;
};
