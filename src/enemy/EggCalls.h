#pragma once
// The remote calls of the egg: its construct, on the server and every client, and its break, on
// the clients only. Neither may be sent by a client. On the wire: the class, the target egg, then
// the arguments in the order of their constructor. Sent from the server's own code, the position,
// the angle and the speed travel as 16-bit floats and the sender runs with what the wire carries,
// so every machine flies the same egg.

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "net/RPC.h"

class Egg;

// x, y (16-bit floats; z is 0), angle, speed (16-bit floats), first, second (one bit each).
class EggConstructRpc : public RPC {
  XAF_DECLARE_CLASS(EggConstructRpc)

 public:
  explicit EggConstructRpc(XafBase* target = nullptr, const Vector3f& position = {}, float angle = 0.0f,
                           float speed = 0.0f, bool bFirst = false, bool bSecond = false)
      : RPC(true, true, false, target),
        position(position),
        angle(angle),
        speed(speed),
        bFirst(bFirst),
        bSecond(bSecond) {}
  const RuntimeClass* getTargetClass() const override;
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  void execute() override;

  Vector3f position;
  float angle;
  float speed;
  bool bFirst;
  bool bSecond;
};

// No arguments. Clients only.
class EggBreakRpc : public RPC {
  XAF_DECLARE_CLASS(EggBreakRpc)

 public:
  explicit EggBreakRpc(XafBase* target = nullptr) : RPC(false, true, false, target) {}
  const RuntimeClass* getTargetClass() const override;
  void execute() override;
};
