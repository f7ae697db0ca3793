#pragma once
// The remote calls of Navigator and NavigatorStep. Each runs its body on the server and on every
// client; none may be sent by a client. On the wire: the class, the target, then the arguments in
// the order of their constructor.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "net/RPC.h"

class Navigator;
class NavigatorStep;

// A call whose target must be a Navigator.
class NavigatorCall : public RPC {
 public:
  explicit NavigatorCall(XafBase* target) : RPC(true, true, false, target) {}
  const RuntimeClass* getTargetClass() const override;
  Navigator& navigator() const;
};

// No arguments. A peer's second construct of the same Navigator is malformed.
class NavigatorConstructRpc : public NavigatorCall {
  XAF_DECLARE_CLASS(NavigatorConstructRpc)

 public:
  explicit NavigatorConstructRpc(XafBase* target = nullptr) : NavigatorCall(target) {}
  bool isWellFormed() const override;
  void execute() override;
};

// No arguments.
class NavigatorClearRpc : public NavigatorCall {
  XAF_DECLARE_CLASS(NavigatorClearRpc)

 public:
  explicit NavigatorClearRpc(XafBase* target = nullptr) : NavigatorCall(target) {}
  void execute() override;
};

// x, y, angle, weight (16-bit floats); z is not sent, and writing sets it to 0 on the sender too.
class NavigatorSetPlacementRpc : public NavigatorCall {
  XAF_DECLARE_CLASS(NavigatorSetPlacementRpc)

 public:
  explicit NavigatorSetPlacementRpc(XafBase* target = nullptr, Vector3f position = Vector3f(), float angle = 0.0f,
                                    float weight = 0.0f)
      : NavigatorCall(target), position(position), angle(angle), weight(weight) {}
  void serialize(Packet& packet) override;
  void execute() override;

  Vector3f position;
  float angle;
  float weight;
};

// flag (one bit): bLoop, or bRemoveWhenDone.
class NavigatorFlagCall : public NavigatorCall {
 public:
  NavigatorFlagCall(XafBase* target, bool flag) : NavigatorCall(target), bFlag(flag) {}
  void serialize(Packet& packet) override;

  bool bFlag;
};

class NavigatorSetLoopRpc : public NavigatorFlagCall {
  XAF_DECLARE_CLASS(NavigatorSetLoopRpc)

 public:
  explicit NavigatorSetLoopRpc(XafBase* target = nullptr, bool flag = false) : NavigatorFlagCall(target, flag) {}
  void execute() override;
};

class NavigatorSetRemoveWhenDoneRpc : public NavigatorFlagCall {
  XAF_DECLARE_CLASS(NavigatorSetRemoveWhenDoneRpc)

 public:
  explicit NavigatorSetRemoveWhenDoneRpc(XafBase* target = nullptr, bool flag = false)
      : NavigatorFlagCall(target, flag) {}
  void execute() override;
};

// mode (signed varint; a value without a meaning leaves the angle as it is).
class NavigatorSetAngleModeRpc : public NavigatorCall {
  XAF_DECLARE_CLASS(NavigatorSetAngleModeRpc)

 public:
  explicit NavigatorSetAngleModeRpc(XafBase* target = nullptr, std::int32_t mode = 0)
      : NavigatorCall(target), mode(mode) {}
  void serialize(Packet& packet) override;
  void execute() override;

  std::int32_t mode;
};

// progress (16-bit float) of a step.
class StepSetProgressRpc : public RPC {
  XAF_DECLARE_CLASS(StepSetProgressRpc)

 public:
  explicit StepSetProgressRpc(XafBase* target = nullptr, float progress = 0.0f)
      : RPC(true, true, false, target), progress(progress) {}
  void serialize(Packet& packet) override;
  const RuntimeClass* getTargetClass() const override;
  void execute() override;

  float progress;
};
