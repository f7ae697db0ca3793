#pragma once
// The remote calls of the chicken. Each runs its body on the server and on every client; none may
// be sent by a client. The chicken's hits, deaths and attacks travel through the enemy's calls;
// its own copies of them are registered for the wire and sent by nothing.

#include "enemy/Chicken.h"
#include "enemy/EnemyCalls.h"

using ChickenConstructRpc = EnemyConstructCall<0x9bea861d, Chicken>;
// skin. The program's own call with a bad skin ends in "Unknown skin."; a peer's is only dropped.
using ChickenSetSkinRpc = RemoteCall<0xd65c7aae, ON_SERVER_AND_CLIENTS, Chicken, &Chicken::local_setSkin,
                                     wire::IntWhere<Chicken::isValidSkin>>;
using ChickenSetBankingRpc =
    RemoteCall<0xe5aca040, ON_SERVER_AND_CLIENTS, Chicken, &Chicken::local_setBanking, wire::Bool>;
using ChickenOnHitRpc = EnemyOnHitCall<0x46802a47, Chicken>;
using ChickenOnDeathRpc = EnemyOnDeathCall<0xc370b4bb, Chicken>;
using ChickenAttackRpc = EnemyAttackCall<0xfd109190, Chicken>;
