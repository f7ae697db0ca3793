#pragma once
// The remote calls of the asteroid. Each runs its body on the server and on every client; none may
// be sent by a client. Sent from the server's own code, the position, the speed and the angle
// travel as 16-bit floats and the sender runs with what the wire carries. The asteroid's deaths
// travel through the enemy's call; its own copy is registered for the wire and sent by nothing.

#include "enemy/Asteroid.h"
#include "enemy/EnemyCalls.h"

// lava, position, speed, angle, size. The program's own call with a bad size ends in "Unknown
// asteroid size."; a peer's is only dropped.
using AsteroidConstructRpc = EnemyConstructCall<0x9af6a423, Asteroid, wire::Int, wire::Planar, wire::Float16,
                                                wire::Float16, wire::IntWhere<Asteroid::isValidSize>>;
using AsteroidOnDeathRpc = EnemyOnDeathCall<0xeeb19941, Asteroid>;
