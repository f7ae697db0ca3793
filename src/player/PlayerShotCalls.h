#pragma once
// The remote calls that build the player's shots and the rays: the construct calls of the default,
// fork and neutron shots and of the ray base, and the ray's stop length. Each runs its body on the
// server and on every client and is never sent by a client.
//
// A shot is built inside a body that runs on every machine, where these calls run locally only.
// Sent from the server's own code, the position, the angle and the speed travel as 16-bit floats,
// and the sender runs with the values the wire carries, so that every machine flies the same shot.

#include <cstdint>

#include "net/RemoteCall.h"
#include "player/Bullet.h"
#include "player/BulletDefault.h"
#include "player/BulletFork.h"
#include "player/BulletNeutron.h"
#include "player/BulletRay.h"

// owner (any object, or null), position, angle. The body is the shot base's construct body.
template <std::uint32_t ID, typename Target>
using PointShotConstructCall = RemoteCall<ID, ON_SERVER_AND_CLIENTS, Target, &Bullet::local_construct,
                                          wire::Object<XafBase>, wire::Planar, wire::Float16>;

// For BulletDefault and BulletDefaultB.
using BulletDefaultConstructRpc = PointShotConstructCall<0x9ff89875, BulletDefault>;
// For BulletFork and BulletForkB.
using BulletForkConstructRpc = PointShotConstructCall<0xe3aa5702, BulletFork>;
// For the neutron shot and its variants.
using BulletNeutronConstructRpc = PointShotConstructCall<0xd7ffdddb, BulletNeutron>;
// owner (any object, or null), position, angle, speed.
using BulletRayConstructRpc = RemoteCall<0x6dad8e9e, ON_SERVER_AND_CLIENTS, BulletRay, &BulletRay::local_construct,
                                         wire::Object<XafBase>, wire::Planar, wire::Float16, wire::Float16>;
// stop length. The server keeps the length it measured; the clients cut the drawn ray at the length
// the wire carries.
using BulletRaySetStopLengthRpc =
    RemoteCall<0xf4e3cd2e, ON_SERVER_AND_CLIENTS, BulletRay, &BulletRay::stopLength, wire::Float16Kept>;
