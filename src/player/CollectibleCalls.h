#pragma once
// The remote calls of the pickups. Each runs its body on the server and on every client; none may
// be sent by a client. Positions and velocities travel as x and y 16-bit floats (z is 0), and the
// sender runs with the values the wire carries.
//
// A type outside its class's table arriving from a peer is a malformed call; the same type from
// this program's own code ends it with "Unknown type." when the pickup is replicated.

#include <cstdint>

#include "net/RemoteCall.h"
#include "player/Collectible.h"
#include "player/CollectibleAtom.h"
#include "player/CollectibleCoin.h"
#include "player/CollectibleFood.h"
#include "player/CollectibleGift.h"
#include "player/CollisionCircle.h"
#include "player/GameObject.h"
#include "player/PlayerRecord.h"

// A ship's collision circle: from a peer, a circle whose ship has a player, whom the pickup
// credits (the program's own ships always have one).
struct PlayerShipCircle : wire::ObjectNotNull<CollisionCircle> {
  static bool accepts(const CollisionCircle* circle) {
    const GameObject* ship = circle ? circle->owner.get() : nullptr;
    return ship && dynamic_cast<PlayerRecord*>(ship->owner.get());
  }
};

// circle. The body is the target's onCollected.
template <std::uint32_t ID, typename Target>
using CollectCall = RemoteCall<ID, ON_SERVER_AND_CLIENTS, Target, &Collectible::onCollected, PlayerShipCircle>;

using CollectibleCollectRpc = CollectCall<0xd4e20bc8, Collectible>;
// player (a player record, or null).
using CollectibleSetReservedForRpc = RemoteCall<0x3de645cd, ON_SERVER_AND_CLIENTS, Collectible,
                                                &Collectible::local_setReservedFor, wire::Object<PlayerRecord>>;
// The collect calls each pickup class registers in its place in the class registry. None is sent.
using CollectibleCoinCollectRpc = CollectCall<0x199bf191, CollectibleCoin>;
using CollectibleFoodCollectRpc = CollectCall<0xbb71ba30, CollectibleFood>;
using CollectibleGiftCollectRpc = CollectCall<0xb7b4c672, CollectibleGift>;
using CollectibleAtomCollectRpc = CollectCall<0x6bef305a, CollectibleAtom>;
// type, position.
using CollectibleCoinConstructRpc =
    RemoteCall<0x87f9a3b3, ON_SERVER_AND_CLIENTS, CollectibleCoin, &CollectibleCoin::local_construct,
               wire::IntWhere<CollectibleCoin::isCoinType>, wire::Planar>;
using CollectibleFoodConstructRpc =
    RemoteCall<0x29cf6c52, ON_SERVER_AND_CLIENTS, CollectibleFood, &CollectibleFood::local_construct,
               wire::IntWhere<CollectibleFood::isFoodType>, wire::Planar>;
using CollectibleGiftConstructRpc =
    RemoteCall<0x26127894, ON_SERVER_AND_CLIENTS, CollectibleGift, &CollectibleGift::local_construct,
               wire::IntWhere<CollectibleGift::isGiftType>, wire::Planar>;
// position.
using CollectibleAtomConstructRpc =
    RemoteCall<0xda4ce27c, ON_SERVER_AND_CLIENTS, CollectibleAtom, &CollectibleAtom::local_construct, wire::Planar>;
// position, velocity: where a falling coin or food item continues from after a bounce.
using CollectibleCoinSetMotionRpc = RemoteCall<0x5ce818aa, ON_SERVER_AND_CLIENTS, CollectibleCoin,
                                               &CollectibleCoin::local_setMotion, wire::Planar, wire::Planar>;
using CollectibleFoodSetMotionRpc = RemoteCall<0x6d568da9, ON_SERVER_AND_CLIENTS, CollectibleFood,
                                               &CollectibleFood::local_setMotion, wire::Planar, wire::Planar>;
