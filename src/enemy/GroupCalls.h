#pragma once
// The remote calls of the formation groups. Each runs its body on the server and on every client;
// none may be sent by a client. A peer's second construct of a group is malformed, and a member it
// adds must be an enemy that the group (or its waiting holder) may take.

#include <cstdint>

#include "enemy/EnemyCalls.h"
#include "enemy/Group.h"
#include "enemy/GroupDelay.h"
#include "enemy/GroupFirstN.h"
#include "enemy/GroupRandomMotion.h"
#include "enemy/WaitingGroup.h"

using GroupConstructRpc = EnemyConstructCall<0x1fb23e33, Group>;

inline const XafBase* itself(Group& group) { return &group; }
inline const XafBase* waitingHolder(WaitingGroup& group) { return group.waiting.get(); }

// member. The group takes it, active at once.
using GroupAddMemberRpc = AdoptCall<0x70f700c7, Group, &Group::local_addMember, &itself, wire::ObjectNotNull<Enemy>>;

// Registered for the wire; nothing sends it.
using GroupSetInvulnerableRpc =
    RemoteCall<0x25b24b6f, ON_SERVER_AND_CLIENTS, Group, &Group::setInvulnerable, wire::Bool>;
// first delay, min, max. Only the server uses them.
using GroupDelayConstructRpc =
    EnemyConstructCall<0xf4410524, GroupDelay, wire::Float16OfDouble, wire::Float16OfDouble, wire::Float16OfDouble>;

// A waiting group's add: member. Parks it in the waiting holder, invulnerable.
template <std::uint32_t ID, typename Target>
using WaitingAddMemberCall =
    AdoptCall<ID, Target, &WaitingGroup::local_addWaiting, &waitingHolder, wire::ObjectNotNull<Enemy>>;

using GroupDelayAddMemberRpc = WaitingAddMemberCall<0x58a80307, GroupDelay>;

// N.
using GroupFirstNConstructRpc = EnemyConstructCall<0x2d5d97ab, GroupFirstN, wire::Int>;

using GroupFirstNAddMemberRpc = WaitingAddMemberCall<0xf03ba115, GroupFirstN>;

// speed, isRate, tangent length, xMin, xMax, yMin, yMax.
using GroupRandomMotionConstructRpc =
    EnemyConstructCall<0xcfbd7dcc, GroupRandomMotion, wire::Float16, wire::Bool, wire::Float16, wire::Float16,
                       wire::Float16, wire::Float16, wire::Float16>;
