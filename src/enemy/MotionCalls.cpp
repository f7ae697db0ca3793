/*
 * Carries the set-up values of motion steps between machines. For a given call, serialize passes
 * the values through one Packet interface that both writes and reads, getTargetClass names the
 * class of step the call applies to, and execute hands the values to that step's local_ method.
 * The order of the do calls is the wire layout, so sender and receiver must keep the same order.
 */
#include "enemy/MotionCalls.h"

#include <bit>
#include <cstdint>

#include "core/Packet.h"
#include "enemy/MotionArc.h"
#include "enemy/MotionBezier.h"
#include "enemy/MotionLine.h"
#include "enemy/MotionProgress.h"
#include "enemy/MotionSpin.h"

XAF_REGISTER_GAME_CLASS(MotionSetSpeedRpc, RPC, 0xf430e205)
XAF_REGISTER_GAME_CLASS(MotionAddSegmentRpc, RPC, 0xbc4fe3d5)
XAF_REGISTER_GAME_CLASS(MotionSetTargetRpc, RPC, 0xe8c8bc61)
XAF_REGISTER_GAME_CLASS(MotionSetArcRpc, RPC, 0xbd03316d)
XAF_REGISTER_GAME_CLASS(MotionSetSpinRpc, RPC, 0x4b174adc)

namespace {

template <typename T>
T& stepOf(XafBase* target) {
  // The cast is unchecked: T has to be the class that the same call's getTargetClass returns, or
  // the use of the result is undefined.
  return *static_cast<T*>(target);
}

}  // namespace

void MotionSetSpeedRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doFloat16Rounded(value);
  packet.doBool(bIsRate);
}

const RuntimeClass* MotionSetSpeedRpc::getTargetClass() const { return &MotionProgress::staticClass(); }

// This stores the speed and its unit but not the rate. A MotionLine works out its rate only while
// progress is 0, so a call arriving later leaves the running rate as it was.
void MotionSetSpeedRpc::execute() { stepOf<MotionProgress>(target).local_setSpeed(value, bIsRate); }

void MotionAddSegmentRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doPlanarRounded(point);
  packet.doPlanarRounded(tangent);
}

const RuntimeClass* MotionAddSegmentRpc::getTargetClass() const { return &MotionBezier::staticClass(); }

bool MotionAddSegmentRpc::isWellFormed() const {
  // The base check runs first and short-circuits, so hasRoomForPoint is not asked of a target that
  // failed it.
  return MotionCall::isWellFormed() && stepOf<MotionBezier>(target).hasRoomForPoint();
}

void MotionAddSegmentRpc::execute() { stepOf<MotionBezier>(target).local_addSegment(point, tangent); }

void MotionSetTargetRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doFloat16Rounded(speed);
  packet.doBool(bIsRate);
  packet.doPlanarRounded(point);
}

const RuntimeClass* MotionSetTargetRpc::getTargetClass() const { return &MotionLine::staticClass(); }

void MotionSetTargetRpc::execute() { stepOf<MotionLine>(target).local_setTarget(speed, bIsRate, point); }

void MotionSetArcRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doFloat16Rounded(speed);
  packet.doBool(bIsRate);
  packet.doPlanarRounded(centre);
  // The one motion value sent whole: its four bytes as they are, low byte first.
  std::uint32_t bits = std::bit_cast<std::uint32_t>(sweep);
  // Passing the bit pattern as an integer avoids any rounding: a sweep of 1.0 travels as
  // 0x3f800000.
  packet.doUInt32(bits);
  if (!packet.isWriting()) sweep = std::bit_cast<float>(bits);
  packet.doBool(bReverse);
}

const RuntimeClass* MotionSetArcRpc::getTargetClass() const { return &MotionArc::staticClass(); }

void MotionSetArcRpc::execute() { stepOf<MotionArc>(target).local_setArc(speed, bIsRate, centre, sweep, bReverse); }

void MotionSetSpinRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  // The heading is the angle the turn begins from, since MotionSpin's tick adds to it.
  packet.doFloat16Rounded(heading);
  packet.doFloat16Rounded(angularSpeed);
}

const RuntimeClass* MotionSetSpinRpc::getTargetClass() const { return &MotionSpin::staticClass(); }

void MotionSetSpinRpc::execute() { stepOf<MotionSpin>(target).local_setSpin(heading, angularSpeed); }
