#pragma once
// The remote calls of the UFO bosses. Each runs its body on the server and on every client; none
// may be sent by a client. On the wire: the class, the target saucer, then the arguments. The boss
// wave sends a variant's construct; the base's construct and its copies of the enemy's hit and
// death, and each variant's copy of the state-change call, are registered for the wire and sent by
// nothing (the enemy's and the game object's calls reach the overrides).

#include "core/RuntimeClass.h"
#include "enemy/EnemyCalls.h"
#include "player/GameObjectCalls.h"

class BossUfo;

// A construct call whose target must be of the class given by getTargetClass. No arguments. A
// peer's second construct of a saucer is malformed: it would build a second set of tentacles.
class BossUfoConstructCall : public EnemyCall {
 public:
  explicit BossUfoConstructCall(XafBase* target) : EnemyCall(target) {}
  bool isWellFormed() const override;
};

// The base's own construct: BossUfo::local_construct.
class BossUfoConstructRpc : public BossUfoConstructCall {
  XAF_DECLARE_CLASS(BossUfoConstructRpc)

 public:
  explicit BossUfoConstructRpc(XafBase* target = nullptr) : BossUfoConstructCall(target) {}
  const RuntimeClass* getTargetClass() const override;
  void execute() override;
};

// The saucer's copies of the enemy's hit and death.
class BossUfoOnHitRpc : public EnemyOnHitRpc {
  XAF_DECLARE_CLASS(BossUfoOnHitRpc)

 public:
  using EnemyOnHitRpc::EnemyOnHitRpc;
  const RuntimeClass* getTargetClass() const override;
};

class BossUfoOnDeathRpc : public EnemyOnDeathRpc {
  XAF_DECLARE_CLASS(BossUfoOnDeathRpc)

 public:
  using EnemyOnDeathRpc::EnemyOnDeathRpc;
  const RuntimeClass* getTargetClass() const override;
};
// Each variant's construct (its body builds the saucer and its tentacles) and its copy of the
// state-change call.
class BossUfoAConstructRpc : public BossUfoConstructCall {
  XAF_DECLARE_CLASS(BossUfoAConstructRpc)

 public:
  explicit BossUfoAConstructRpc(XafBase* target = nullptr) : BossUfoConstructCall(target) {}
  const RuntimeClass* getTargetClass() const override;
  void execute() override;
};

class BossUfoAOnStateChangeRpc : public GameObjectOnStateChangeRpc {
  XAF_DECLARE_CLASS(BossUfoAOnStateChangeRpc)

 public:
  using GameObjectOnStateChangeRpc::GameObjectOnStateChangeRpc;
  const RuntimeClass* getTargetClass() const override;
};
class BossUfoBConstructRpc : public BossUfoConstructCall {
  XAF_DECLARE_CLASS(BossUfoBConstructRpc)

 public:
  explicit BossUfoBConstructRpc(XafBase* target = nullptr) : BossUfoConstructCall(target) {}
  const RuntimeClass* getTargetClass() const override;
  void execute() override;
};

class BossUfoBOnStateChangeRpc : public GameObjectOnStateChangeRpc {
  XAF_DECLARE_CLASS(BossUfoBOnStateChangeRpc)

 public:
  using GameObjectOnStateChangeRpc::GameObjectOnStateChangeRpc;
  const RuntimeClass* getTargetClass() const override;
};
class BossUfoCConstructRpc : public BossUfoConstructCall {
  XAF_DECLARE_CLASS(BossUfoCConstructRpc)

 public:
  explicit BossUfoCConstructRpc(XafBase* target = nullptr) : BossUfoConstructCall(target) {}
  const RuntimeClass* getTargetClass() const override;
  void execute() override;
};

class BossUfoCOnStateChangeRpc : public GameObjectOnStateChangeRpc {
  XAF_DECLARE_CLASS(BossUfoCOnStateChangeRpc)

 public:
  using GameObjectOnStateChangeRpc::GameObjectOnStateChangeRpc;
  const RuntimeClass* getTargetClass() const override;
};
class BossUfoDConstructRpc : public BossUfoConstructCall {
  XAF_DECLARE_CLASS(BossUfoDConstructRpc)

 public:
  explicit BossUfoDConstructRpc(XafBase* target = nullptr) : BossUfoConstructCall(target) {}
  const RuntimeClass* getTargetClass() const override;
  void execute() override;
};

class BossUfoDOnStateChangeRpc : public GameObjectOnStateChangeRpc {
  XAF_DECLARE_CLASS(BossUfoDOnStateChangeRpc)

 public:
  using GameObjectOnStateChangeRpc::GameObjectOnStateChangeRpc;
  const RuntimeClass* getTargetClass() const override;
};
