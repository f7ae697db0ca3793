#pragma once
// The remote calls of Navigator and NavigatorStep. Each runs its body on the server and on every
// client; none may be sent by a client.

#include "enemy/Navigator.h"
#include "enemy/NavigatorStep.h"
#include "net/RemoteCall.h"

// Whether the Navigator's construct body has not run yet.
inline bool isUnconstructedNavigator(const Navigator& navigator) { return !navigator.doneSteps.get(); }

// A peer's second construct of the same Navigator is malformed.
using NavigatorConstructRpc =
    RemoteCall<0x98e01313, ON_SERVER_AND_CLIENTS, TargetWhere<Navigator, &isUnconstructedNavigator>,
               &Navigator::local_construct>;
using NavigatorClearRpc = RemoteCall<0xee385d80, ON_SERVER_AND_CLIENTS, Navigator, &Navigator::local_clear>;
// position, angle, weight.
using NavigatorSetPlacementRpc =
    RemoteCall<0x42073fad, ON_SERVER_AND_CLIENTS, Navigator, &Navigator::local_setPlacementFrom, wire::Planar,
               wire::Float16, wire::Float16>;
using NavigatorSetLoopRpc =
    RemoteCall<0x2c381ff2, ON_SERVER_AND_CLIENTS, Navigator, &Navigator::local_setLoop, wire::Bool>;
// mode (a value without a meaning leaves the angle as it is).
using NavigatorSetAngleModeRpc =
    RemoteCall<0x1ab1d99f, ON_SERVER_AND_CLIENTS, Navigator, &Navigator::local_setAngleMode, wire::Int>;
using NavigatorSetRemoveWhenDoneRpc =
    RemoteCall<0x7d37d53e, ON_SERVER_AND_CLIENTS, Navigator, &Navigator::local_setRemoveWhenDone, wire::Bool>;
// progress of a step.
using StepSetProgressRpc =
    RemoteCall<0x55b571bf, ON_SERVER_AND_CLIENTS, NavigatorStep, &NavigatorStep::local_setProgress, wire::Float16>;
