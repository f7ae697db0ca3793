#pragma once
// The remote calls of the egg: its construct, on the server and every client, and its break, on
// the clients only. Neither may be sent by a client. Sent from the server's own code, the position,
// the angle and the speed travel as 16-bit floats and the sender runs with what the wire carries,
// so every machine flies the same egg.

#include "enemy/Egg.h"
#include "net/RemoteCall.h"

// position, angle, speed, first, second.
using EggConstructRpc = RemoteCall<0x769439db, ON_SERVER_AND_CLIENTS, Egg, &Egg::local_construct, wire::Planar,
                                   wire::Float16, wire::Float16, wire::Bool, wire::Bool>;
using EggBreakRpc = RemoteCall<0x45140517, ON_CLIENTS, Egg, &Egg::local_break>;
