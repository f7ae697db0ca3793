#pragma once
// The remote calls of the chicken bosses. Each runs its body on the server and on every client;
// none may be sent by a client. The bosses' hits, deaths and attacks travel through the enemy's
// calls; their own copies of them are registered for the wire and sent by nothing.

#include "enemy/EnemyCalls.h"
#include "enemy/boss/BossChicken.h"
#include "enemy/boss/BossChickenA.h"

// x (which the sender also runs with rounded).
using BossChickenConstructRpc = EnemyConstructCall<0xc33f4d74, BossChicken, wire::Float16>;
// The same for BossChickenA, whose body adds its cry and a shake.
using BossChickenAConstructRpc = EnemyConstructCall<0x6d7880f5, BossChickenA, wire::Float16>;
using BossChickenOnHitRpc = EnemyOnHitCall<0x0f06c51e, BossChicken>;
using BossChickenOnDeathRpc = EnemyOnDeathCall<0xf76dba52, BossChicken>;
using BossChickenAttackRpc = EnemyAttackCall<0x0e27c047, BossChicken>;
