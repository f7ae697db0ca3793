#pragma once
// The set-up calls of the motion steps. Each runs its body on the server and on every client; none
// may be sent by a client. Every value but an arc's sweep travels as a 16-bit float, which the
// sender also runs with; z is never sent and is 0 everywhere.

#include "enemy/MotionArc.h"
#include "enemy/MotionBezier.h"
#include "enemy/MotionLine.h"
#include "enemy/MotionProgress.h"
#include "enemy/MotionSpin.h"
#include "net/RemoteCall.h"

// value, isRate.
using MotionSetSpeedRpc = RemoteCall<0xf430e205, ON_SERVER_AND_CLIENTS, MotionProgress, &MotionProgress::local_setSpeed,
                                     wire::Float16, wire::Bool>;
// point, tangent. From a peer, a point past the segment bound is malformed.
using MotionAddSegmentRpc =
    RemoteCall<0xbc4fe3d5, ON_SERVER_AND_CLIENTS, TargetWhere<MotionBezier, &MotionBezier::hasRoomForPoint>,
               &MotionBezier::local_addSegment, wire::Planar, wire::Planar>;
// speed, isRate, target.
using MotionSetTargetRpc = RemoteCall<0xe8c8bc61, ON_SERVER_AND_CLIENTS, MotionLine, &MotionLine::local_setTarget,
                                      wire::Float16, wire::Bool, wire::Planar>;
// speed, isRate, centre, sweep (the one motion value sent whole), reverse.
using MotionSetArcRpc = RemoteCall<0xbd03316d, ON_SERVER_AND_CLIENTS, MotionArc, &MotionArc::local_setArc,
                                   wire::Float16, wire::Bool, wire::Planar, wire::Float32, wire::Bool>;
// heading, angularSpeed.
using MotionSetSpinRpc =
    RemoteCall<0x4b174adc, ON_SERVER_AND_CLIENTS, MotionSpin, &MotionSpin::local_setSpin, wire::Float16, wire::Float16>;
