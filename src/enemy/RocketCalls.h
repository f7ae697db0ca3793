#pragma once
// The remote calls of the rockets. Each runs its body on the server and on every client; none may
// be sent by a client. On the wire: the class, the target rocket, then the arguments in the order
// of their constructor. The plain rocket's construct has no sender (the waves make guided rockets)
// and its copy of the enemy's death is sent by nothing: deaths travel through the enemy's call.

#include "core/RuntimeClass.h"
#include "enemy/EnemyCalls.h"

class Rocket;
class RocketGuided;

// A call whose target must be a Rocket.
class RocketCall : public EnemyCall {
 public:
  explicit RocketCall(XafBase* target) : EnemyCall(target) {}
  const RuntimeClass* getTargetClass() const override;
  Rocket& rocket() const;
};

// No arguments. A peer's second construct of a rocket is malformed.
class RocketConstructRpc : public RocketCall {
  XAF_DECLARE_CLASS(RocketConstructRpc)

 public:
  explicit RocketConstructRpc(XafBase* target = nullptr) : RocketCall(target) {}
  bool isWellFormed() const override;
  void execute() override;
};

// No arguments: the smoke, the bang and the shake, once per rocket.
class RocketExplodeRpc : public RocketCall {
  XAF_DECLARE_CLASS(RocketExplodeRpc)

 public:
  explicit RocketExplodeRpc(XafBase* target = nullptr) : RocketCall(target) {}
  void execute() override;
};

// The rocket's copy of the enemy's death.
class RocketOnDeathRpc : public EnemyOnDeathRpc {
  XAF_DECLARE_CLASS(RocketOnDeathRpc)

 public:
  using EnemyOnDeathRpc::EnemyOnDeathRpc;
  const RuntimeClass* getTargetClass() const override;
};

// homing speed (16-bit float). A peer's second construct of a rocket is malformed.
class RocketGuidedConstructRpc : public EnemyCall {
  XAF_DECLARE_CLASS(RocketGuidedConstructRpc)

 public:
  explicit RocketGuidedConstructRpc(XafBase* target = nullptr, float homingSpeed = 0.0f)
      : EnemyCall(target), homingSpeed(homingSpeed) {}
  const RuntimeClass* getTargetClass() const override;
  void serialize(Packet& packet) override;
  bool isWellFormed() const override;
  void execute() override;

  float homingSpeed;
};
