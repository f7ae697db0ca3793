/*
 * Drives the focus manager with scripted pointer and keyboard input and checks which objects see
 * focus events, and in what order. A test sets up input, calls frame() to poll it and update the
 * manager, then compares events() with the short lines the Pickable hooks wrote. The tree is a
 * root with two overlapping children; an event passes down through the root, reaches its target
 * and goes back up, until a hook handles it. A delegate outside the tree receives the key events
 * that find no focus.
 */
#include "runtime/FocusManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputTestSupport.h"
#include "core/ObjectEvent.h"
#include "core/RoleInterface.h"
#include "runtime/TouchContact.h"

using namespace platform;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// An object that may lie under the pointer and writes every focus event its hooks see as
// "<name>:<hook><type>[><related>]", hook d (down), e (on), u (up).
class Pickable : public XafBase {
 public:
  // Whether the object lies under the pointer is simply what the test says; it is not worked out
  // from a position.
  Pickable(std::string name, std::vector<std::string>* log, bool under = false)
      : name(std::move(name)), log(log), bUnder(under) {}

  bool isUnderPointer() override { return bUnder; }
  bool onEventDown(ObjectEvent* event) override { return record("d", event); }
  bool onEvent(ObjectEvent* event) override { return record("e", event); }
  bool onEventUp(ObjectEvent* event) override { return record("u", event); }

  std::string name;
  std::vector<std::string>* log;
  bool bUnder;
  // Returned by all three hooks; true ends the delivery at this object.
  bool bHandles = false;

 private:
  bool record(const char* hook, ObjectEvent* event) {
    if (event->type < FOCUS_EVENT_LOST) return false;  // cleared watched pointers
    std::string line = name + ":" + hook + std::to_string(event->type);
    // For a loss, param2 is the object that takes the focus, or null. The cast relies on the tests
    // giving the focus to Pickable objects and no others.
    if (event->type == FOCUS_EVENT_LOST)
      line += ">" + (event->param2 ? static_cast<Pickable*>(event->param2)->name : std::string("null"));
    log->push_back(line);
    return bHandles;
  }
};

// Does nothing; its test needs a role only so that currentRole is not null.
class NoRole : public RoleInterface {
 public:
  void deleteEverywhere(XafBase*) override {}
  XafBase* findObject(std::int32_t) override { return nullptr; }
  XafBase* findObjectOrNull(std::int32_t) override { return nullptr; }
  bool isServerRole() const override { return false; }
  void sendObjectCall(const ObjectCall&) override {}
};

class FocusManagerTest : public InputTest {
 protected:
  void SetUp() override {
    // The base installs the object list, and makeInput() has to run before the manager is given
    // its plain pointer to the input service.
    InputTest::SetUp();
    makeInput();
    input->centerPointer();
    focus = std::make_unique<FocusManager>();
    focus->input = input.get();
    focus->eventDelegate = &managerHooks;
    root.addChild(lower);
    root.addChild(upper);  // the last child is the topmost
  }
  void TearDown() override {
    // The manager goes first, since it points to the input service that the base destroys. The
    // children were made with new and are freed through root.
    focus.reset();
    root.deleteChildren();
    InputTest::TearDown();
  }

  // An engine turn as the focus manager sees it.
  void frame() {
    // Polling comes first so that the update sees the input of the same turn.
    turn();
    focus->update(&root);
  }
  // Events since the last call.
  std::vector<std::string> events() { return std::exchange(log, {}); }

  std::vector<std::string> log;
  Pickable root{"root", &log};
  Pickable* lower = new Pickable("lower", &log, true);
  Pickable* upper = new Pickable("upper", &log, true);
  Pickable managerHooks{"manager", &log};
  Pickable elsewhere{"elsewhere", &log};
  std::unique_ptr<FocusManager> focus;
};

}  // namespace

TEST_F(FocusManagerTest, APressMovesTheFocusAndAReleaseInPlaceClicks) {
  focus->setFocus(&elsewhere);
  EXPECT_THAT(events(), ElementsAre("elsewhere:e3"));
  input->onMouseMove(400, 240);
  frame();
  input->onMouseButtonDown(400, 240, 0);
  input->onMouseButtonUp(400, 240, 0);
  events();
  // Press and release were queued in one turn but take effect in successive frames, so a quick
  // click still gives both events.
  frame();  // pressed
  EXPECT_EQ(focus->getHover(), upper);
  EXPECT_EQ(focus->getFocus(), upper);
  // The old focus hears of its loss first. It has no parent, so it gets no lines for the way down
  // or up.
  EXPECT_THAT(events(), ElementsAre("elsewhere:e2>upper", "root:d3", "upper:e3", "root:u3"));
  frame();  // released
  EXPECT_THAT(events(), ElementsAre("root:d4", "upper:e4", "root:u4"));
  frame();
  EXPECT_THAT(events(), IsEmpty());
}

