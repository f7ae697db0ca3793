/*
 * Adds to a group a second list of enemies that wait, invulnerable, as children of a holder object
 * until release makes them members. local_constructWaiting creates the holder and must run before
 * local_addWaiting or release, which both need it. The holder hangs on a pointer, not in the
 * group's tree, so replication, ownership and deletion each deal with it here.
 */
#include "enemy/WaitingGroup.h"

#include "core/ErrorManager.h"
#include "core/Packet.h"
#include "net/NetRole.h"
#include "net/NewObject.h"

WaitingGroup::WaitingGroup() : waiting(this) {}

WaitingGroup::~WaitingGroup() {
  if (XafBase* holder = waiting.get()) holder->netDelete();
}

void WaitingGroup::serializeFields(Packet& packet) {
  Group::serializeFields(packet);
  XafBase* holder = waiting.get();
  packet.doPointer2(holder);
  if (packet.isWriting()) return;
  // The group deletes the holder with itself: it may be neither a layer, the root nor a part of
  // another object.
  if (holder && (holder->getClass() != &XafBase::staticClass() || holder->parent)) {
    packet.markMalformed();
    // Dropped so that the destructor never deletes an object this group does not own.
    holder = nullptr;
  }
  waiting.set(holder);
}

int WaitingGroup::listOwnedByPointer(XafBase* owned[MAX_OWNED_BY_POINTER]) const {
  const int count = Group::listOwnedByPointer(owned);
  // Takes the slot after the group's own entries, and is counted even when null.
  owned[count] = waiting.get();
  return count + 1;
}

bool WaitingGroup::isEmpty() const {
  const XafBase* holder = waiting.get();
  // Waiting enemies count too, so a group whose members are all gone is not empty while one still
  // waits.
  return Group::isEmpty() && (!holder || !holder->firstChild);
}

void WaitingGroup::local_addWaiting(Enemy* member) {
  XafBase* holder = waiting.get();
  XAF_ASSERT(holder != NULL);
  holder->rpcAddChild(member);
  member->rpcSetInvulnerable(true);
}

Enemy* WaitingGroup::firstWaiting() const {
  const XafBase* holder = waiting.get();
  return holder ? dynamic_cast<Enemy*>(static_cast<XafBase*>(holder->firstChild)) : nullptr;
}

void WaitingGroup::local_constructWaiting() {
  Group::local_construct();
  waiting.set(registerNewObject());
}

void WaitingGroup::release(Enemy* member) {
  waiting.get()->rpcRemoveChild(member);
  member->rpcSetInvulnerable(false);
  // Joins the group only after leaving the holder and becoming vulnerable.
  addMember(member);
}
