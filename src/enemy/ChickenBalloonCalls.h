#pragma once
// The remote calls of the balloon chicken. Each runs its body on the server and on every client;
// none may be sent by a client. On the wire: the class, the target chicken, then the arguments in
// the order of their constructor. Its hits, deaths and attacks travel through the enemy's calls;
// its own copies of them are registered for the wire and sent by nothing.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "enemy/EnemyCalls.h"

class ChickenBalloon;

// A call whose target must be a ChickenBalloon.
class ChickenBalloonCall : public EnemyCall {
 public:
  explicit ChickenBalloonCall(XafBase* target) : EnemyCall(target) {}
  const RuntimeClass* getTargetClass() const override;
  ChickenBalloon& chicken() const;
};

// startingStage (signed varint). From a peer: a stage outside 0 to MAXSTAGE - 1, or a second
// construct, is malformed.
class ChickenBalloonConstructRpc : public ChickenBalloonCall {
  XAF_DECLARE_CLASS(ChickenBalloonConstructRpc)

 public:
  explicit ChickenBalloonConstructRpc(XafBase* target = nullptr, std::int32_t stage = 0)
      : ChickenBalloonCall(target), stage(stage) {}
  void serialize(Packet& packet) override;
  bool isWellFormed() const override;
  void execute() override;

  std::int32_t stage;
};

// stage (signed varint). From a peer, a stage outside 0 to MAXSTAGE is malformed.
class ChickenBalloonSetStageRpc : public ChickenBalloonCall {
  XAF_DECLARE_CLASS(ChickenBalloonSetStageRpc)

 public:
  explicit ChickenBalloonSetStageRpc(XafBase* target = nullptr, std::int32_t stage = 0)
      : ChickenBalloonCall(target), stage(stage) {}
  void serialize(Packet& packet) override;
  bool isWellFormed() const override;
  void execute() override;

  std::int32_t stage;
};

// The balloon chicken's copies of the enemy's attack, hit and death.
class ChickenBalloonAttackRpc : public EnemyAttackRpc {
  XAF_DECLARE_CLASS(ChickenBalloonAttackRpc)

 public:
  using EnemyAttackRpc::EnemyAttackRpc;
  const RuntimeClass* getTargetClass() const override;
};

class ChickenBalloonOnHitRpc : public EnemyOnHitRpc {
  XAF_DECLARE_CLASS(ChickenBalloonOnHitRpc)

 public:
  using EnemyOnHitRpc::EnemyOnHitRpc;
  const RuntimeClass* getTargetClass() const override;
};

class ChickenBalloonOnDeathRpc : public EnemyOnDeathRpc {
  XAF_DECLARE_CLASS(ChickenBalloonOnDeathRpc)

 public:
  using EnemyOnDeathRpc::EnemyOnDeathRpc;
  const RuntimeClass* getTargetClass() const override;
};
