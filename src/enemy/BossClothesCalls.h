#pragma once
// The remote calls of the clothes boss. Each runs its body on the server and on every client; none
// may be sent by a client. On the wire: the class, the target boss, then the arguments. Its hits
// travel as the chicken boss's do; its own copies of the enemy's death and attack are registered
// for the wire and sent by nothing.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "enemy/EnemyCalls.h"

class BossClothes;

// A call whose target must be a BossClothes.
class BossClothesCall : public EnemyCall {
 public:
  explicit BossClothesCall(XafBase* target) : EnemyCall(target) {}
  const RuntimeClass* getTargetClass() const override;
  BossClothes& boss() const;
};

// No arguments. A peer's second construct of a boss is malformed.
class BossClothesConstructRpc : public BossClothesCall {
  XAF_DECLARE_CLASS(BossClothesConstructRpc)

 public:
  explicit BossClothesConstructRpc(XafBase* target = nullptr) : BossClothesCall(target) {}
  bool isWellFormed() const override;
  void execute() override;
};

// n (signed varint): the pieces lost. A peer's n outside 0 to the boss's clothesCount is malformed.
class BossClothesSetClothesLostRpc : public BossClothesCall {
  XAF_DECLARE_CLASS(BossClothesSetClothesLostRpc)

 public:
  explicit BossClothesSetClothesLostRpc(XafBase* target = nullptr, std::int32_t n = 0)
      : BossClothesCall(target), n(n) {}
  void serialize(Packet& packet) override;
  bool isWellFormed() const override;
  void execute() override;

  std::int32_t n;
};

// The boss's copies of the enemy's death and attack.
class BossClothesOnDeathRpc : public EnemyOnDeathRpc {
  XAF_DECLARE_CLASS(BossClothesOnDeathRpc)

 public:
  using EnemyOnDeathRpc::EnemyOnDeathRpc;
  const RuntimeClass* getTargetClass() const override;
};

class BossClothesAttackRpc : public EnemyAttackRpc {
  XAF_DECLARE_CLASS(BossClothesAttackRpc)

 public:
  using EnemyAttackRpc::EnemyAttackRpc;
  const RuntimeClass* getTargetClass() const override;
};
