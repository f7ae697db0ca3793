#pragma once
// The remote calls of the UFO bosses. Each runs its body on the server and on every client; none
// may be sent by a client. The boss wave sends a variant's construct (its body builds the saucer
// and its tentacles; a peer's second one is malformed). The base's construct and its copies of the
// enemy's hit and death, and each variant's copy of the state-change call, are registered for the
// wire and sent by nothing (the enemy's and the game object's calls reach the overrides).

#include "enemy/EnemyCalls.h"
#include "enemy/boss/BossUfo.h"
#include "enemy/boss/BossUfoA.h"
#include "enemy/boss/BossUfoB.h"
#include "enemy/boss/BossUfoC.h"
#include "enemy/boss/BossUfoD.h"
#include "player/GameObjectCalls.h"

using BossUfoConstructRpc = EnemyConstructCall<0x5777d269, BossUfo>;
using BossUfoOnHitRpc = EnemyOnHitCall<0x6532bc93, BossUfo>;
using BossUfoOnDeathRpc = EnemyOnDeathCall<0xea667e07, BossUfo>;
using BossUfoAConstructRpc = EnemyConstructCall<0x88c1a48a, BossUfoA>;
using BossUfoAOnStateChangeRpc = GameObjectOnStateChangeCall<0x35d5b449, BossUfoA>;
using BossUfoBConstructRpc = EnemyConstructCall<0x0e1e59cb, BossUfoB>;
using BossUfoBOnStateChangeRpc = GameObjectOnStateChangeCall<0xd91d220a, BossUfoB>;
using BossUfoCConstructRpc = EnemyConstructCall<0x937b0f0c, BossUfoC>;
using BossUfoCOnStateChangeRpc = GameObjectOnStateChangeCall<0x7c648fcb, BossUfoC>;
using BossUfoDConstructRpc = EnemyConstructCall<0x18d7c44d, BossUfoD>;
using BossUfoDOnStateChangeRpc = GameObjectOnStateChangeCall<0x1fabfd8c, BossUfoD>;
