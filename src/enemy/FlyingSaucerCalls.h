#pragma once
// The remote calls of the flying saucer. Each runs its body on the server and on every client;
// none may be sent by a client. Its hits, deaths and attacks travel through the enemy's calls;
// its own copies of the death and the attack are registered for the wire and sent by nothing.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "enemy/EnemyCalls.h"

// variant (signed varint). From a peer: a variant outside 0 to 3, or a second construct, is
// malformed.
class FlyingSaucerConstructRpc : public EnemyCall {
  XAF_DECLARE_CLASS(FlyingSaucerConstructRpc)

 public:
  explicit FlyingSaucerConstructRpc(XafBase* target = nullptr, std::int32_t variant = 0)
      : EnemyCall(target), variant(variant) {}
  const RuntimeClass* getTargetClass() const override;
  void serialize(Packet& packet) override;
  bool isWellFormed() const override;
  void execute() override;

  std::int32_t variant;
};

// The saucer's copies of the enemy's death and attack.
class FlyingSaucerOnDeathRpc : public EnemyOnDeathRpc {
  XAF_DECLARE_CLASS(FlyingSaucerOnDeathRpc)

 public:
  using EnemyOnDeathRpc::EnemyOnDeathRpc;
  const RuntimeClass* getTargetClass() const override;
};

class FlyingSaucerAttackRpc : public EnemyAttackRpc {
  XAF_DECLARE_CLASS(FlyingSaucerAttackRpc)

 public:
  using EnemyAttackRpc::EnemyAttackRpc;
  const RuntimeClass* getTargetClass() const override;
};
