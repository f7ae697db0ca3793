#pragma once
// The remote calls of the egg ship. Each runs its body on the server and on every client; none may
// be sent by a client. Its hits, deaths and attacks travel through the enemy's calls; its own
// copies of them are registered for the wire and sent by nothing.

#include "enemy/EggShip.h"
#include "enemy/EnemyCalls.h"

using EggShipConstructRpc = EnemyConstructCall<0x9b40722f, EggShip>;
using EggShipOnHitRpc = EnemyOnHitCall<0x9831cf59, EggShip>;
using EggShipAttackRpc = EnemyAttackCall<0x0ad5a6e2, EggShip>;
using EggShipOnDeathRpc = EnemyOnDeathCall<0x89d8744d, EggShip>;
