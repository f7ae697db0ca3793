#pragma once
// The remote calls of Weapon, and the shapes of the copies the weapon classes register. Each runs
// its body on the server and on every client; none may be sent by a client.

#include <cstdint>

#include "net/RemoteCall.h"
#include "player/GameControllerInterface.h"
#include "player/PlayerRecord.h"
#include "player/Weapon.h"

// Whether a peer's fire may run: its shots go to the controller's shot layer and reach the
// owner's ship.
inline bool firesForAShip(const Weapon& weapon) {
  auto* player = dynamic_cast<PlayerRecord*>(weapon.owner.get());
  return GameControllerAccess::find() && player && player->ship.get();
}

// position. z never travels: once the call is queued every machine fires at z 0, and the sender
// keeps its own x and y at full precision.
template <std::uint32_t ID>
using WeaponFireCall =
    RemoteCall<ID, ON_SERVER_AND_CLIENTS, TargetWhere<Weapon, &firesForAShip>, &Weapon::local_fire, wire::PlanarKept>;
// level.
template <std::uint32_t ID>
using WeaponSetPowerLevelCall = RemoteCall<ID, ON_SERVER_AND_CLIENTS, Weapon, &Weapon::local_setPowerLevel, wire::Int>;

// owner (from a peer a player record).
using WeaponConstructRpc = RemoteCall<0xe1c7fa72, ON_SERVER_AND_CLIENTS, Weapon, &Weapon::local_construct,
                                      wire::AnyObjectThatIs<PlayerRecord>>;
using WeaponFireRpc = WeaponFireCall<0x93cbbdf3>;
// The default weapon's, the neutron gun's, the gatling's and the fork's copies of the fire call.
// They keep their places in the class array, which numbers every class on the wire; nothing sends
// them.
using WeaponDefaultFireRpc = WeaponFireCall<0xb9dd9858>;
using WeaponNeutronFireRpc = WeaponFireCall<0x996465fe>;
using WeaponGatlingFireRpc = WeaponFireCall<0xd9bd1519>;
using WeaponForkFireRpc = WeaponFireCall<0x80fe2205>;
using WeaponSetPowerLevelRpc = WeaponSetPowerLevelCall<0x680757fe>;
