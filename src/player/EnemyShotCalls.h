#pragma once
// The remote calls that build the enemies' shots: the purple bolt's, the zigzag shot's and the
// tapered beams' construct calls. Each runs its body on the server and on every client and is never
// sent by a client. As with the players' shots, the sender runs with the values the wire carries,
// so that every machine flies the same shot.

#include <cstdint>

#include "net/RemoteCall.h"
#include "player/BulletBeam.h"
#include "player/BulletPurpleBolt.h"
#include "player/BulletZigZag.h"

// position, angle, speed.
template <std::uint32_t ID, typename Target>
using EnemyPointShotConstructCall = RemoteCall<ID, ON_SERVER_AND_CLIENTS, Target, &BulletPurpleBolt::local_construct,
                                               wire::Planar, wire::Float16, wire::Float16>;

using BulletPurpleBoltConstructRpc = EnemyPointShotConstructCall<0x6cbf85b9, BulletPurpleBolt>;
using BulletZigZagConstructRpc = EnemyPointShotConstructCall<0x7fc2a4fc, BulletZigZag>;
// source (an object pointer), position, angle, maxConeAngle, rate (the beam keeps the rate as a
// double).
using BulletBeamConstructRpc =
    RemoteCall<0x0df6042c, ON_SERVER_AND_CLIENTS, BulletBeam, &BulletBeam::local_construct, wire::Object<XafBase>,
               wire::Planar, wire::Float16, wire::Float16, wire::Float16>;
