#pragma once
// The remote call of StarfieldContext.

#include "net/RemoteCall.h"
#include "session/StarfieldContext.h"

// Clients: velocity (x and y; z arrives as 0), bHyperspace.
using StarfieldSetSpeedRpc = RemoteCall<0xb364b2e3, ON_CLIENTS, StarfieldContext, &StarfieldContext::local_setSpeed,
                                        wire::PlanarKept, wire::Bool>;
