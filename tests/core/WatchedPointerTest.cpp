/*
 * Checks the tie between a watched pointer and its target. The pointer is itself a link in the
 * target's watchers list, so setting it moves that link from list to list. Destroying the target
 * empties the pointers in the list and sends an event to the owner of each, while destroying an
 * owner just unlinks its pointer. The fixture's objects list takes part too, as the order of steps
 * in a destruction is visible through it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/ObjectEvent.h"
#include "core/WatchedPointer.h"
#include "support/ObjectTestSupport.h"

namespace {

using WatchedPointerTest = ObjectModelTest;

// Holds a watched pointer and keeps the events it receives.
class Watcher : public XafBase {
 public:
  Watcher() : pointer(this) {}
  bool onEvent(ObjectEvent* event) override {
    // Stores a copy, so that the fields can still be checked after the target is gone.
    events.push_back(*event);
    return true;
  }
  // Declared before events and therefore destroyed after it; the test of a destroyed owner depends
  // on this order.
  WatchedPointer pointer;
  std::vector<ObjectEvent> events;
};

std::vector<BasicLink*> watchersOf(const XafBase& target) {
  std::vector<BasicLink*> list;
  for (BasicLink* l = target.watchers.firstChild; l; l = l->next) list.push_back(l);
  return list;
}

TEST_F(WatchedPointerTest, DestroyedTargetClearsEveryPointerWithOneEventEach) {
  Watcher a, b, c;
  auto* target = new XafBase;
  for (Watcher* w : {&a, &b, &c}) w->pointer.set(target);
  EXPECT_EQ((std::vector<BasicLink*>{&a.pointer, &b.pointer, &c.pointer}), watchersOf(*target));

  delete target;
  for (Watcher* w : {&a, &b, &c}) {
    EXPECT_EQ(nullptr, w->pointer.get());
    ASSERT_EQ(1u, w->events.size());
    const ObjectEvent& e = w->events[0];
    EXPECT_EQ(EVENT_WATCHED_POINTER_CLEARED, e.type);
    EXPECT_EQ(nullptr, e.source);
    EXPECT_EQ(w, e.target);
    // param names the pointer that was cleared, which lets an owner with several of them tell
    // which target it lost.
    EXPECT_EQ(&w->pointer, e.param);
    EXPECT_EQ(nullptr, e.param2);
  }
}

TEST_F(WatchedPointerTest, SettingTellsTheOwnerOnlyWhenATargetIsLost) {
  Watcher w;
  XafBase first, second;
  w.pointer.set(nullptr);  // null to null
  EXPECT_TRUE(w.events.empty());
  w.pointer.set(&first);
  w.pointer.set(&second);  // moving to another target
  EXPECT_TRUE(w.events.empty());
  EXPECT_TRUE(watchersOf(first).empty());
  w.pointer.set(nullptr);  // losing the target
  EXPECT_EQ(1u, w.events.size());
}

TEST_F(WatchedPointerTest, SettingTheCurrentTargetMovesThePointerToTheEnd) {
  Watcher a, b;
  XafBase target;
  a.pointer.set(&target);
  b.pointer.set(&target);
  // Setting again unlinks the pointer and appends it, so a, b becomes b, a; the short absence from
  // the list must not count as a loss.
  a.pointer.set(&target);
  EXPECT_EQ((std::vector<BasicLink*>{&b.pointer, &a.pointer}), watchersOf(target));
  EXPECT_TRUE(a.events.empty());
}

TEST_F(WatchedPointerTest, DestroyedOwnerLeavesTheTargetsWatcherListUntold) {
  XafBase target;
  auto* owner = new Watcher;
  owner->pointer.set(&target);
  // Its events vector goes before its watched pointer: an event now would write into freed memory.
  delete owner;
  EXPECT_TRUE(watchersOf(target).empty());
}

// Records, when its watched pointer is cleared, what the destruction of the target had done so far.
class OrderProbe : public XafBase {
 public:
  explicit OrderProbe(ObjectList* list) : pointer(this), list(list) {}
  bool onEvent(ObjectEvent*) override {
    XafBase* dying = nullptr;
    // Reaches the dying object through its parent, not through the pointer being cleared. The walk
    // ends on the last child, so the target has to be the last or only one.
    for (BasicLink* l = parentOfTarget->firstChild; l; l = l->next) dying = static_cast<XafBase*>(l);
    stillListed = list->indexOf(dying) >= 0;
    stillAChild = dying != nullptr;
    childrenLeft = dying ? dying->countChildren() : -1;
    return true;
  }
  WatchedPointer pointer;
  ObjectList* list;
  XafBase* parentOfTarget = nullptr;
  // These three start at the opposite of what the test expects, so it also fails when the event
  // does not arrive.
  bool stillListed = true;
  bool stillAChild = false;
  int childrenLeft = -1;
};

TEST_F(WatchedPointerTest, DestructionClearsWatchersAfterChildrenAndListEntryBeforeLeavingTheParent) {
  XafBase parent;
  auto* target = new XafBase;
  parent.addChild(target);
  target->addChild(new XafBase);
  OrderProbe probe(&objects);
  probe.parentOfTarget = &parent;
  probe.pointer.set(target);
  delete target;
  EXPECT_FALSE(probe.stillListed);
  EXPECT_TRUE(probe.stillAChild);
  EXPECT_EQ(0, probe.childrenLeft);
  EXPECT_EQ(0, parent.countChildren());
}

TEST_F(WatchedPointerTest, TypedPointerHandsOutItsClass) {
  class Ship : public XafBase {
   public:
    int lives = 3;
  };
  XafBase owner;
  WatchedPointerTo<Ship> ship(&owner);
  EXPECT_FALSE(ship);
  auto* s = new Ship;
  ship.set(s);
  EXPECT_EQ(3, ship->lives);
  delete s;
  EXPECT_FALSE(ship);
}

}  // namespace
