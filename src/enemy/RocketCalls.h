#pragma once
// The remote calls of the rockets. Each runs its body on the server and on every client; none may
// be sent by a client. The plain rocket's construct has no sender (the waves make guided rockets)
// and its copy of the enemy's death is sent by nothing: deaths travel through the enemy's call.

#include "enemy/EnemyCalls.h"
#include "enemy/Rocket.h"
#include "enemy/RocketGuided.h"

using RocketConstructRpc = EnemyConstructCall<0x25d86410, Rocket>;
// The smoke, the bang and the shake, once per rocket.
using RocketExplodeRpc = RemoteCall<0x947ad47f, ON_SERVER_AND_CLIENTS, Rocket, &Rocket::local_explode>;
using RocketOnDeathRpc = EnemyOnDeathCall<0x745879ee, Rocket>;
// homing speed.
using RocketGuidedConstructRpc = EnemyConstructCall<0x6953e5c2, RocketGuided, wire::Float16>;