TEST_F(FocusManagerTest, DraggingSendsMoveAndDragEventsAndNoClick) {
  frame();
  input->onMouseButtonDown(400, 240, 0);
  frame();
  events();
  for (int step = 1; step <= 3; ++step) {
    input->onMouseMove(400 + 10 * step, 240);
    frame();
    // Each step delivers two events, and each makes the full trip through root.
    EXPECT_THAT(events(), ElementsAre("root:d7", "upper:e7", "root:u7", "root:d5", "upper:e5", "root:u5"));
  }
  input->onMouseButtonUp(430, 240, 0);
  frame();
  EXPECT_THAT(events(), IsEmpty());
  EXPECT_FALSE(input->getContact(0)->bClicked);
}

TEST_F(FocusManagerTest, APressOnEmptySpaceClearsTheFocus) {
  focus->setFocus(upper);
  // With both flags off nothing is picked, as root's own flag is false from the start.
  upper->bUnder = lower->bUnder = false;
  input->onMouseMove(10, 10);
  frame();
  input->onMouseButtonDown(10, 10, 0);
  events();
  frame();
  EXPECT_EQ(focus->getFocus(), nullptr);
  EXPECT_THAT(events(), ElementsAre("root:d2>null", "upper:e2>null", "root:u2>null"));
}

TEST_F(FocusManagerTest, KeysWithoutAFocusReachOnlyTheManager) {
  frame();  // acquires the keyboard
  // DirectInput marks a pressed key with the high bit. Nothing clears it here, so the key stays
  // held in the later frames.
  devices().keys[DIK_RETURN] = 0x80;
  frame();
  EXPECT_THAT(events(), ElementsAre("manager:e6"));
  frame();  // held, not yet repeating
  EXPECT_THAT(events(), IsEmpty());
  input->charTyped(u'q');
  frame();
  // A typed character arrives as the same event type as a key press.
  EXPECT_THAT(events(), ElementsAre("manager:e6"));
}

TEST_F(FocusManagerTest, TabPicksTheObjectBeneathTheTopmost) {
  frame();
  devices().keys[DIK_TAB] = 0x80;
  // Tab is still held when the button goes down, so the press also lands on the lower object.
  frame();
  EXPECT_EQ(focus->getHover(), lower);
  input->onMouseButtonDown(400, 240, 0);
  frame();
  EXPECT_EQ(focus->getFocus(), lower);
}

TEST_F(FocusManagerTest, AHandledEventStopsTheDelivery) {
  focus->setFocus(upper);
  events();
  root.bHandles = true;
  EXPECT_TRUE(focus->deliverEvent(FOCUS_EVENT_KEY, focus.get(), upper));
  // Handled on the way down, so the target never sees it. In the second case the target handles
  // it, and root gets no event on the way up.
  EXPECT_THAT(events(), ElementsAre("root:d6"));
  root.bHandles = false;
  upper->bHandles = true;
  EXPECT_TRUE(focus->deliverEvent(FOCUS_EVENT_KEY, focus.get(), upper));
  EXPECT_THAT(events(), ElementsAre("root:d6", "upper:e6"));
}

TEST_F(FocusManagerTest, ADestroyedFocusIsDroppedSilently) {
  focus->setFocus(upper);
  events();
  // root must forget the object as well, because TearDown deletes the children that are left.
  delete upper;
  upper = nullptr;
  EXPECT_EQ(focus->getFocus(), nullptr);
  EXPECT_THAT(events(), IsEmpty());
  focus->setFocus(lower);
  // No loss is reported first, as the former focus no longer exists.
  EXPECT_THAT(events(), ElementsAre("root:d3", "lower:e3", "root:u3"));
}

TEST_F(FocusManagerTest, NoRoleStaysCurrentAfterAnUpdate) {
  NoRole role;
  coreServices().currentRole = &role;
  frame();
  EXPECT_EQ(coreServices().currentRole, nullptr);
}
