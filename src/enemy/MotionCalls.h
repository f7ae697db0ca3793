#pragma once
// The set-up calls of the motion steps. Each runs its body on the server and on every client; none
// may be sent by a client. On the wire: the class, the target step, then the arguments in the order
// of their constructor. Every value but an arc's sweep travels as a 16-bit float, which the sender
// also runs with; z is never sent and is 0 everywhere.

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "net/RPC.h"

// A set-up call; each names the class of step its target must be.
class MotionCall : public RPC {
 public:
  explicit MotionCall(XafBase* target) : RPC(true, true, false, target) {}
};

class MotionProgress;
class MotionBezier;
class MotionLine;
class MotionArc;
class MotionSpin;

// value, isRate (bit).
class MotionSetSpeedRpc : public MotionCall {
  XAF_DECLARE_CLASS(MotionSetSpeedRpc)

 public:
  explicit MotionSetSpeedRpc(XafBase* target = nullptr, float value = 0.0f, bool isRate = false)
      : MotionCall(target), value(value), bIsRate(isRate) {}
  void serialize(Packet& packet) override;
  const RuntimeClass* getTargetClass() const override;
  void execute() override;

  float value;
  bool bIsRate;
};

// point x, y, tangent x, y. From a peer, a point past the segment bound is malformed.
class MotionAddSegmentRpc : public MotionCall {
  XAF_DECLARE_CLASS(MotionAddSegmentRpc)

 public:
  explicit MotionAddSegmentRpc(XafBase* target = nullptr, Vector3f point = Vector3f(), Vector3f tangent = Vector3f())
      : MotionCall(target), point(point), tangent(tangent) {}
  void serialize(Packet& packet) override;
  const RuntimeClass* getTargetClass() const override;
  bool isWellFormed() const override;
  void execute() override;

  Vector3f point;
  Vector3f tangent;
};

// speed, isRate (bit), target x, y.
class MotionSetTargetRpc : public MotionCall {
  XAF_DECLARE_CLASS(MotionSetTargetRpc)

 public:
  explicit MotionSetTargetRpc(XafBase* target = nullptr, float speed = 0.0f, bool isRate = false,
                              Vector3f point = Vector3f())
      : MotionCall(target), speed(speed), bIsRate(isRate), point(point) {}
  void serialize(Packet& packet) override;
  const RuntimeClass* getTargetClass() const override;
  void execute() override;

  float speed;
  bool bIsRate;
  Vector3f point;
};

// speed, isRate (bit), centre x, y, sweep (raw 32-bit float, low byte first), reverse (bit).
class MotionSetArcRpc : public MotionCall {
  XAF_DECLARE_CLASS(MotionSetArcRpc)

 public:
  explicit MotionSetArcRpc(XafBase* target = nullptr, float speed = 0.0f, bool isRate = false,
                           Vector3f centre = Vector3f(), float sweep = 0.0f, bool reverse = false)
      : MotionCall(target), speed(speed), bIsRate(isRate), centre(centre), sweep(sweep), bReverse(reverse) {}
  void serialize(Packet& packet) override;
  const RuntimeClass* getTargetClass() const override;
  void execute() override;

  float speed;
  bool bIsRate;
  Vector3f centre;
  float sweep;
  bool bReverse;
};

// heading, angularSpeed.
class MotionSetSpinRpc : public MotionCall {
  XAF_DECLARE_CLASS(MotionSetSpinRpc)

 public:
  explicit MotionSetSpinRpc(XafBase* target = nullptr, float heading = 0.0f, float angularSpeed = 0.0f)
      : MotionCall(target), heading(heading), angularSpeed(angularSpeed) {}
  void serialize(Packet& packet) override;
  const RuntimeClass* getTargetClass() const override;
  void execute() override;

  float heading;
  float angularSpeed;
};
