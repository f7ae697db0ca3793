#pragma once
// The remote calls of the super weapon and its charges. Each runs its body on the server and on
// every client and is never sent by a client. Positions travel as x and y in 16-bit floats
// without z: every machine's body gets z 0, and the sender keeps its own x and y.

#include <cstdint>

#include "net/RemoteCall.h"
#include "player/GameControllerInterface.h"
#include "player/PlayerRecord.h"
#include "player/SuperMine.h"
#include "player/SuperMissile.h"
#include "player/SuperWeapon.h"

// Whether a peer's fire may run: the charge goes to the controller's shot layer and belongs to a
// player.
inline bool firesForAPlayer(const SuperWeapon& weapon) {
  return GameControllerAccess::find() && weapon.findPlayer() != nullptr;
}

// position.
template <std::uint32_t ID>
using SuperWeaponFireCall = RemoteCall<ID, ON_SERVER_AND_CLIENTS, TargetWhere<SuperWeapon, &firesForAPlayer>,
                                       &SuperWeapon::local_fire, wire::PlanarKept>;

// owner (from a peer a player record).
using SuperWeaponConstructRpc = RemoteCall<0x6f799b01, ON_SERVER_AND_CLIENTS, SuperWeapon,
                                           &SuperWeapon::local_construct, wire::AnyObjectThatIs<PlayerRecord>>;
using SuperWeaponFireRpc = SuperWeaponFireCall<0xe7f40922>;
// The default super weapon's copy of the fire call. It keeps its place in the class array, which
// numbers every class on the wire; nothing sends it.
using SuperWeaponDefaultFireRpc = SuperWeaponFireCall<0x7a7998a7>;
// owner, position.
using SuperMissileConstructRpc = RemoteCall<0xc4fd316d, ON_SERVER_AND_CLIENTS, SuperMissile,
                                            &SuperMissile::local_construct, wire::Object<XafBase>, wire::PlanarKept>;
// No arguments: each machine explodes its own copy where it is.
using SuperMissileExplodeRpc =
    RemoteCall<0x12edc919, ON_SERVER_AND_CLIENTS, SuperMissile, &SuperMissile::local_explode>;
// owner, position.
using SuperMineConstructRpc = RemoteCall<0x083e15e0, ON_SERVER_AND_CLIENTS, SuperMine, &SuperMine::local_construct,
                                         wire::Object<XafBase>, wire::PlanarKept>;
using SuperMineExplodeRpc = RemoteCall<0x07b4f4cc, ON_SERVER_AND_CLIENTS, SuperMine, &SuperMine::local_explode>;
