#pragma once
// The remote call of StarfieldContext. On the wire: the class, the target starfield, then the
// arguments.

#include "core/Vector3f.h"
#include "net/RPC.h"

// Clients: velocity x and y (16-bit floats; z arrives as 0), bHyperspace (one bit).
class StarfieldSetSpeedRpc : public RPC {
  XAF_DECLARE_CLASS(StarfieldSetSpeedRpc)

 public:
  explicit StarfieldSetSpeedRpc(XafBase* target = nullptr, const Vector3f& velocity = Vector3f(),
                                bool bHyperspace = false)
      : RPC(false, true, false, target), velocity(velocity.x, velocity.y, 0.0f), bHyperspace(bHyperspace) {}
  void serialize(Packet& packet) override;
  const RuntimeClass* getTargetClass() const override;
  void execute() override;

  Vector3f velocity;
  bool bHyperspace;
};
