#pragma once
// What GroupDelay and GroupFirstN share: members parked in a waiting holder outside the world tree,
// where they are invulnerable, neither ticked nor drawn, until the server releases them into the
// formation, first parked first.

#include <cstdint>

#include "core/WatchedPointer.h"
#include "enemy/Group.h"

class WaitingGroup : public Group {
 public:
  WaitingGroup();
  // The holder goes through its netDelete, with any members still waiting.
  ~WaitingGroup() override;

  // The enemy's fields, then waiting. A peer's holder must be a plain object outside the tree.
  void serializeFields(Packet& packet) override;
  // The holder of the members still waiting.
  int listOwnedByPointer(XafBase* owned[MAX_OWNED_BY_POINTER]) const override;
  // No members and nobody waiting.
  bool isEmpty() const override;

  // On every machine: the member is parked, invulnerable (the body of both waiting adds).
  void local_addWaiting(Enemy* member);
  // The first member waiting; null when nobody waits.
  Enemy* firstWaiting() const;

  // A plain holder whose children are the members not yet released. Watched, so a peer deleting
  // it leaves no dangling pointer.
  WatchedPointer waiting;

 protected:
  // Enemy::local_construct, the rigid follow and the registered holder.
  void local_constructWaiting();
  // Server: the member leaves the holder, becomes vulnerable and joins the formation.
  void release(Enemy* member);
};
