#pragma once
// The remote calls of a UFO boss's tentacles. Each runs its body on the server and on every
// client; none may be sent by a client. Positions travel as x and y 16-bit floats (z is 0) and the
// sender runs with what the wire carries. The gun classes register copies of the fire call that
// nothing sends.

#include <cstdint>

#include "enemy/EnemyCalls.h"
#include "enemy/boss/TentacleA.h"
#include "enemy/boss/TentacleB.h"
#include "enemy/boss/TentacleC.h"
#include "enemy/boss/TentacleE.h"
#include "enemy/boss/UfoTentacle.h"

// A tentacle class's fire: position, angle.
template <std::uint32_t ID, typename Target>
using UfoTentacleFireCall =
    RemoteCall<ID, ON_SERVER_AND_CLIENTS, Target, &UfoTentacle::local_fire, wire::Planar, wire::Float16>;

// offset, angle, first arm skin.
using UfoTentacleConstructRpc = EnemyConstructCall<0x84ea9662, UfoTentacle, wire::Planar, wire::Float16, wire::Bool>;
// point, speed.
using UfoTentacleAimRpc =
    RemoteCall<0xb6e8a52b, ON_SERVER_AND_CLIENTS, UfoTentacle, &UfoTentacle::local_aim, wire::Planar, wire::Float16>;
using UfoTentacleFireRpc = UfoTentacleFireCall<0xaef123e3, UfoTentacle>;
using TentacleAFireRpc = UfoTentacleFireCall<0x65eeba5a, TentacleA>;
using TentacleBFireRpc = UfoTentacleFireCall<0x6843e2fb, TentacleB>;
using TentacleCFireRpc = UfoTentacleFireCall<0x6a990b9c, TentacleC>;
using TentacleEFireRpc = UfoTentacleFireCall<0x6f435cde, TentacleE>;
