#pragma once
// The remote calls of the present. Each runs its body on the server and on every client; none may
// be sent by a client. On the wire: the class, the target present, then the arguments in the order
// of their constructor. Sent from the server's own code, the 16-bit floats are what the sender runs
// with too. The present's deaths travel through the enemy's call; its own copy is registered for
// the wire and sent by nothing.

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "enemy/EnemyCalls.h"

// x, y (16-bit floats; z is 0), speed, angle, scale (16-bit floats). A peer's second construct of
// a present is malformed.
class PresentConstructRpc : public EnemyCall {
  XAF_DECLARE_CLASS(PresentConstructRpc)

 public:
  explicit PresentConstructRpc(XafBase* target = nullptr, const Vector3f& position = {}, float speed = 0.0f,
                               float angle = 0.0f, float scale = 0.0f)
      : EnemyCall(target), position(position), speed(speed), angle(angle), scale(scale) {}
  const RuntimeClass* getTargetClass() const override;
  void serialize(Packet& packet) override;
  bool isWellFormed() const override;
  void execute() override;

  Vector3f position;
  float speed;
  float angle;
  float scale;
};

// The present's copy of the enemy's death.
class PresentOnDeathRpc : public EnemyOnDeathRpc {
  XAF_DECLARE_CLASS(PresentOnDeathRpc)

 public:
  using EnemyOnDeathRpc::EnemyOnDeathRpc;
  const RuntimeClass* getTargetClass() const override;
};
