#include "session/GameControllerCalls.h"

#include "session/GameController.h"

XAF_REGISTER_GAME_CLASS(GameControllerConstructRpc, RPC, 0xaf993106)

const RuntimeClass* GameControllerConstructRpc::getTargetClass() const { return &GameController::staticClass(); }

void GameControllerConstructRpc::execute() { static_cast<GameController*>(target)->local_construct(); }
