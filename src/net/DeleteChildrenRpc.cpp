#include "net/DeleteChildrenRpc.h"

#include "core/XafBase.h"

XAF_REGISTER_GAME_CLASS(DeleteChildrenRpc, RPC, 0xae3f6255)

void DeleteChildrenRpc::execute() { target->deleteChildren(); }
