#pragma once
// The remote calls of the shot base: the hit with a position and the hit in place. Both run their
// bodies on the server and on every client and are never sent by a client.

#include <cstdint>

#include "net/RemoteCall.h"
#include "player/Bullet.h"
#include "player/CollisionCircle.h"

// circle, position. The position travels without z: every machine's onHit gets z 0, and the
// sender's own x and y stay as they were, unrounded.
template <std::uint32_t ID>
using BulletHitCall = RemoteCall<ID, ON_SERVER_AND_CLIENTS, Bullet, &Bullet::onHit,
                                 wire::ObjectNotNull<CollisionCircle>, wire::PlanarKept>;

// Runs with both side flags set, so the nested hit runs here only and is not sent again.
inline void hitInPlace(Bullet& shot, CollisionCircle* circle) { shot.hit(circle, shot.position); }

using BulletHitRpc = BulletHitCall<0x22168979>;
// The copies of the hit that five shot classes register. They keep their places in the class
// array, which numbers every class on the wire; only the chain shot sends its own.
using BulletDefaultHitRpc = BulletHitCall<0x04367e7e>;
using BulletChainHitRpc = BulletHitCall<0x8c0d17b0>;
using BulletGatlingHitRpc = BulletHitCall<0xb3f3f81f>;
using BulletNeutronHitRpc = BulletHitCall<0x5b24b564>;
using BulletThickLaserHitRpc = BulletHitCall<0x27aedea3>;
// circle. Each machine hits at its own copy of the shot's position.
using BulletHitInPlaceRpc =
    RemoteCall<0x2c7607a4, ON_SERVER_AND_CLIENTS, Bullet, &hitInPlace, wire::ObjectNotNull<CollisionCircle>>;
