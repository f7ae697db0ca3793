#pragma once
// The remote calls of the present. Each runs its body on the server and on every client; none may
// be sent by a client. On the wire: the class, the target present, then the arguments in the order
// of their constructor. Sent from the server's own code, the 16-bit floats are what the sender runs
// with too. The present's deaths travel through the enemy's call; its own copy is registered for
// the wire and sent by nothing.

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "enemy/CometCalls.h"
#include "enemy/EnemyCalls.h"

// As the comet's: x, y, speed, angle, scale. A peer's second construct of a present is malformed.
class PresentConstructRpc : public StraightFlightConstructCall {
  XAF_DECLARE_CLASS(PresentConstructRpc)

 public:
  explicit PresentConstructRpc(XafBase* target = nullptr, const Vector3f& position = {}, float speed = 0.0f,
                               float angle = 0.0f, float scale = 0.0f)
      : StraightFlightConstructCall(target, position, speed, angle, scale) {}
  const RuntimeClass* getTargetClass() const override;
  void execute() override;
};

// The present's copy of the enemy's death.
class PresentOnDeathRpc : public EnemyOnDeathRpc {
  XAF_DECLARE_CLASS(PresentOnDeathRpc)

 public:
  using EnemyOnDeathRpc::EnemyOnDeathRpc;
  const RuntimeClass* getTargetClass() const override;
};
