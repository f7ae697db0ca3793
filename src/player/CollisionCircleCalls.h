#pragma once
// The remote calls of CollisionCircle. Each runs its body on the server and on every client; none
// may be sent by a client.

#include "net/RemoteCall.h"
#include "player/CollisionCircle.h"
#include "player/GameObject.h"

// owner (a game object or null), offset, radius.
using CircleConstructRpc =
    RemoteCall<0x37802968, ON_SERVER_AND_CLIENTS, CollisionCircle, &CollisionCircle::local_construct,
               wire::Object<GameObject>, wire::Planar, wire::Float16>;
using CircleSetEnabledRpc =
    RemoteCall<0x9cbdad4b, ON_SERVER_AND_CLIENTS, CollisionCircle, &CollisionCircle::bEnabled, wire::Bool>;
using CircleSetPrimaryRpc =
    RemoteCall<0xd9551433, ON_SERVER_AND_CLIENTS, CollisionCircle, &CollisionCircle::bPrimary, wire::Bool>;
using CircleSetMultiplierRpc =
    RemoteCall<0xd03c4a96, ON_SERVER_AND_CLIENTS, CollisionCircle, &CollisionCircle::multiplier, wire::Float16>;
