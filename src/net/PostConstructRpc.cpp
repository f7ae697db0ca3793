/*
 * Forwards the call to its target, which must not be null.
 */
#include "net/PostConstructRpc.h"

#include "core/XafBase.h"

XAF_REGISTER_GAME_CLASS(PostConstructRpc, RPC, 0x9a4605a1)

void PostConstructRpc::execute() { target->netPostConstruct(); }
