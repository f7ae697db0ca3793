#pragma once
// The remote calls of the sphere ship. Each runs its body on the server and on every client; none
// may be sent by a client. The boss wave sends the construct and the sphere's tick its volley (as
// the enemy's attack: position, kind); its copies of the enemy's hit and death are registered for
// the wire and sent by nothing.

#include "enemy/EnemyCalls.h"
#include "enemy/boss/BossSphereship.h"

using BossSphereshipConstructRpc = EnemyConstructCall<0xb44b705a, BossSphereship>;
using BossSphereshipAttackRpc = EnemyAttackCall<0x0b0e5ced, BossSphereship>;
using BossSphereshipOnHitRpc = EnemyOnHitCall<0x1d95eb04, BossSphereship>;
using BossSphereshipOnDeathRpc = EnemyOnDeathCall<0x9127ebb8, BossSphereship>;
