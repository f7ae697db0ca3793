/*
 * Runs the scooter's construct body on the call's target, and counts a construct for an already
 * constructed scooter as malformed.
 */
#include "enemy/ScooterCalls.h"

#include "enemy/Scooter.h"

XAF_REGISTER_GAME_CLASS(ScooterConstructRpc, RPC, 0x06f85967)

const RuntimeClass* ScooterConstructRpc::getTargetClass() const { return &Scooter::staticClass(); }

bool ScooterConstructRpc::isWellFormed() const { return EnemyCall::isWellFormed() && isUnconstructed(); }

void ScooterConstructRpc::execute() { static_cast<Scooter*>(target)->local_construct(); }
