#pragma once
// The remote calls of the comet. Each runs its body on the server and on every client; none may be
// sent by a client. On the wire: the class, the target comet, then the arguments in the order of
// their constructor. Sent from the server's own code, the 16-bit floats are what the sender runs
// with too. The comet's deaths travel through the enemy's call; its own copy is registered for the
// wire and sent by nothing.

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "enemy/EnemyCalls.h"

// The construct of what flies straight from a point: x, y (16-bit floats; z is 0), speed, angle,
// scale (16-bit floats). A peer's second construct of the target is malformed.
class StraightFlightConstructCall : public EnemyCall {
 public:
  StraightFlightConstructCall(XafBase* target, const Vector3f& position, float speed, float angle, float scale)
      : EnemyCall(target), position(position), speed(speed), angle(angle), scale(scale) {}
  void serialize(Packet& packet) override;
  bool isWellFormed() const override;

  Vector3f position;
  float speed;
  float angle;
  float scale;
};

class CometConstructRpc : public StraightFlightConstructCall {
  XAF_DECLARE_CLASS(CometConstructRpc)

 public:
  explicit CometConstructRpc(XafBase* target = nullptr, const Vector3f& position = {}, float speed = 0.0f,
                             float angle = 0.0f, float scale = 0.0f)
      : StraightFlightConstructCall(target, position, speed, angle, scale) {}
  const RuntimeClass* getTargetClass() const override;
  void execute() override;
};

// The comet's copy of the enemy's death.
class CometOnDeathRpc : public EnemyOnDeathRpc {
  XAF_DECLARE_CLASS(CometOnDeathRpc)

 public:
  using EnemyOnDeathRpc::EnemyOnDeathRpc;
  const RuntimeClass* getTargetClass() const override;
};
