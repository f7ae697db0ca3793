#pragma once
// The remote calls of a UFO boss's tentacles. Each runs its body on the server and on every
// client; none may be sent by a client. On the wire: the class, the target tentacle, then the
// arguments in the order of their constructor; positions travel as x and y 16-bit floats (z is 0)
// and the sender runs with what the wire carries. The gun classes register copies of the fire
// call that nothing sends.

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "enemy/EnemyCalls.h"

class UfoTentacle;

// A call whose target must be a UfoTentacle.
class UfoTentacleCall : public EnemyCall {
 public:
  explicit UfoTentacleCall(XafBase* target) : EnemyCall(target) {}
  const RuntimeClass* getTargetClass() const override;
  UfoTentacle& tentacle() const;
};

// offset x, y (16-bit floats), angle (16-bit float), first arm skin (one bit). A peer's second
// construct of a tentacle is malformed.
class UfoTentacleConstructRpc : public UfoTentacleCall {
  XAF_DECLARE_CLASS(UfoTentacleConstructRpc)

 public:
  explicit UfoTentacleConstructRpc(XafBase* target = nullptr, const Vector3f& offset = {}, float angle = 0.0f,
                                   bool bFirstSkin = false)
      : UfoTentacleCall(target), offset(offset), angle(angle), bFirstSkin(bFirstSkin) {}
  void serialize(Packet& packet) override;
  bool isWellFormed() const override;
  void execute() override;

  Vector3f offset;
  float angle;
  bool bFirstSkin;
};

// point x, y (16-bit floats), speed (16-bit float).
class UfoTentacleAimRpc : public UfoTentacleCall {
  XAF_DECLARE_CLASS(UfoTentacleAimRpc)

 public:
  explicit UfoTentacleAimRpc(XafBase* target = nullptr, const Vector3f& point = {}, float speed = 0.0f)
      : UfoTentacleCall(target), point(point), speed(speed) {}
  void serialize(Packet& packet) override;
  void execute() override;

  Vector3f point;
  float speed;
};

// position x, y (16-bit floats), angle (16-bit float).
class UfoTentacleFireRpc : public UfoTentacleCall {
  XAF_DECLARE_CLASS(UfoTentacleFireRpc)

 public:
  explicit UfoTentacleFireRpc(XafBase* target = nullptr, const Vector3f& from = {}, float angle = 0.0f)
      : UfoTentacleCall(target), from(from), angle(angle) {}
  void serialize(Packet& packet) override;
  void execute() override;

  Vector3f from;
  float angle;
};

// The gun classes' copies of the fire call.
class TentacleAFireRpc : public UfoTentacleFireRpc {
  XAF_DECLARE_CLASS(TentacleAFireRpc)

 public:
  using UfoTentacleFireRpc::UfoTentacleFireRpc;
  const RuntimeClass* getTargetClass() const override;
};

class TentacleBFireRpc : public UfoTentacleFireRpc {
  XAF_DECLARE_CLASS(TentacleBFireRpc)

 public:
  using UfoTentacleFireRpc::UfoTentacleFireRpc;
  const RuntimeClass* getTargetClass() const override;
};

class TentacleCFireRpc : public UfoTentacleFireRpc {
  XAF_DECLARE_CLASS(TentacleCFireRpc)

 public:
  using UfoTentacleFireRpc::UfoTentacleFireRpc;
  const RuntimeClass* getTargetClass() const override;
};

class TentacleEFireRpc : public UfoTentacleFireRpc {
  XAF_DECLARE_CLASS(TentacleEFireRpc)

 public:
  using UfoTentacleFireRpc::UfoTentacleFireRpc;
  const RuntimeClass* getTargetClass() const override;
};
