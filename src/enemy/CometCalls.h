#pragma once
// The remote calls of the comet. Each runs its body on the server and on every client; none may be
// sent by a client. Sent from the server's own code, the 16-bit floats are what the sender runs
// with too. The comet's deaths travel through the enemy's call; its own copy is registered for the
// wire and sent by nothing.

#include <cstdint>

#include "enemy/Comet.h"
#include "enemy/EnemyCalls.h"

// The construct of what flies straight from a point: position, speed, angle, scale.
template <std::uint32_t ID, typename T>
using StraightFlightConstructCall =
    EnemyConstructCall<ID, T, wire::Planar, wire::Float16, wire::Float16, wire::Float16>;

using CometConstructRpc = StraightFlightConstructCall<0x1e782ee0, Comet>;
using CometOnDeathRpc = EnemyOnDeathCall<0xcde750be, Comet>;
