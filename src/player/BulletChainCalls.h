#pragma once
// The remote calls of the chain shots: construct, setActive and setTarget. Each runs its body on the
// server and on every client and is never sent by a client. The chain shot has no registered class
// of its own, so each call names its target as a persistent shot and checks that it is a chain
// shot. On the wire: the class, the target shot, then the arguments in the order of their
// constructor.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "net/RPC.h"

class BulletChain;
class CollisionCircle;

// A call whose target must be a chain shot.
class BulletChainCall : public RPC {
 public:
  explicit BulletChainCall(XafBase* target) : RPC(true, true, false, target) {}
  const RuntimeClass* getTargetClass() const override;
  bool isWellFormed() const override;
  BulletChain& chain() const;
};

// owner (any object, or null), x, y (16-bit floats; z is 0), aimAngle, coneAngle (16-bit floats),
// damage (signed varint), widthFactor (16-bit float).
class BulletChainConstructRpc : public BulletChainCall {
  XAF_DECLARE_CLASS(BulletChainConstructRpc)

 public:
  explicit BulletChainConstructRpc(XafBase* target = nullptr, XafBase* owner = nullptr, const Vector3f& muzzle = {},
                                   float aimAngle = 0.0f, float coneAngle = 0.0f, std::int32_t damage = 0,
                                   float widthFactor = 0.0f)
      : BulletChainCall(target),
        owner(owner),
        muzzle(muzzle),
        aimAngle(aimAngle),
        coneAngle(coneAngle),
        damage(damage),
        widthFactor(widthFactor) {}
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  void execute() override;

  XafBase* owner;
  Vector3f muzzle;
  float aimAngle;
  float coneAngle;
  std::int32_t damage;
  float widthFactor;
};

// bActive (bit).
class BulletChainSetActiveRpc : public BulletChainCall {
  XAF_DECLARE_CLASS(BulletChainSetActiveRpc)

 public:
  explicit BulletChainSetActiveRpc(XafBase* target = nullptr, bool bActive = false)
      : BulletChainCall(target), bActive(bActive) {}
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  void execute() override;

  bool bActive;
};

// circle (object pointer; 0 for none).
class BulletChainSetTargetRpc : public BulletChainCall {
  XAF_DECLARE_CLASS(BulletChainSetTargetRpc)

 public:
  explicit BulletChainSetTargetRpc(XafBase* target = nullptr, CollisionCircle* circle = nullptr)
      : BulletChainCall(target), circle(circle) {}
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  void execute() override;

  CollisionCircle* circle;
};
