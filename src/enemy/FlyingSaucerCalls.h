#pragma once
// The remote calls of the flying saucer. Each runs its body on the server and on every client;
// none may be sent by a client. Its hits, deaths and attacks travel through the enemy's calls; its
// own copies of the death and the attack are registered for the wire and sent by nothing.

#include "enemy/EnemyCalls.h"
#include "enemy/FlyingSaucer.h"

// variant. The program's own call with a bad variant fails its assertion; a peer's variant outside
// 0 to 3, or its second construct, is only dropped.
using FlyingSaucerConstructRpc =
    EnemyConstructCall<0xbd1826b4, FlyingSaucer, wire::IntWhere<FlyingSaucer::isValidVariant>>;
using FlyingSaucerOnDeathRpc = EnemyOnDeathCall<0xd6bf4392, FlyingSaucer>;
using FlyingSaucerAttackRpc = EnemyAttackCall<0x98cd2187, FlyingSaucer>;
