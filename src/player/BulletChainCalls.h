#pragma once
// The remote calls of the chain shots: construct, setActive and setTarget. Each runs its body on the
// server and on every client and is never sent by a client. The chain shot has no registered class
// of its own, so each call names its target as a persistent shot, which must be a chain shot.

#include "net/RemoteCall.h"
#include "player/BulletChain.h"
#include "player/CollisionCircle.h"

// owner (any object, or null), muzzle, aimAngle, coneAngle, damage, widthFactor.
using BulletChainConstructRpc =
    RemoteCall<0x16933d27, ON_SERVER_AND_CLIENTS, BulletChain, &BulletChain::local_construct, wire::Object<XafBase>,
               wire::Planar, wire::Float16, wire::Float16, wire::Int, wire::Float16>;
using BulletChainSetActiveRpc =
    RemoteCall<0x87e6056d, ON_SERVER_AND_CLIENTS, BulletChain, &BulletChain::local_setActive, wire::Bool>;
// circle (null for none).
using BulletChainSetTargetRpc = RemoteCall<0x8e2a2667, ON_SERVER_AND_CLIENTS, BulletChain,
                                           &BulletChain::local_setTarget, wire::Object<CollisionCircle>>;
