#pragma once
// The remote calls of the formation groups. Each runs its body on the server and on every client;
// none may be sent by a client. On the wire: the class, the target group, then the arguments in the
// order of their constructor. A peer's second construct of a group is malformed, and a member it
// adds must be an enemy that the group (or its waiting holder) may take.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "enemy/EnemyCalls.h"

class Enemy;
class Group;

// A call whose target must be a Group.
class GroupCall : public EnemyCall {
 public:
  explicit GroupCall(XafBase* target) : EnemyCall(target) {}
  const RuntimeClass* getTargetClass() const override;
  Group& group() const;
};

// No arguments.
class GroupConstructRpc : public GroupCall {
  XAF_DECLARE_CLASS(GroupConstructRpc)

 public:
  explicit GroupConstructRpc(XafBase* target = nullptr) : GroupCall(target) {}
  bool isWellFormed() const override;
  void execute() override;
};

// member (an enemy). Adds it to the formation, active at once.
class GroupAddMemberRpc : public GroupCall {
  XAF_DECLARE_CLASS(GroupAddMemberRpc)

 public:
  explicit GroupAddMemberRpc(XafBase* target = nullptr, Enemy* member = nullptr) : GroupCall(target), member(member) {}
  void serialize(Packet& packet) override;
  bool isWellFormed() const override;
  void execute() override;

  Enemy* member;
};

// flag (one bit). Registered for the wire; nothing sends it.
class GroupSetInvulnerableRpc : public GroupCall {
  XAF_DECLARE_CLASS(GroupSetInvulnerableRpc)

 public:
  explicit GroupSetInvulnerableRpc(XafBase* target = nullptr, bool flag = false) : GroupCall(target), bFlag(flag) {}
  void serialize(Packet& packet) override;
  void execute() override;

  bool bFlag;
};

// first delay, min, max (16-bit floats). The sender keeps each in single precision; only the
// server uses them.
class GroupDelayConstructRpc : public GroupCall {
  XAF_DECLARE_CLASS(GroupDelayConstructRpc)

 public:
  explicit GroupDelayConstructRpc(XafBase* target = nullptr, double firstDelay = 0.0, double pauseMin = 0.0,
                                  double pauseMax = 0.0)
      : GroupCall(target), firstDelay(firstDelay), pauseMin(pauseMin), pauseMax(pauseMax) {}
  const RuntimeClass* getTargetClass() const override;
  void serialize(Packet& packet) override;
  bool isWellFormed() const override;
  void execute() override;

  double firstDelay;
  double pauseMin;
  double pauseMax;
};

// member (an enemy). Parks it in the waiting holder, invulnerable.
class WaitingAddMemberCall : public GroupCall {
 public:
  WaitingAddMemberCall(XafBase* target, Enemy* member) : GroupCall(target), member(member) {}
  void serialize(Packet& packet) override;
  bool isWellFormed() const override;
  void execute() override;

  Enemy* member;
};

class GroupDelayAddMemberRpc : public WaitingAddMemberCall {
  XAF_DECLARE_CLASS(GroupDelayAddMemberRpc)

 public:
  explicit GroupDelayAddMemberRpc(XafBase* target = nullptr, Enemy* member = nullptr)
      : WaitingAddMemberCall(target, member) {}
  const RuntimeClass* getTargetClass() const override;
};

// N (signed varint).
class GroupFirstNConstructRpc : public GroupCall {
  XAF_DECLARE_CLASS(GroupFirstNConstructRpc)

 public:
  explicit GroupFirstNConstructRpc(XafBase* target = nullptr, std::int32_t n = 0) : GroupCall(target), n(n) {}
  const RuntimeClass* getTargetClass() const override;
  void serialize(Packet& packet) override;
  bool isWellFormed() const override;
  void execute() override;

  std::int32_t n;
};

class GroupFirstNAddMemberRpc : public WaitingAddMemberCall {
  XAF_DECLARE_CLASS(GroupFirstNAddMemberRpc)

 public:
  explicit GroupFirstNAddMemberRpc(XafBase* target = nullptr, Enemy* member = nullptr)
      : WaitingAddMemberCall(target, member) {}
  const RuntimeClass* getTargetClass() const override;
};

// speed (16-bit float), isRate (bit), tangent length, xMin, xMax, yMin, yMax (16-bit floats).
class GroupRandomMotionConstructRpc : public GroupCall {
  XAF_DECLARE_CLASS(GroupRandomMotionConstructRpc)

 public:
  explicit GroupRandomMotionConstructRpc(XafBase* target = nullptr, float speed = 0.0f, bool isRate = false,
                                         float tangent = 0.0f, float left = 0.0f, float right = 0.0f,
                                         float bottom = 0.0f, float top = 0.0f)
      : GroupCall(target),
        speed(speed),
        bIsRate(isRate),
        tangent(tangent),
        left(left),
        right(right),
        bottom(bottom),
        top(top) {}
  const RuntimeClass* getTargetClass() const override;
  void serialize(Packet& packet) override;
  bool isWellFormed() const override;
  void execute() override;

  float speed;
  bool bIsRate;
  float tangent;
  float left;
  float right;
  float bottom;
  float top;
};
