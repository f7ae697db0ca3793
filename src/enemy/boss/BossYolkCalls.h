#pragma once
// The remote calls of the yolk boss's two forms and its ray guns. Each runs its body on the server
// and on every client; none may be sent by a client. The boss wave sends the first form's
// construct; everything else is sent inside bodies that run on every machine. The guns' attacks
// travel as their own class; the forms' copies of the enemy's hit and death, and the guns' copy of
// the object's state change, are registered for the wire and sent by nothing.

#include "enemy/EnemyCalls.h"
#include "enemy/boss/BossYolkA.h"
#include "enemy/boss/BossYolkB.h"
#include "enemy/boss/YolkRaygun.h"
#include "player/GameObjectCalls.h"

using BossYolkAConstructRpc = EnemyConstructCall<0x9f75addf, BossYolkA>;
// n: the stage. A peer's stage outside 0 to 4 is malformed: no kamikaze wave is sized from the wire.
using BossYolkASetBossStageRpc = RemoteCall<0x169841f1, ON_SERVER_AND_CLIENTS, BossYolkA,
                                            &BossYolkA::local_setBossStage, wire::IntWhere<BossYolkA::isValidStage>>;
using BossYolkAOnHitRpc = EnemyOnHitCall<0xe6fd6309, BossYolkA>;
using BossYolkAOnDeathRpc = EnemyOnDeathCall<0xef2b03fd, BossYolkA>;

// xMin, xMax.
using YolkRaygunConstructRpc = EnemyConstructCall<0xf2bbac1d, YolkRaygun, wire::Float16, wire::Float16>;
using YolkRaygunAttackRpc = EnemyAttackCall<0x43037790, YolkRaygun>;
using YolkRaygunOnStateChangeRpc = GameObjectOnStateChangeCall<0x95df4d5c, YolkRaygun>;

using BossYolkBConstructRpc = EnemyConstructCall<0x24d26320, BossYolkB>;
using BossYolkBOnHitRpc = EnemyOnHitCall<0x8a44d0ca, BossYolkB>;
using BossYolkBOnDeathRpc = EnemyOnDeathCall<0x63a774fe, BossYolkB>;
