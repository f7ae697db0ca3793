#pragma once
// The remote calls of the asteroid. Each runs its body on the server and on every client; none may
// be sent by a client. On the wire: the class, the target asteroid, then the arguments in the
// order of their constructor. Sent from the server's own code, the position, the speed and the
// angle travel as 16-bit floats and the sender runs with what the wire carries. The asteroid's
// deaths travel through the enemy's call; its own copy is registered for the wire and sent by
// nothing.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "enemy/EnemyCalls.h"

class Asteroid;

// lava (signed varint), x, y (16-bit floats; z is 0), speed, angle (16-bit floats), size (signed
// varint). A peer's size outside 0 to 2, or its second construct of a rock, is malformed.
class AsteroidConstructRpc : public EnemyCall {
  XAF_DECLARE_CLASS(AsteroidConstructRpc)

 public:
  explicit AsteroidConstructRpc(XafBase* target = nullptr, std::int32_t lava = 0, const Vector3f& position = {},
                                float speed = 0.0f, float angle = 0.0f, std::int32_t size = 0)
      : EnemyCall(target), lava(lava), position(position), speed(speed), angle(angle), size(size) {}
  const RuntimeClass* getTargetClass() const override;
  void serialize(Packet& packet) override;
  bool isWellFormed() const override;
  void execute() override;

  std::int32_t lava;
  Vector3f position;
  float speed;
  float angle;
  std::int32_t size;
};

// The asteroid's copy of the enemy's death.
class AsteroidOnDeathRpc : public EnemyOnDeathRpc {
  XAF_DECLARE_CLASS(AsteroidOnDeathRpc)

 public:
  using EnemyOnDeathRpc::EnemyOnDeathRpc;
  const RuntimeClass* getTargetClass() const override;
};
