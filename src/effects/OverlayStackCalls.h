#pragma once
// The remote call of OverlayStack.

#include "effects/OverlayStack.h"
#include "net/RemoteCall.h"
#include "player/PeerValues.h"

// Server and clients: the stack type.
using OverlayStackSetTypeRpc = RemoteCall<0xe78c9a80, ON_SERVER_AND_CLIENTS, OverlayStack, &OverlayStack::local_setType,
                                          wire::IntWhere<PeerValues::isStackType>>;
