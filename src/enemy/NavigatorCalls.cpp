/*
 * Carries the changes made to a Navigator, and the progress of a step, to the machines that hold
 * them. A call's serialize moves its arguments in a fixed order for both writing and reading, and
 * execute passes them to the matching local_ method of the target. Calls without arguments define
 * no serialize here.
 */
#include "enemy/NavigatorCalls.h"

#include "core/Packet.h"
#include "enemy/Navigator.h"
#include "enemy/NavigatorStep.h"

XAF_REGISTER_GAME_CLASS(NavigatorConstructRpc, RPC, 0x98e01313)
XAF_REGISTER_GAME_CLASS(NavigatorClearRpc, RPC, 0xee385d80)
XAF_REGISTER_GAME_CLASS(NavigatorSetPlacementRpc, RPC, 0x42073fad)
XAF_REGISTER_GAME_CLASS(NavigatorSetLoopRpc, RPC, 0x2c381ff2)
XAF_REGISTER_GAME_CLASS(NavigatorSetAngleModeRpc, RPC, 0x1ab1d99f)
XAF_REGISTER_GAME_CLASS(NavigatorSetRemoveWhenDoneRpc, RPC, 0x7d37d53e)
XAF_REGISTER_GAME_CLASS(StepSetProgressRpc, RPC, 0x55b571bf)

const RuntimeClass* NavigatorCall::getTargetClass() const { return &Navigator::staticClass(); }

// Unchecked cast, relying on the target being of the class getTargetClass names.
Navigator& NavigatorCall::navigator() const { return *static_cast<Navigator*>(target); }

// A second construct would replace the doneSteps pointer and lose track of the steps finished so
// far. The base check comes first because navigator() dereferences the target.
bool NavigatorConstructRpc::isWellFormed() const { return NavigatorCall::isWellFormed() && !navigator().doneSteps.get(); }

void NavigatorConstructRpc::execute() { navigator().local_construct(); }

void NavigatorClearRpc::execute() { navigator().local_clear(); }

void NavigatorSetPlacementRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doPlanarRounded(position);
  packet.doFloat16Rounded(angle);
  packet.doFloat16Rounded(weight);
}

void NavigatorSetPlacementRpc::execute() { navigator().local_setPlacementFrom(position, angle, weight); }

void NavigatorFlagCall::serialize(Packet& packet) {
  RPC::serialize(packet);
  // The one flag serves both the loop and the remove-when-done call; only their execute differs.
  packet.doBool(bFlag);
}

void NavigatorSetLoopRpc::execute() { navigator().local_setLoop(bFlag); }

void NavigatorSetRemoveWhenDoneRpc::execute() { navigator().local_setRemoveWhenDone(bFlag); }

void NavigatorSetAngleModeRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  // The mode is not range-checked here; Navigator::takeHeading leaves the angle alone for a value
  // it does not know.
  packet.doInt(mode);
}

void NavigatorSetAngleModeRpc::execute() { navigator().local_setAngleMode(mode); }

void StepSetProgressRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doFloat16Rounded(progress);
}

// The target is a step, not a Navigator, so this call names its own class and does its own cast
// below.
const RuntimeClass* StepSetProgressRpc::getTargetClass() const { return &NavigatorStep::staticClass(); }

void StepSetProgressRpc::execute() { static_cast<NavigatorStep*>(target)->local_setProgress(progress); }
