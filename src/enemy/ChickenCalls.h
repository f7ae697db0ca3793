#pragma once
// The remote calls of the chicken. Each runs its body on the server and on every client; none may
// be sent by a client. On the wire: the class, the target chicken, then the arguments in the order
// of their constructor. The chicken's hits, deaths and attacks travel through the enemy's calls;
// its own copies of them are registered for the wire and sent by nothing.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "enemy/EnemyCalls.h"

class Chicken;

// A call whose target must be a Chicken.
class ChickenCall : public EnemyCall {
 public:
  explicit ChickenCall(XafBase* target) : EnemyCall(target) {}
  const RuntimeClass* getTargetClass() const override;
  Chicken& chicken() const;
};

// No arguments. A peer's second construct of a chicken is malformed.
class ChickenConstructRpc : public ChickenCall {
  XAF_DECLARE_CLASS(ChickenConstructRpc)

 public:
  explicit ChickenConstructRpc(XafBase* target = nullptr) : ChickenCall(target) {}
  bool isWellFormed() const override;
  void execute() override;
};

// skin (signed varint). A peer's skin outside 0 to 24 is malformed.
class ChickenSetSkinRpc : public ChickenCall {
  XAF_DECLARE_CLASS(ChickenSetSkinRpc)

 public:
  explicit ChickenSetSkinRpc(XafBase* target = nullptr, std::int32_t value = 0) : ChickenCall(target), value(value) {}
  void serialize(Packet& packet) override;
  bool isWellFormed() const override;
  void execute() override;

  std::int32_t value;
};

// flag (one bit).
class ChickenSetBankingRpc : public ChickenCall {
  XAF_DECLARE_CLASS(ChickenSetBankingRpc)

 public:
  explicit ChickenSetBankingRpc(XafBase* target = nullptr, bool flag = false) : ChickenCall(target), bFlag(flag) {}
  void serialize(Packet& packet) override;
  void execute() override;

  bool bFlag;
};

// The chicken's copies of the enemy's hit, death and attack.
class ChickenOnHitRpc : public EnemyOnHitRpc {
  XAF_DECLARE_CLASS(ChickenOnHitRpc)

 public:
  using EnemyOnHitRpc::EnemyOnHitRpc;
  const RuntimeClass* getTargetClass() const override;
};

class ChickenOnDeathRpc : public EnemyOnDeathRpc {
  XAF_DECLARE_CLASS(ChickenOnDeathRpc)

 public:
  using EnemyOnDeathRpc::EnemyOnDeathRpc;
  const RuntimeClass* getTargetClass() const override;
};

class ChickenAttackRpc : public EnemyAttackRpc {
  XAF_DECLARE_CLASS(ChickenAttackRpc)

 public:
  using EnemyAttackRpc::EnemyAttackRpc;
  const RuntimeClass* getTargetClass() const override;
};
