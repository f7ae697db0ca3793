#pragma once
// The remote calls that build the enemies' shots: the purple bolt's, the zigzag shot's and the
// tapered beams' construct calls. Each runs its body on the server and on every client and is never sent by a
// client. On the wire: the class, the target shot, then the arguments in the order of their
// constructor; positions as x, y (16-bit floats; z is 0). As with the players' shots, the sender runs with the values the wire carries,
// so that every machine flies the same shot.

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "net/RPC.h"

class EnemyPointShotConstructCall : public RPC {
 public:
  EnemyPointShotConstructCall(XafBase* target, const Vector3f& position, float angle, float speed)
      : RPC(true, true, false, target), position(position), angle(angle), speed(speed) {}
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  void execute() override;

  Vector3f position;
  float angle;
  float speed;
};

class BulletPurpleBoltConstructRpc : public EnemyPointShotConstructCall {
  XAF_DECLARE_CLASS(BulletPurpleBoltConstructRpc)

 public:
  explicit BulletPurpleBoltConstructRpc(XafBase* target = nullptr, const Vector3f& position = {}, float angle = 0.0f,
                                        float speed = 0.0f)
      : EnemyPointShotConstructCall(target, position, angle, speed) {}
  const RuntimeClass* getTargetClass() const override;
};

class BulletZigZagConstructRpc : public EnemyPointShotConstructCall {
  XAF_DECLARE_CLASS(BulletZigZagConstructRpc)

 public:
  explicit BulletZigZagConstructRpc(XafBase* target = nullptr, const Vector3f& position = {}, float angle = 0.0f,
                                    float speed = 0.0f)
      : EnemyPointShotConstructCall(target, position, angle, speed) {}
  const RuntimeClass* getTargetClass() const override;
};

// source (an object pointer), x, y, angle, maxConeAngle, rate (16-bit floats; the beam keeps the rate
// as a double).
class BulletBeamConstructRpc : public RPC {
  XAF_DECLARE_CLASS(BulletBeamConstructRpc)

 public:
  explicit BulletBeamConstructRpc(XafBase* target = nullptr, XafBase* source = nullptr, const Vector3f& position = {},
                                  float angle = 0.0f, float maxConeAngle = 0.0f, float rate = 0.0f)
      : RPC(true, true, false, target),
        source(source),
        position(position),
        angle(angle),
        maxConeAngle(maxConeAngle),
        rate(rate) {}
  const RuntimeClass* getTargetClass() const override;
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  void execute() override;

  XafBase* source;
  Vector3f position;
  float angle;
  float maxConeAngle;
  float rate;
};
