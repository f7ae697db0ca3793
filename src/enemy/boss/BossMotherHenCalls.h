#pragma once
// The remote calls of the mother hen. Each runs its body on the server and on every client; none
// may be sent by a client. Her hits, deaths and attacks travel through the enemy's calls; her own
// copies of them are registered for the wire and sent by nothing.

#include "enemy/EnemyCalls.h"
#include "enemy/boss/BossMotherHen.h"

using BossMotherHenConstructRpc = EnemyConstructCall<0x10617509, BossMotherHen>;
// n: the shell stage. A peer's stage outside 0 to 8 is malformed.
using BossMotherHenSetShellStageRpc =
    RemoteCall<0xd0d9b0db, ON_SERVER_AND_CLIENTS, BossMotherHen, &BossMotherHen::local_setShellStage,
               wire::IntWhere<BossMotherHen::isValidStage>>;
using BossMotherHenOnHitRpc = EnemyOnHitCall<0xe96caf33, BossMotherHen>;
using BossMotherHenAttackRpc = EnemyAttackCall<0x85f807fc, BossMotherHen>;
using BossMotherHenOnDeathRpc = EnemyOnDeathCall<0x6946f8a7, BossMotherHen>;
