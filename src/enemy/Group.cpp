/*
 * Moves a formation as one body and settles when it is over. A tick advances the group's
 * Navigator, copies its output to the group's placement, lets the server decide on the end, and
 * then runs Enemy::tick. Members join through local_addMember, and their deaths reach
 * onMemberKilled, whose tally end() reads for the bonus.
 */
#include "enemy/Group.h"

#include "core/ChildIterator.h"
#include "core/ServerSideScope.h"
#include "enemy/GroupCalls.h"
#include "enemy/Navigator.h"
#include "player/PlayerRecord.h"
#include "player/SessionRoot.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(Group, Enemy, 0x405bf20b)

Group::Group() { bCountsAsEnemy = false; }

// ---- operations replaced ----

void Group::tick(double time, double dt) {
  if (Navigator* nav = navigator.get()) {
    nav->tick(time, dt);
    setPlacement(nullptr, &nav->outPosition, nullptr, nullptr);
    if (nav->angleMode != ANGLE_HEADING_ALSO) {
      const Vector3f turn(0.0f, 0.0f, nav->outAngle);
      setPlacement(nullptr, nullptr, &turn, nullptr);
    }
  }
  if (ServerSideScope side; side.runs() && !bDeleted) {
    const Navigator* nav = navigator.get();
    const bool bPathDone = nav && nav->bRemoveWhenDone && nav->isEmpty();
    // A finished path ends the group even with members left. A plain group ticked before its first
    // member joins ends here too, since bRemoveWhenEmpty starts true.
    if ((bRemoveWhenEmpty && isEmpty()) || bPathDone) end();
  }
  Enemy::tick(time, dt);
}

void Group::setInvulnerable(bool flag) {
  Enemy::setInvulnerable(flag);
  for (ChildIterator it(this, 0); !it.bDone; it.next()) {
    if (auto* member = dynamic_cast<GameObject*>(static_cast<XafBase*>(it.current))) member->rpcSetInvulnerable(flag);
  }
}

// ---- operations a group adds ----

void Group::onMemberKilled(Enemy* member) {
  // With members A, B and C, killing A and then B counts 2, provided A has left the list before B
  // dies; otherwise B is not yet first and the order is broken for good.
  if (member == static_cast<XafBase*>(firstChild))
    inOrderKills += 1;
  else
    bInOrder = false;
}

void Group::local_addMember(Enemy* member) {
  addChild(member);
  if (Navigator* theirs = member->getNavigator()) theirs->followed.set(this);
}

// ---- remote calls ----

void Group::construct() { GroupConstructRpc(this).send(); }

void Group::addMember(Enemy* member) { GroupAddMemberRpc(this, member).send(); }

void Group::local_construct() {
  Enemy::local_construct();
  followRigidly();
}

void Group::followRigidly() {
  if (Navigator* nav = navigator.get()) nav->parentWeight = 1.0f;
}

void Group::end() {
  // Three kills in order earn nothing; a fourth passes 4 to giveBonus.
  if (bInOrderBonus && bInOrder && inOrderKills > 3) {
    SessionRoot* root = SessionRoot::current();
    XafBase* players = root ? root->getPlayerList() : nullptr;
    if (players) {
      for (ChildIterator it(players, 0); !it.bDone; it.next()) {
        if (auto* player = dynamic_cast<PlayerRecord*>(static_cast<XafBase*>(it.current)))
          player->giveBonus(PlayerRecord::BONUS_PECKING_ORDER, inOrderKills);
      }
    }
  }
  // The bDeleted test in tick keeps a later tick from ending the group again and repeating the
  // bonus.
  bDeleted = true;
}
