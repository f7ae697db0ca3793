#pragma once
// The remote call of the scooter: its construct, on the server and every client, which no code of
// the game sends (no wave makes scooters); a client may not send it. Its hits and deaths travel
// through the enemy's calls.

#include "enemy/EnemyCalls.h"
#include "enemy/Scooter.h"

using ScooterConstructRpc = EnemyConstructCall<0x06f85967, Scooter>;
