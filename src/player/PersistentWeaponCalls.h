#pragma once
// The remote calls of the weapons that keep their shots alive: the chain weapons' start and stop of
// held fire, and the laser's, the lightning gun's and the plasma gun's copies of the weapon's fire
// and power-level calls. Every one runs its body on the server and on every client and is never
// sent by a client. The copies keep their places in the class array, which numbers every class on
// the wire; nothing sends them, since the weapon's senders always use the base classes.

#include "player/WeaponCalls.h"
#include "player/WeaponChain.h"

// No arguments: the chain shots become active (the start) or inactive (the stop).
using WeaponChainFireStartRpc =
    RemoteCall<0xbe0d5dd5, ON_SERVER_AND_CLIENTS, WeaponChain, &WeaponChain::local_onFireStart>;
using WeaponChainFireStopRpc =
    RemoteCall<0x9a8ad3cd, ON_SERVER_AND_CLIENTS, WeaponChain, &WeaponChain::local_onFireStop>;
using WeaponLaserFireRpc = WeaponFireCall<0xa46992ca>;
using WeaponLaserSetPowerLevelRpc = WeaponSetPowerLevelCall<0x9e538eb5>;
using WeaponLightningSetPowerLevelRpc = WeaponSetPowerLevelCall<0xa4a7d3c2>;
using WeaponPlasmaSetPowerLevelRpc = WeaponSetPowerLevelCall<0x0932001c>;
