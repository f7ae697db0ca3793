/*
 * Exercises the object tree: tick and render passes, picking, event routing, deletion, and the
 * list in which objects are registered when created. A pass walks the children in order and
 * destroys those marked bDeleted as it reaches or leaves them. LoggingObject writes a letter and
 * its name to a shared log, t for a tick, r for a render, s for a state switch and d for its
 * destruction, so the expected strings spell out an order of calls. Objects with an objectUID are
 * deleted through the current role when there is one, which some tests provide with FakeRole and
 * RoleScope.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ErrorManager.h"
#include "core/ObjectEvent.h"
#include "core/RoleInterface.h"
#include "core/WatchedPointer.h"
#include "core/XafBasePointer.h"
#include "support/ObjectTestSupport.h"

namespace {

using XafBaseTest = ObjectModelTest;

// Four children 0..3 under one parent; marks are set before the pass or by a child in its turn.
struct PassCase {
  const char* what;
  std::vector<int> markedBefore;
  // For each child, the siblings it marks deleted during its turn.
  std::vector<std::vector<int>> marksDuringTurn;
  // X stands for a turn and becomes t or r depending on the pass; d is a destruction.
  const char* expectedLog;
  int childrenLeft;
};

// The walk destroys a marked child when it reaches it, without a turn, or right after the child's
// own turn. When child 1 marks itself and 2, the log runs X0, X1, then d1 as the walk leaves 1, d2
// as it reaches 2, then X3, and two children remain. A child behind the walk is not looked at
// again in that pass.
const PassCase passCases[] = {
    {"no marks", {}, {{}, {}, {}, {}}, "X0 X1 X2 X3", 4},
    {"marked before the pass: no turn", {1}, {{}, {}, {}, {}}, "X0 d1 X2 X3", 3},
    {"marks itself: destroyed before the next sibling", {}, {{}, {1}, {}, {}}, "X0 X1 d1 X2 X3", 3},
    {"last child marks itself: destroyed as the walk ends", {}, {{}, {}, {}, {3}}, "X0 X1 X2 X3 d3", 3},
    {"marks its following sibling", {}, {{}, {2}, {}, {}}, "X0 X1 d2 X3", 3},
    {"marks itself and the following sibling", {}, {{}, {1, 2}, {}, {}}, "X0 X1 d1 d2 X3", 2},
    {"marks two siblings ahead", {}, {{1, 3}, {}, {}, {}}, "X0 d1 X2 d3", 2},
    {"marks a sibling already visited: kept until the next pass", {}, {{}, {}, {0}, {}}, "X0 X1 X2 X3", 4},
    {"all marked before the pass", {0, 1, 2, 3}, {{}, {}, {}, {}}, "d0 d1 d2 d3", 0},
};

// The parameter chooses the pass: true renders, false ticks. Both must treat marked children
// alike.
class PassTest : public ObjectModelTest, public testing::WithParamInterface<bool> {};

TEST_P(PassTest, WhoHasATurnAndWhoIsDestroyed) {
  const bool render = GetParam();
  for (const PassCase& c : passCases) {
    SCOPED_TRACE(c.what);
    // Declared before the parent so that it outlives it: the remaining children still log their
    // destruction when the parent goes.
    std::string log;
    XafBase parent;
    std::vector<LoggingObject*> children;
    for (int i = 0; i < 4; ++i) {
      children.push_back(new LoggingObject(std::to_string(i), &log));
      parent.addChild(children.back());
    }
    for (int i : c.markedBefore) children[i]->bDeleted = true;
    for (int i = 0; i < 4; ++i) {
      std::vector<LoggingObject*> targets;
      for (int t : c.marksDuringTurn[i]) targets.push_back(children[t]);
      // Captures the list by value, since targets is gone by the time the pass runs the callback.
      // The callbacks write through plain pointers, so a case must not mark a sibling that the
      // pass has already destroyed.
      children[i]->onTurn = [targets] {
        for (LoggingObject* t : targets) t->bDeleted = true;
      };
    }

    if (render)
      parent.render();
    else
      parent.tick(0.0, 0.1);

    std::string expected = c.expectedLog;
    // The object names are digits, so only the turns are replaced: "X0 d1 X2 X3" becomes "r0 d1 r2
    // r3".
    for (char& ch : expected)
      if (ch == 'X') ch = render ? 'r' : 't';
    EXPECT_EQ(expected, log);
    EXPECT_EQ(c.childrenLeft, parent.countChildren());
  }
}

INSTANTIATE_TEST_SUITE_P(TickAndRender, PassTest, testing::Values(false, true));

TEST_F(XafBaseTest, ChildMarkedAfterItsTurnGoesOnTheNextPass) {
  std::string log;
  XafBase parent;
  auto* first = new LoggingObject("0", &log);
  auto* second = new LoggingObject("1", &log);
  parent.addChild(first);
  parent.addChild(second);
  // Lets only the first turn touch first. On the second pass first is destroyed before second has
  // its turn, and marking it again would write into freed memory.
  bool marked = false;
  second->onTurn = [first, &marked] {
    if (!marked) first->bDeleted = true;
    marked = true;
  };
  parent.tick(0.0, 0.1);
  parent.tick(0.0, 0.1);
  EXPECT_EQ("t0 t1 d0 t1", log);
}

TEST_F(XafBaseTest, DestroyedChildTakesItsSubtreeLastChildFirst) {
  std::string log;
  XafBase parent;
  auto* child = new LoggingObject("c", &log);
  parent.addChild(child);
  child->addChild(new LoggingObject("a", &log));
  child->addChild(new LoggingObject("b", &log));
  child->onTurn = [child] { child->bDeleted = true; };
  parent.tick(0.0, 0.1);
  // The marked child still ticks its own children, as it is destroyed only after its whole turn.
  // Its d comes before theirs because a derived destructor runs before the base destructor that
  // deletes the children, b before a.
  EXPECT_EQ("tc ta tb dc db da", log);
  EXPECT_EQ(0, parent.countChildren());
}

TEST_F(XafBaseTest, StateSwitchHappensBeforeTheChildrenTick) {
  std::string log;
  LoggingObject parent("p", &log);
  parent.addChild(new LoggingObject("c", &log));
  parent.setState(5, 0.5);
  parent.tick(0.0, 0.5);
  // setState alone switches nothing: sp comes after tp, within the tick and ahead of the child's
  // turn, so children already see the new state.
  EXPECT_EQ("tp sp tc", log);
  EXPECT_EQ(5, parent.state);
}

// An object under the pointer or not, by its own flag.
class Pickable : public XafBase {
 public:
  explicit Pickable(bool under) : under(under) {}
  bool isUnderPointer() override { return under; }
  bool under;
};

TEST_F(XafBaseTest, PickOrderIsTopmostFirst) {
  // root (under) > a (under), b (not) > b1 (under), c (under, marked deleted)
  Pickable root(true);
  auto* a = new Pickable(true);
  auto* b = new Pickable(false);
  auto* b1 = new Pickable(true);
  auto* c = new Pickable(true);
  root.addChild(a);
  root.addChild(b);
  b->addChild(b1);
  root.addChild(c);
  c->bDeleted = true;

  const XafBase* expected[] = {b1, a, &root, nullptr};
  // Children are tried last to first and before their parent. c is skipped as marked, b1 is number
  // 0, b itself is not under the pointer, a is number 1 and root number 2; number 3 does not exist
  // and gives null.
  for (int n = 0; n < 4; ++n) {
    // The call gets a variable of its own, so that counting in it cannot disturb the loop.
    std::int32_t counter = n;
    EXPECT_EQ(expected[n], root.pickNth(counter)) << "n = " << n;
  }
  // Picking skips a marked child without destroying it.
  EXPECT_EQ(3, root.countChildren());
}

TEST_F(XafBaseTest, PickingTheLastChildAndItsParent) {
  Pickable parent(true);
  auto* first = new Pickable(true);
  auto* last = new Pickable(true);
  parent.addChild(first);
  parent.addChild(last);
  std::int32_t n = 0;
  EXPECT_EQ(last, parent.pickNth(n));
}

// A delegate that logs each hook it is asked and answers as told.
class EventRecorder : public XafBase {
 public:
  EventRecorder(std::string name, std::string* log, std::string handles)
      : name(std::move(name)), log(log), handles(std::move(handles)) {}
  bool onEventDown(ObjectEvent*) override { return ask("down"); }
  bool onEvent(ObjectEvent*) override { return ask("on"); }
  bool onEventUp(ObjectEvent*) override { return ask("up"); }

  // Logs the hook as "hook:name" and claims the event only when that is the word in handles. An
  // empty handles matches nothing, as the word has at least the colon in it.
  bool ask(const std::string& hook) {
    std::string word = hook + ":" + name;
    *log += (log->empty() ? "" : " ") + word;
    return word == handles;
  }
  std::string name;
  std::string* log;
  std::string handles;
};

TEST_F(XafBaseTest, EventsGoDownThenToTheTargetThenUp) {
  struct Case {
    const char* handler;
    const char* expected;
  };
  // Each case ends the route at one hook, and nothing may be logged behind it. The target's own
  // delegate is asked through onEvent only, not on the way down or up.
  const Case cases[] = {
      {"", "down:root down:mid on:target up:mid up:root"},
      {"down:root", "down:root"},
      {"down:mid", "down:root down:mid"},
      {"on:target", "down:root down:mid on:target"},
      {"up:mid", "down:root down:mid on:target up:mid"},
  };
  for (const Case& c : cases) {
    std::string log;
    // Declared before the tree, so the delegates outlive the objects that point to them.
    EventRecorder rootDelegate("root", &log, c.handler), midDelegate("mid", &log, c.handler),
        targetDelegate("target", &log, c.handler);
    XafBase root;
    auto* mid = new XafBase;
    auto* target = new XafBase;
    root.addChild(mid);
    mid->addChild(target);
    root.eventDelegate = &rootDelegate;
    mid->eventDelegate = &midDelegate;
    target->eventDelegate = &targetDelegate;

    ObjectEvent event;
    event.type = 4;
    event.target = target;
    // The result tells whether some hook claimed the event, so only the case with the empty
    // handler expects false.
    EXPECT_EQ(*c.handler != 0, XafBase::deliverEvent(&event)) << c.handler;
    EXPECT_EQ(c.expected, log) << c.handler;
  }
}

TEST_F(XafBaseTest, WithoutDelegatesEventsEndUnhandled) {
  XafBase root;
  auto* target = new XafBase;
  root.addChild(target);
  ObjectEvent event;
  event.target = target;
  // Missing delegates along the route are passed over, and nobody claiming the event is reported
  // as false.
  EXPECT_FALSE(XafBase::deliverEvent(&event));
}

// A stand-in for the network role: deleting a registered object takes it out of the role first.
class FakeRole : public RoleInterface {
 public:
  // The UID is noted first because it is then reset to -1. Without the reset, the delete would be
  // that of a registered object while a role is current, which the destructor treats as fatal.
  void deleteEverywhere(XafBase* object) override {
    deleted.push_back(object->objectUID);
    object->objectUID = -1;
    delete object;
  }
  XafBase* findObject(std::int32_t) override { return nullptr; }
  XafBase* findObjectOrNull(std::int32_t) override { return nullptr; }
  bool isServerRole() const override { return true; }
  void sendObjectCall(const ObjectCall&) override {}
  std::vector<std::int32_t> deleted;
};

// Makes a role current for one scope. The destructor sets null, not the role that was there
// before, so scopes must not be nested. Declare the role before its scope so that it is still
// alive when the scope ends.
class RoleScope {
 public:
  explicit RoleScope(RoleInterface* role) { coreServices().currentRole = role; }
  ~RoleScope() { coreServices().currentRole = nullptr; }
};

TEST_F(XafBaseTest, RegisteredObjectsAreDeletedThroughTheRole) {
  FakeRole role;
  XafBase parent;
  auto* registered = new XafBase;
  registered->objectUID = 7;
  auto* local = new XafBase;
  parent.addChild(registered);
  parent.addChild(local);
  {
    RoleScope scope(&role);
    registered->bDeleted = true;
    local->bDeleted = true;
    parent.tick(0.0, 0.1);
  }
  // Only the object with a UID went through the role; the local one was marked too but was
  // destroyed directly.
  EXPECT_EQ(std::vector<std::int32_t>{7}, role.deleted);
  EXPECT_EQ(0, parent.countChildren());
}

// EXPECT_DEATH runs its block in a separate process, so the role and the object made there leave
// this process's list untouched. The (.|\n)* in the pattern lets the message and the function name
// stand on different lines.
TEST_F(XafBaseTest, DeletingARegisteredObjectWhileARoleIsCurrentIsFatal) {
  // The fatal report leaves a destructor, which ends the process.
  EXPECT_DEATH(
      {
        FakeRole role;
        RoleScope scope(&role);
        auto* object = new XafBase;
        object->objectUID = 5;
        delete object;
      },
      "Deletion of registered object 5 is not allowed \\(use NETDELETE instead\\)\\.(.|\n)*XafBase::~XafBase");
  // With no role current the same deletion is allowed.
  auto* late = new XafBase;
  late->objectUID = 5;
  delete late;
  EXPECT_EQ(0, objects.count());
}

TEST_F(XafBaseTest, DeleteChildrenGoesThroughNetDelete) {
  FakeRole role;
  XafBase parent;
  for (int uid = 2; uid <= 4; ++uid) {
    auto* child = new XafBase;
    child->objectUID = uid;
    parent.addChild(child);
  }
  // Declared last and so ended first: the role is no longer current when the parent is destroyed.
  RoleScope scope(&role);
  parent.deleteChildren();
  // Children go last to first, each through the role; a plain delete of one would have been fatal
  // here.
  EXPECT_EQ((std::vector<std::int32_t>{4, 3, 2}), role.deleted);
}

// Deletes the object it holds with itself, as a player record deletes its ship.
class Holder : public XafBase {
 public:
  // held is still usable here, since members are destroyed after the destructor body. It gives
  // null when the held object has gone first, so there is nothing left to delete then.
  ~Holder() override {
    if (XafBase* object = held.get()) object->netDelete();
  }
  WatchedPointerTo<XafBase> held{this};
};

// What an object takes along may delete it again: a holder among the children of what it holds,
// and two holders each among the other's held object's children. Each object goes once.
TEST_F(XafBaseTest, AnObjectDeletedByWhatItTakesAlongGoesOnce) {
  auto* ship = new XafBase;
  auto* record = new Holder;
  record->held.set(ship);
  ship->addChild(record);
  // Destroying ship destroys record, whose destructor finds ship still in held, because watchers
  // are cleared only after the children are gone. It therefore calls netDelete() on ship again,
  // and that second call must do nothing.
  ship->netDelete();
  EXPECT_EQ(0, objects.count());

  auto* first = new XafBase;
  auto* second = new XafBase;
  auto* underFirst = new Holder;
  auto* underSecond = new Holder;
  underFirst->held.set(second);
  underSecond->held.set(first);
  first->addChild(underFirst);
  second->addChild(underSecond);
  XafBase layer;
  layer.addChild(first);
  layer.addChild(second);
  // The calls go round in a circle: first takes underFirst, which deletes second, which takes
  // underSecond, which asks for first again while first is still being destroyed. Only layer is
  // left in the object list.
  first->netDelete();
  EXPECT_EQ(1, objects.count());
  EXPECT_EQ(nullptr, layer.firstChild);
}

TEST_F(XafBaseTest, FindEnclosingWalksUpFromTheObjectItself) {
  XafBase root;
  auto* holder = new XafBasePointer;
  auto* leaf = new XafBase;
  root.addChild(holder);
  holder->addChild(leaf);
  const RuntimeClass* kind = &XafBasePointer::staticClass();
  EXPECT_EQ(holder, leaf->findEnclosing(kind));
  EXPECT_EQ(holder, holder->findEnclosing(kind));
  EXPECT_EQ(nullptr, root.findEnclosing(kind));
  // The search starts at the object itself, so a class it already has returns it at once.
  EXPECT_EQ(leaf, leaf->findEnclosing(&XafBase::staticClass()));
}

TEST_F(XafBaseTest, FindContextWithoutAContextIsFatal) {
  XafBase root;
  try {
    root.findContext();
    FAIL() << "no fatal error";
  } catch (const FatalError& e) {
    EXPECT_NE(UString::npos, e.text.find(u"Could not find any Context object."));
  }
}

TEST_F(XafBaseTest, InsertAndRemoveKeepTheListConsistent) {
  XafBase parent;
  auto* a = new XafBase;
  auto* b = new XafBase;
  auto* c = new XafBase;
  // A null sibling is allowed and needs no existing child.
  parent.insertChildBefore(b, nullptr);  // the only child of an empty list
  parent.insertChildBefore(a, b);        // before the first child: becomes the first
  parent.addChild(c);
  // Walks the list both ways and compares, so that a wrong prev link shows as well as a wrong next
  // link. The backward walk inserts at the front, which puts both results in first-to-last order.
  auto order = [&] {
    std::vector<BasicLink*> forward, backward;
    for (BasicLink* l = parent.firstChild; l; l = l->next) forward.push_back(l);
    for (BasicLink* l = parent.lastChild; l; l = l->prev) backward.insert(backward.begin(), l);
    EXPECT_EQ(forward, backward);
    return forward;
  };
  EXPECT_EQ((std::vector<BasicLink*>{a, b, c}), order());
  // Removing only unlinks: b stays alive with a null parent, and that is what lets it be inserted
  // again below.
  parent.removeChild(b);
  EXPECT_EQ(nullptr, b->parent);
  EXPECT_EQ((std::vector<BasicLink*>{a, c}), order());
  parent.insertChildBefore(b, c);
  EXPECT_EQ((std::vector<BasicLink*>{a, b, c}), order());
  parent.removeChild(a);
  parent.removeChild(c);
  EXPECT_EQ((std::vector<BasicLink*>{b}), order());
  // a and c no longer have a parent to delete them; b is still a child and goes with it.
  delete a;
  delete c;
}

TEST_F(XafBaseTest, AddingAChildThatIsInAListIsFatal) {
  XafBase first, second;
  auto* child = new XafBase;
  first.addChild(child);
  EXPECT_THROW(second.addChild(child), FatalError);
  EXPECT_THROW(second.removeChild(child), FatalError);
  // The refused calls must leave the child where it was, in the first parent's list.
  EXPECT_EQ(1, first.countChildren());
}

TEST_F(XafBaseTest, ObjectListIsInCreationOrderAndLosesDestroyedObjects) {
  XafBase a;
  auto* b = new XafBase;
  XafBase c;
  EXPECT_EQ(3, objects.count());
  EXPECT_EQ(1, objects.indexOf(b));
  EXPECT_EQ(2, objects.indexOf(&c));
  delete b;
  EXPECT_EQ(2, objects.count());
  // Indexes are positions, not lasting handles: c moves from 2 to 1 when b goes.
  EXPECT_EQ(1, objects.indexOf(&c));
  EXPECT_EQ(-1, objects.indexOf(b));
}

class ModeListener : public XafBase {
 public:
  ModeListener(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
  void onXAFmodeChange(std::int32_t oldMode, std::int32_t newMode) override {
    log->push_back(name + ":" + std::to_string(oldMode) + ">" + std::to_string(newMode));
    // Has to be the last statement, as the members are gone after it.
    if (deleteSelf) delete this;
  }
  std::vector<std::string>* log;
  std::string name;
  bool deleteSelf = false;
};

TEST_F(XafBaseTest, NotificationsReachEveryListedObjectInOrder) {
  std::vector<std::string> log;
  ModeListener a(&log, "a");
  auto* b = new ModeListener(&log, "b");
  b->deleteSelf = true;  // a listener may go away during its own notification
  ModeListener c(&log, "c");
  // b is destroyed during its own call, so the walk cannot read the next link from b afterwards; c
  // must still be reached.
  objects.notifyXAFmodeChange(3, 2);
  EXPECT_EQ((std::vector<std::string>{"a:3>2", "b:3>2", "c:3>2"}), log);
  EXPECT_EQ(2, objects.count());
}

TEST_F(XafBaseTest, ObjectsMayOutliveTheirList) {
  auto list = std::make_unique<ObjectList>();
  // New objects register with whichever list is current, so survivor joins this one rather than
  // the fixture's.
  coreServices().objectList = list.get();
  auto* survivor = new XafBase;
  // The fixture's list is put back before the other one is destroyed, so that the services do not
  // point to freed memory.
  coreServices().objectList = &objects;
  list.reset();
  // The dying list has let go of survivor's link; otherwise the delete below would unlink it from
  // a list that no longer exists.
  EXPECT_EQ(nullptr, survivor->objectLink.parent);
  delete survivor;
}

TEST_F(XafBaseTest, NewObjectDefaults) {
  XafBase object;
  EXPECT_TRUE(object.bVisible);
  EXPECT_FALSE(object.bSkipVisibility);
  EXPECT_EQ(-1, object.objectUID);
  EXPECT_EQ(nullptr, object.eventDelegate);
  // The link leads back to its object, which is how a walk over the list gets from links to
  // objects.
  EXPECT_EQ(&object, object.objectLink.owner);
  EXPECT_EQ(&objects.head, object.objectLink.parent);
  EXPECT_EQ(&XafBase::staticClass(), object.getClass());
}

}  // namespace
