/*
 * Carries the group calls between a packet and the local_ methods of the group classes. For a
 * received call, serialize fills the fields, isWellFormed judges them together with the target's
 * state, and execute casts the target to its group class and runs the body. The construct calls
 * demand a target that is not yet constructed; the add calls demand a member without a parent that
 * the receiving container agrees to adopt.
 */
#include "enemy/GroupCalls.h"

#include "core/Packet.h"
#include "enemy/Group.h"
#include "enemy/GroupDelay.h"
#include "enemy/GroupFirstN.h"
#include "enemy/GroupRandomMotion.h"

XAF_REGISTER_GAME_CLASS(GroupConstructRpc, RPC, 0x1fb23e33)
XAF_REGISTER_GAME_CLASS(GroupAddMemberRpc, RPC, 0x70f700c7)
XAF_REGISTER_GAME_CLASS(GroupSetInvulnerableRpc, RPC, 0x25b24b6f)
XAF_REGISTER_GAME_CLASS(GroupDelayConstructRpc, RPC, 0xf4410524)
XAF_REGISTER_GAME_CLASS(GroupDelayAddMemberRpc, RPC, 0x58a80307)
XAF_REGISTER_GAME_CLASS(GroupFirstNConstructRpc, RPC, 0x2d5d97ab)
XAF_REGISTER_GAME_CLASS(GroupFirstNAddMemberRpc, RPC, 0xf03ba115)
XAF_REGISTER_GAME_CLASS(GroupRandomMotionConstructRpc, RPC, 0xcfbd7dcc)

namespace {

// A double argument that travels as a 16-bit float: the sender keeps it in single precision.
void doSingleAsFloat16(Packet& packet, double& value) {
  // When writing, the caller's double is narrowed too: 0.1 becomes about 0.1000000015. It is
  // stored before doFloat16 runs, so the sender keeps the single-precision value and only the
  // reader takes what came out of the packet.
  float single = static_cast<float>(value);
  if (packet.isWriting()) value = single;
  packet.doFloat16(single);
  if (!packet.isWriting()) value = single;
}

}  // namespace

const RuntimeClass* GroupCall::getTargetClass() const { return &Group::staticClass(); }

// The cast is unchecked: it relies on target being a Group, the class that getTargetClass names.
Group& GroupCall::group() const { return *static_cast<Group*>(target); }

bool GroupConstructRpc::isWellFormed() const { return GroupCall::isWellFormed() && isUnconstructed(); }

void GroupConstructRpc::execute() { group().local_construct(); }

void GroupAddMemberRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doPointer(member);
}

bool GroupAddMemberRpc::isWellFormed() const {
  // The null test has to precede member->parent. A member that already has a parent is refused, so
  // this call cannot pull an enemy out of another container.
  return GroupCall::isWellFormed() && member && !member->parent && group().mayAdoptFromPeer(member);
}

void GroupAddMemberRpc::execute() { group().local_addMember(member); }

void GroupSetInvulnerableRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doBool(bFlag);
}

// The group's override also calls rpcSetInvulnerable on its members, so the flag reaches further
// than this target.
void GroupSetInvulnerableRpc::execute() { group().setInvulnerable(bFlag); }

const RuntimeClass* GroupDelayConstructRpc::getTargetClass() const { return &GroupDelay::staticClass(); }

void GroupDelayConstructRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  // The reading order must match the writing order: first delay, then the shortest and the longest
  // pause.
  doSingleAsFloat16(packet, firstDelay);
  doSingleAsFloat16(packet, pauseMin);
  doSingleAsFloat16(packet, pauseMax);
}

bool GroupDelayConstructRpc::isWellFormed() const { return GroupCall::isWellFormed() && isUnconstructed(); }

void GroupDelayConstructRpc::execute() {
  // This downcast needs the target to be a GroupDelay, which is why the call names that class
  // rather than Group.
  static_cast<GroupDelay&>(group()).local_construct(firstDelay, pauseMin, pauseMax);
}

void WaitingAddMemberCall::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doPointer(member);
}

bool WaitingAddMemberCall::isWellFormed() const {
  // The early return also guards what follows: the group is used only once the base check has
  // passed, and member->parent is read only for a non-null member.
  if (!GroupCall::isWellFormed() || !member || member->parent) return false;
  // The member will be parked in the waiting holder, not among the active children, so it is the
  // holder that must agree to adopt it. Without a holder the call is refused.
  const XafBase* holder = static_cast<WaitingGroup&>(group()).waiting.get();
  return holder && holder->mayAdoptFromPeer(member);
}

void WaitingAddMemberCall::execute() { static_cast<WaitingGroup&>(group()).local_addWaiting(member); }

const RuntimeClass* GroupDelayAddMemberRpc::getTargetClass() const { return &GroupDelay::staticClass(); }

const RuntimeClass* GroupFirstNConstructRpc::getTargetClass() const { return &GroupFirstN::staticClass(); }

void GroupFirstNConstructRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doInt(n);
}

bool GroupFirstNConstructRpc::isWellFormed() const { return GroupCall::isWellFormed() && isUnconstructed(); }

void GroupFirstNConstructRpc::execute() { static_cast<GroupFirstN&>(group()).local_construct(n); }

const RuntimeClass* GroupFirstNAddMemberRpc::getTargetClass() const { return &GroupFirstN::staticClass(); }

const RuntimeClass* GroupRandomMotionConstructRpc::getTargetClass() const {
  return &GroupRandomMotion::staticClass();
}

void GroupRandomMotionConstructRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  // Six rounded floats and one flag travel, in the same order as the parameters of
  // local_construct; swapping two bounds here would swap them in the rectangle.
  packet.doFloat16Rounded(speed);
  packet.doBool(bIsRate);
  packet.doFloat16Rounded(tangent);
  packet.doFloat16Rounded(left);
  packet.doFloat16Rounded(right);
  packet.doFloat16Rounded(bottom);
  packet.doFloat16Rounded(top);
}

bool GroupRandomMotionConstructRpc::isWellFormed() const { return GroupCall::isWellFormed() && isUnconstructed(); }

void GroupRandomMotionConstructRpc::execute() {
  static_cast<GroupRandomMotion&>(group()).local_construct(speed, bIsRate, tangent, left, right, bottom, top);
}
