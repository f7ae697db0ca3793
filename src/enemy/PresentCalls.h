#pragma once
// The remote calls of the present. Each runs its body on the server and on every client; none may
// be sent by a client. The present's deaths travel through the enemy's call; its own copy is
// registered for the wire and sent by nothing.

#include "enemy/CometCalls.h"
#include "enemy/EnemyCalls.h"
#include "enemy/Present.h"

// As the comet's: position, speed, angle, scale.
using PresentConstructRpc = StraightFlightConstructCall<0xae74ace9, Present>;
using PresentOnDeathRpc = EnemyOnDeathCall<0xef6ab887, Present>;
