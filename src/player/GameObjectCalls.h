#pragma once
// The remote calls of GameObject, and the shapes of the copies its subclasses register. Each runs
// its body on the server and on every client; none may be sent by a client.

#include <cstdint>

#include "net/RemoteCall.h"
#include "player/CollisionCircle.h"
#include "player/GameObject.h"

// owner (any object, or null).
template <std::uint32_t ID>
using GameObjectSetOwnerCall =
    RemoteCall<ID, ON_SERVER_AND_CLIENTS, GameObject, &GameObject::local_setOwner, wire::Object<XafBase>>;
template <std::uint32_t ID, typename Target = GameObject>
using GameObjectOnStateChangeCall = RemoteCall<ID, ON_SERVER_AND_CLIENTS, Target, &GameObject::local_onStateChange>;
// own circle, other circle.
template <std::uint32_t ID>
using GameObjectOnCollideCall = RemoteCall<ID, ON_SERVER_AND_CLIENTS, GameObject, &GameObject::onCollide,
                                           wire::ObjectNotNull<CollisionCircle>, wire::ObjectNotNull<CollisionCircle>>;

using GameObjectSetOwnerRpc = GameObjectSetOwnerCall<0x00329c6b>;
using GameObjectSetInvulnerableRpc =
    RemoteCall<0x762e0d35, ON_SERVER_AND_CLIENTS, GameObject, &GameObject::setInvulnerable, wire::Bool>;
// x, y.
using GameObjectSetPositionRpc = RemoteCall<0x511ccab5, ON_SERVER_AND_CLIENTS, GameObject,
                                            &GameObject::local_setPosition, wire::Float16, wire::Float16>;
using GameObjectOnStateChangeRpc = GameObjectOnStateChangeCall<0xce39ae78>;
using GameObjectOnCollideRpc = GameObjectOnCollideCall<0x3f1ccb1c>;
