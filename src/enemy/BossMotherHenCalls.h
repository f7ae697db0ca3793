#pragma once
// The remote calls of the mother hen. Each runs its body on the server and on every client; none
// may be sent by a client. On the wire: the class, the target hen, then the arguments. Her hits,
// deaths and attacks travel through the enemy's calls; her own copies of them are registered for
// the wire and sent by nothing.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "enemy/EnemyCalls.h"

class BossMotherHen;

// A call whose target must be a BossMotherHen.
class BossMotherHenCall : public EnemyCall {
 public:
  explicit BossMotherHenCall(XafBase* target) : EnemyCall(target) {}
  const RuntimeClass* getTargetClass() const override;
  BossMotherHen& hen() const;
};

// No arguments. A peer's second construct of a hen is malformed.
class BossMotherHenConstructRpc : public BossMotherHenCall {
  XAF_DECLARE_CLASS(BossMotherHenConstructRpc)

 public:
  explicit BossMotherHenConstructRpc(XafBase* target = nullptr) : BossMotherHenCall(target) {}
  bool isWellFormed() const override;
  void execute() override;
};

// n (signed varint): the shell stage. A peer's stage outside 0 to 8 is malformed.
class BossMotherHenSetShellStageRpc : public BossMotherHenCall {
  XAF_DECLARE_CLASS(BossMotherHenSetShellStageRpc)

 public:
  explicit BossMotherHenSetShellStageRpc(XafBase* target = nullptr, std::int32_t n = 0)
      : BossMotherHenCall(target), n(n) {}
  void serialize(Packet& packet) override;
  bool isWellFormed() const override;
  void execute() override;

  std::int32_t n;
};

// The hen's copies of the enemy's hit, attack and death.
class BossMotherHenOnHitRpc : public EnemyOnHitRpc {
  XAF_DECLARE_CLASS(BossMotherHenOnHitRpc)

 public:
  using EnemyOnHitRpc::EnemyOnHitRpc;
  const RuntimeClass* getTargetClass() const override;
};

class BossMotherHenAttackRpc : public EnemyAttackRpc {
  XAF_DECLARE_CLASS(BossMotherHenAttackRpc)

 public:
  using EnemyAttackRpc::EnemyAttackRpc;
  const RuntimeClass* getTargetClass() const override;
};

class BossMotherHenOnDeathRpc : public EnemyOnDeathRpc {
  XAF_DECLARE_CLASS(BossMotherHenOnDeathRpc)

 public:
  using EnemyOnDeathRpc::EnemyOnDeathRpc;
  const RuntimeClass* getTargetClass() const override;
};
