#pragma once
// The remote calls of the shot base: the hit with a position and the hit in place. Both run their
// bodies on the server and on every client and are never sent by a client. On the wire: the class,
// the target shot, then the arguments in the order of their constructor.

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "net/RPC.h"

class Bullet;
class CollisionCircle;

// A call whose target must be a shot.
class BulletCall : public RPC {
 public:
  explicit BulletCall(XafBase* target) : RPC(true, true, false, target) {}
  const RuntimeClass* getTargetClass() const override;
  Bullet& shot() const;
};

// circle, x, y (16-bit floats). The position travels without z: every machine's onHit gets z 0,
// and the sender's own x and y stay as they were, unrounded.
class BulletHitRpc : public BulletCall {
  XAF_DECLARE_CLASS(BulletHitRpc)

 public:
  explicit BulletHitRpc(XafBase* target = nullptr, CollisionCircle* circle = nullptr, const Vector3f& position = {})
      : BulletCall(target), circle(circle), position(position) {}
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  bool isWellFormed() const override;
  void execute() override;

  CollisionCircle* circle;
  Vector3f position;
};

// The copies of the hit that five shot classes register. They keep their places in the class
// array, which numbers every class on the wire; only the chain shot sends its own.
class BulletDefaultHitRpc : public BulletHitRpc {
  XAF_DECLARE_CLASS(BulletDefaultHitRpc)

 public:
  using BulletHitRpc::BulletHitRpc;
};

class BulletChainHitRpc : public BulletHitRpc {
  XAF_DECLARE_CLASS(BulletChainHitRpc)

 public:
  using BulletHitRpc::BulletHitRpc;
};

class BulletGatlingHitRpc : public BulletHitRpc {
  XAF_DECLARE_CLASS(BulletGatlingHitRpc)

 public:
  using BulletHitRpc::BulletHitRpc;
};

class BulletNeutronHitRpc : public BulletHitRpc {
  XAF_DECLARE_CLASS(BulletNeutronHitRpc)

 public:
  using BulletHitRpc::BulletHitRpc;
};

class BulletThickLaserHitRpc : public BulletHitRpc {
  XAF_DECLARE_CLASS(BulletThickLaserHitRpc)

 public:
  using BulletHitRpc::BulletHitRpc;
};

// circle. Each machine hits at its own copy of the shot's position.
class BulletHitInPlaceRpc : public BulletCall {
  XAF_DECLARE_CLASS(BulletHitInPlaceRpc)

 public:
  explicit BulletHitInPlaceRpc(XafBase* target = nullptr, CollisionCircle* circle = nullptr)
      : BulletCall(target), circle(circle) {}
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  bool isWellFormed() const override;
  void execute() override;

  CollisionCircle* circle;
};
