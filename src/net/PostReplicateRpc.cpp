/*
 * Passes the call on to its target, which must be set.
 */
#include "net/PostReplicateRpc.h"

#include "core/XafBase.h"

XAF_REGISTER_GAME_CLASS(PostReplicateRpc, RPC, 0x67719ab0)

void PostReplicateRpc::execute() { target->netPostReplicate(); }
