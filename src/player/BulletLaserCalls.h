#pragma once
// The remote calls of the laser beams: the construct call (server and clients) and the flash of a
// strike (clients only). Neither is ever sent by a client. On the wire: the class, the target beam,
// then the arguments in the order of their constructor.

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "net/RPC.h"

class BulletLaser;

// owner (any object, or null), x, y (16-bit floats; z is 0), angle (16-bit float).
class BulletLaserConstructRpc : public RPC {
  XAF_DECLARE_CLASS(BulletLaserConstructRpc)

 public:
  explicit BulletLaserConstructRpc(XafBase* target = nullptr, XafBase* owner = nullptr, const Vector3f& muzzle = {},
                                   float angle = 0.0f)
      : RPC(true, true, false, target), owner(owner), muzzle(muzzle), angle(angle) {}
  const RuntimeClass* getTargetClass() const override;
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  void execute() override;

  XafBase* owner;
  Vector3f muzzle;
  float angle;
};

// bHit (bit), length, deflection (16-bit floats). The server, which never runs it, keeps its own
// values.
class BulletLaserShowBeamRpc : public RPC {
  XAF_DECLARE_CLASS(BulletLaserShowBeamRpc)

 public:
  explicit BulletLaserShowBeamRpc(XafBase* target = nullptr, bool bHit = false, float length = 0.0f,
                                  float deflection = 0.0f)
      : RPC(false, true, false, target), bHit(bHit), length(length), deflection(deflection) {}
  const RuntimeClass* getTargetClass() const override;
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  void execute() override;

  bool bHit;
  float length;
  float deflection;
};
