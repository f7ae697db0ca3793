#pragma once
// The remote calls of the egg ship. Each runs its body on the server and on every client; none may
// be sent by a client. Its hits, deaths and attacks travel through the enemy's calls; its own
// copies of them are registered for the wire and sent by nothing.

#include "core/RuntimeClass.h"
#include "enemy/EnemyCalls.h"

// No arguments. A peer's second construct of a ship is malformed.
class EggShipConstructRpc : public EnemyCall {
  XAF_DECLARE_CLASS(EggShipConstructRpc)

 public:
  explicit EggShipConstructRpc(XafBase* target = nullptr) : EnemyCall(target) {}
  const RuntimeClass* getTargetClass() const override;
  bool isWellFormed() const override;
  void execute() override;
};

// The egg ship's copies of the enemy's hit, attack and death.
class EggShipOnHitRpc : public EnemyOnHitRpc {
  XAF_DECLARE_CLASS(EggShipOnHitRpc)

 public:
  using EnemyOnHitRpc::EnemyOnHitRpc;
  const RuntimeClass* getTargetClass() const override;
};

class EggShipAttackRpc : public EnemyAttackRpc {
  XAF_DECLARE_CLASS(EggShipAttackRpc)

 public:
  using EnemyAttackRpc::EnemyAttackRpc;
  const RuntimeClass* getTargetClass() const override;
};

class EggShipOnDeathRpc : public EnemyOnDeathRpc {
  XAF_DECLARE_CLASS(EggShipOnDeathRpc)

 public:
  using EnemyOnDeathRpc::EnemyOnDeathRpc;
  const RuntimeClass* getTargetClass() const override;
};
