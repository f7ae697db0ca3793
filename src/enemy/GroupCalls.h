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

using GroupConstructRpc =
    RemoteCall<0x1fb23e33, ON_SERVER_AND_CLIENTS, UnconstructedEnemy<Group>, &Group::local_construct>;

inline const XafBase* itself(Group& group) { return &group; }
inline const XafBase* waitingHolder(WaitingGroup& group) { return group.waiting.get(); }

// member. The group takes it, active at once.
using GroupAddMemberRpc = AdoptCall<0x70f700c7, Group, &Group::local_addMember, &itself, wire::ObjectNotNull<Enemy>>;

// Registered for the wire; nothing sends it.
using GroupSetInvulnerableRpc =
    RemoteCall<0x25b24b6f, ON_SERVER_AND_CLIENTS, Group, &Group::setInvulnerable, wire::Bool>;
// first delay, min, max. Only the server uses them.
using GroupDelayConstructRpc =
    RemoteCall<0xf4410524, ON_SERVER_AND_CLIENTS, UnconstructedEnemy<GroupDelay>, &GroupDelay::local_construct,
               wire::Float16OfDouble, wire::Float16OfDouble, wire::Float16OfDouble>;

// A waiting group's add: member. Parks it in the waiting holder, invulnerable.
template <std::uint32_t ID, typename Target>
using WaitingAddMemberCall =
    AdoptCall<ID, Target, &WaitingGroup::local_addWaiting, &waitingHolder, wire::ObjectNotNull<Enemy>>;

using GroupDelayAddMemberRpc = WaitingAddMemberCall<0x58a80307, GroupDelay>;

// N.
using GroupFirstNConstructRpc = RemoteCall<0x2d5d97ab, ON_SERVER_AND_CLIENTS, UnconstructedEnemy<GroupFirstN>,
                                           &GroupFirstN::local_construct, wire::Int>;

using GroupFirstNAddMemberRpc = WaitingAddMemberCall<0xf03ba115, GroupFirstN>;

// speed, isRate, tangent length, xMin, xMax, yMin, yMax.
using GroupRandomMotionConstructRpc =
    RemoteCall<0xcfbd7dcc, ON_SERVER_AND_CLIENTS, UnconstructedEnemy<GroupRandomMotion>,
               &GroupRandomMotion::local_construct, wire::Float16, wire::Bool, wire::Float16, wire::Float16,
               wire::Float16, wire::Float16, wire::Float16>;
