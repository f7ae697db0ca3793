/*
 * Tops up the active children from the waiting ones on the server, before the group's own tick
 * runs.
 */
#include "enemy/GroupFirstN.h"

#include "core/ServerSideScope.h"
#include "enemy/GroupCalls.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(GroupFirstN, Group, 0x9de66903)

GroupFirstN::GroupFirstN() { bInOrderBonus = false; }

void GroupFirstN::tick(double time, double dt) {
  if (ServerSideScope side; side.runs()) {
    // With maxActive 3 and one child left, two members enter in this tick. The loop depends on
    // release adding a child each time; before construction maxActive is 0 and nobody enters.
    while (countChildren() < maxActive) {
      Enemy* member = firstWaiting();
      if (!member) break;
      release(member);
    }
  }
  Group::tick(time, dt);
}

void GroupFirstN::construct(std::int32_t n) { GroupFirstNConstructRpc(this, n).send(); }

void GroupFirstN::addWaitingMember(Enemy* member) { GroupFirstNAddMemberRpc(this, member).send(); }

void GroupFirstN::local_construct(std::int32_t n) {
  local_constructWaiting();
  maxActive = n;
}
