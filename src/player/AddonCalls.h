#pragma once
// The remote calls of the add-ons. None may be sent by a client. The constructs run on the server
// and on every client, the angle syncs on the clients only. 16-bit floats are rounded on the sender
// too, so it runs with the numbers the receivers read.

#include <cstdint>

#include "player/AddonPanShield.h"
#include "player/GameObjectCalls.h"
#include "player/PlayerRecord.h"
#include "player/PlayerRing.h"
#include "player/SpinShield.h"

// Whether the shield has no circle yet: a second construct from a peer would register another
// circle and shift every later UID.
inline bool hasNoCircle(GameObject& shield) { return shield.getCircle(0) == nullptr; }

// A shield's construct: owner (a player record), radius, angular speed, angle offset.
template <std::uint32_t ID, typename Shield>
using ShieldConstructCall =
    RemoteCall<ID, ON_SERVER_AND_CLIENTS, TargetWhere<Shield, &hasNoCircle>, &Shield::local_construct,
               wire::AnyObjectThatIs<PlayerRecord>, wire::Float16, wire::Float16, wire::Float16>;

template <typename Shield>
void setOrbitAngle(Shield& shield, float angle) {
  shield.orbit.orbitAngle = angle;
}

// Clients: a shield's orbit angle.
template <std::uint32_t ID, typename Shield>
using ShieldAngleCall = RemoteCall<ID, ON_CLIENTS, Shield, &setOrbitAngle<Shield>, wire::Float16>;

// The add-on's copy of the game object's owner call: registered, never sent.
using AddonSetOwnerRpc = GameObjectSetOwnerCall<0x28128eae>;
// owner (a player record: the ring follows its ship), duration (seconds).
using PlayerRingConstructRpc = RemoteCall<0xe9857d2a, ON_SERVER_AND_CLIENTS, PlayerRing, &PlayerRing::local_construct,
                                          wire::AnyObjectThatIs<PlayerRecord>, wire::Float16>;
using AddonPanShieldConstructRpc = ShieldConstructCall<0xe5f3ec46, AddonPanShield>;
using AddonPanShieldAngleRpc = ShieldAngleCall<0x90b79fbe, AddonPanShield>;
// The shields' copies of the game object's collide call: registered, never sent (the shields use
// the game object's own).
using AddonPanShieldOnCollideRpc = GameObjectOnCollideCall<0x3c8e4f69>;
using SpinShieldConstructRpc = ShieldConstructCall<0x0b3057db, SpinShield>;
using SpinShieldAngleRpc = ShieldAngleCall<0xbe983a33, SpinShield>;
using SpinShieldOnCollideRpc = GameObjectOnCollideCall<0xa293f43e>;
