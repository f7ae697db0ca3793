/*
 * Connects the present's calls to Present: each names it as the target's class, and the construct
 * call's execute hands its arguments to local_construct.
 */
#include "enemy/PresentCalls.h"

#include "enemy/Present.h"

XAF_REGISTER_GAME_CLASS(PresentConstructRpc, RPC, 0xae74ace9)
XAF_REGISTER_GAME_CLASS(PresentOnDeathRpc, RPC, 0xef6ab887)

const RuntimeClass* PresentConstructRpc::getTargetClass() const { return &Present::staticClass(); }

void PresentConstructRpc::execute() {
  static_cast<Present*>(target)->local_construct(position, speed, angle, scale);
}

const RuntimeClass* PresentOnDeathRpc::getTargetClass() const { return &Present::staticClass(); }
