#pragma once
// The remote calls that build the player's shots and the rays: the construct calls of the default,
// fork and neutron shots and of the ray base, and the ray's stop length. Each runs its body on the
// server and on every client and is never sent by a client. On the wire: the class, the target
// shot, then the arguments in the order of their constructor.
//
// A shot is built inside a body that runs on every machine, where these calls run locally only.
// Sent from the server's own code, the position, the angle and the speed travel as 16-bit floats,
// and the sender runs with the values the wire carries, so that every machine flies the same shot.

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "net/RPC.h"

class BulletRay;

// owner (any object, or null), x, y (16-bit floats; z is 0), angle (16-bit float). The body is the
// shot base's construct body.
class PointShotConstructCall : public RPC {
 public:
  PointShotConstructCall(XafBase* target, XafBase* owner, const Vector3f& position, float angle)
      : RPC(true, true, false, target), owner(owner), position(position), angle(angle) {}
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  void execute() override;

  XafBase* owner;
  Vector3f position;
  float angle;
};

// BulletDefault::construct, for BulletDefault and BulletDefaultB.
class BulletDefaultConstructRpc : public PointShotConstructCall {
  XAF_DECLARE_CLASS(BulletDefaultConstructRpc)

 public:
  explicit BulletDefaultConstructRpc(XafBase* target = nullptr, XafBase* owner = nullptr, const Vector3f& position = {},
                                     float angle = 0.0f)
      : PointShotConstructCall(target, owner, position, angle) {}
  const RuntimeClass* getTargetClass() const override;
};

// BulletFork::construct, for BulletFork and BulletForkB.
class BulletForkConstructRpc : public PointShotConstructCall {
  XAF_DECLARE_CLASS(BulletForkConstructRpc)

 public:
  explicit BulletForkConstructRpc(XafBase* target = nullptr, XafBase* owner = nullptr, const Vector3f& position = {},
                                  float angle = 0.0f)
      : PointShotConstructCall(target, owner, position, angle) {}
  const RuntimeClass* getTargetClass() const override;
};

// BulletNeutron::construct, for the neutron shot and its variants.
class BulletNeutronConstructRpc : public PointShotConstructCall {
  XAF_DECLARE_CLASS(BulletNeutronConstructRpc)

 public:
  explicit BulletNeutronConstructRpc(XafBase* target = nullptr, XafBase* owner = nullptr,
                                     const Vector3f& position = {}, float angle = 0.0f)
      : PointShotConstructCall(target, owner, position, angle) {}
  const RuntimeClass* getTargetClass() const override;
};

// owner (any object, or null), x, y (16-bit floats; z is 0), angle, speed (16-bit floats).
class BulletRayConstructRpc : public RPC {
  XAF_DECLARE_CLASS(BulletRayConstructRpc)

 public:
  explicit BulletRayConstructRpc(XafBase* target = nullptr, XafBase* owner = nullptr, const Vector3f& position = {},
                                 float angle = 0.0f, float speed = 0.0f)
      : RPC(true, true, false, target), owner(owner), position(position), angle(angle), speed(speed) {}
  const RuntimeClass* getTargetClass() const override;
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  void execute() override;
  BulletRay& ray() const;

  XafBase* owner;
  Vector3f position;
  float angle;
  float speed;
};

// stop length (16-bit float). The server keeps the length it measured; the clients cut the drawn
// ray at the length the wire carries.
class BulletRaySetStopLengthRpc : public RPC {
  XAF_DECLARE_CLASS(BulletRaySetStopLengthRpc)

 public:
  explicit BulletRaySetStopLengthRpc(XafBase* target = nullptr, float stopLength = 0.0f)
      : RPC(true, true, false, target), stopLength(stopLength) {}
  const RuntimeClass* getTargetClass() const override;
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  void execute() override;

  float stopLength;
};
