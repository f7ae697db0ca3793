#pragma once
// The remote calls of the balloon chicken. Each runs its body on the server and on every client;
// none may be sent by a client. Its hits, deaths and attacks travel through the enemy's calls; its
// own copies of them are registered for the wire and sent by nothing.

#include "enemy/ChickenBalloon.h"
#include "enemy/EnemyCalls.h"

// starting stage. The program's own call with a bad stage fails its assertion; a peer's stage
// outside 0 to MAXSTAGE - 1, negative ones too, or its second construct, is only dropped.
using ChickenBalloonConstructRpc =
    EnemyConstructCall<0xd876c9c4, ChickenBalloon, wire::IntWhere<ChickenBalloon::isValidStartingStage>>;
// stage. A peer's stage outside 0 to MAXSTAGE is malformed.
using ChickenBalloonSetStageRpc =
    RemoteCall<0xe86c699d, ON_SERVER_AND_CLIENTS, ChickenBalloon, &ChickenBalloon::local_setEnemyStage,
               wire::IntWhere<ChickenBalloon::isValidStage>>;
using ChickenBalloonAttackRpc = EnemyAttackCall<0x5fa81e97, ChickenBalloon>;
using ChickenBalloonOnHitRpc = EnemyOnHitCall<0xb143e96e, ChickenBalloon>;
using ChickenBalloonOnDeathRpc = EnemyOnDeathCall<0x78f9e2a2, ChickenBalloon>;
