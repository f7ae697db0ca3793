/*
 * Counts down on the server to release waiting members at random pauses, before the group's own
 * tick runs.
 */
#include "enemy/GroupDelay.h"

#include "core/LocalRandom.h"
#include "core/ServerSideScope.h"
#include "enemy/GroupCalls.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(GroupDelay, Group, 0xa78b27bc)

void GroupDelay::tick(double time, double dt) {
  if (ServerSideScope side; side.runs()) {
    countdown -= dt;
    // Pauses of 0 let several members out in one tick. With nobody waiting the countdown stays at
    // or below 0, so a member added later enters on the next server tick.
    while (countdown <= 0.0) {
      Enemy* member = firstWaiting();
      if (!member) break;
      release(member);
      // With bounds 1 and 3, a random fraction of 0.25 gives a pause of 1 + 0.25 * 2 = 1.5
      // seconds.
      const float span = static_cast<float>(intervalMax - intervalMin);
      countdown = static_cast<float>(intervalMin) + localRandomFraction() * span;
    }
  }
  Group::tick(time, dt);
}

void GroupDelay::construct(double firstDelay, double pauseMin, double pauseMax) {
  GroupDelayConstructRpc(this, firstDelay, pauseMin, pauseMax).send();
}

void GroupDelay::addWaitingMember(Enemy* member) { GroupDelayAddMemberRpc(this, member).send(); }

void GroupDelay::local_construct(double firstDelay, double pauseMin, double pauseMax) {
  local_constructWaiting();
  countdown = firstDelay;
  intervalMin = pauseMin;
  intervalMax = pauseMax;
}
