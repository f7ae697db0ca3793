#pragma once
// The remote calls of the sphere ship. Each runs its body on the server and on every client; none
// may be sent by a client. The boss wave sends the construct and the sphere's tick its volley; its
// copies of the enemy's hit and death are registered for the wire and sent by nothing.

#include "core/RuntimeClass.h"
#include "enemy/EnemyCalls.h"

// No arguments. A peer's second construct of a sphere is malformed.
class BossSphereshipConstructRpc : public EnemyCall {
  XAF_DECLARE_CLASS(BossSphereshipConstructRpc)

 public:
  explicit BossSphereshipConstructRpc(XafBase* target = nullptr) : EnemyCall(target) {}
  const RuntimeClass* getTargetClass() const override;
  bool isWellFormed() const override;
  void execute() override;
};

// The volley: x, y (16-bit floats), kind (signed varint), as the enemy's attack.
class BossSphereshipAttackRpc : public EnemyAttackRpc {
  XAF_DECLARE_CLASS(BossSphereshipAttackRpc)

 public:
  using EnemyAttackRpc::EnemyAttackRpc;
  const RuntimeClass* getTargetClass() const override;
};

class BossSphereshipOnHitRpc : public EnemyOnHitRpc {
  XAF_DECLARE_CLASS(BossSphereshipOnHitRpc)

 public:
  using EnemyOnHitRpc::EnemyOnHitRpc;
  const RuntimeClass* getTargetClass() const override;
};

class BossSphereshipOnDeathRpc : public EnemyOnDeathRpc {
  XAF_DECLARE_CLASS(BossSphereshipOnDeathRpc)

 public:
  using EnemyOnDeathRpc::EnemyOnDeathRpc;
  const RuntimeClass* getTargetClass() const override;
};
