#pragma once
// A formation: an Enemy without a body whose members (enemies or further groups) are its children.
// Every member's Navigator follows the group, so moving or turning the group's own Navigator moves
// and turns the whole formation. The server ends the group when its last member is gone (or its
// path, when that is marked bRemoveWhenDone), and gives every player the in-order bonus when more
// than three members were shot down from the front and none out of order.
//
// A formation is built on the server like any enemy, then filled:
//
//   auto* group = createObject<Group>(nullptr);
//   group->getNavigator()->setPlacement({0.0f, 200.0f, 0.0f}, 0.0f, 0.0f);
//   GC->enemyLayer->rpcAddChild(group);
//   group->addMember(chick);          // a constructed enemy, active at once

#include <cstdint>

#include "core/RuntimeClass.h"
#include "enemy/Enemy.h"

class Group : public Enemy {
  XAF_DECLARE_CLASS(Group)

 public:
  // Not counted as a spawned or killed enemy.
  Group();

  // --- operations replaced ---
  // Placed by its Navigator (turned too, unless the angle mode is ANGLE_HEADING_ALSO); the server
  // ends it; then the enemy's tick, which ticks the members after the group has been placed.
  void tick(double time, double dt) override;
  // The group's own flag, then the same call to every member (nested groups pass it on).
  void setInvulnerable(bool flag) override;

  // --- operations a group adds, in their documented order ---
  // No members.
  virtual bool isEmpty() const { return firstChild == nullptr; }
  // Server, from the member's death, before the member is removed: the in-order count or its end.
  virtual void onMemberKilled(Enemy* member);
  // On every machine: the member becomes the last child and its Navigator follows the group.
  virtual void local_addMember(Enemy* member);

  // --- remote calls on every machine ---
  void construct();
  void addMember(Enemy* member);
  // Enemy::local_construct, and the Navigator moves rigidly with what it follows.
  void local_construct();

  // --- fields, in their documented order (server side) ---
  bool bRemoveWhenEmpty = true;
  bool bInOrderBonus = true;
  std::int32_t inOrderKills = 0;  // members killed while they were the first child
  bool bInOrder = true;           // cleared by the death of any other member

 protected:
  // The Navigator's parentWeight, once constructed.
  void followRigidly();

 private:
  // Server: the in-order bonus to every player when it was earned, then the group is marked deleted.
  void end();
};
