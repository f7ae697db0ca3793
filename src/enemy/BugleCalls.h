#pragma once
// The remote calls of the bugle. Each runs its body on the server and on every client; none may be
// sent by a client. Its state machine sends its own copy of the enemy's attack; its copies of the
// hit, the death and the object's state change are registered for the wire and sent by nothing.

#include <cstdint>

#include "enemy/Bugle.h"
#include "enemy/EnemyCalls.h"
#include "player/CollisionCircle.h"
#include "player/GameObjectCalls.h"

inline void bugleConstruct(Bugle& bugle, double firstDelay, double interval, std::int32_t side) {
  bugle.local_construct(side, firstDelay, interval);
}

// first delay, beam interval (which the sender also runs with rounded), side. A peer's side other
// than 1 or -1, or its second construct, is malformed.
using BugleConstructRpc =
    RemoteCall<0x88b0d0b7, ON_SERVER_AND_CLIENTS, UnconstructedEnemy<Bugle>, &bugleConstruct,
               wire::Float16OfDoubleRounded, wire::Float16OfDoubleRounded, wire::IntWhere<Bugle::isValidSide>>;
// circle.
using BugleBeamHitRpc =
    RemoteCall<0xf89ce786, ON_SERVER_AND_CLIENTS, Bugle, &Bugle::local_beamHit, wire::ObjectNotNull<CollisionCircle>>;
using BugleAttackRpc = EnemyAttackCall<0xedd7526a, Bugle>;
using BugleOnHitRpc = EnemyOnHitCall<0x6c3e31e1, Bugle>;
using BugleOnDeathRpc = EnemyOnDeathCall<0xcd0f90d5, Bugle>;
using BugleOnStateChangeRpc = GameObjectOnStateChangeCall<0xb4a92ef6, Bugle>;
