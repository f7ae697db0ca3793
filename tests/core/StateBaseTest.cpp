/*
 * Runs a state machine through scripted requests and ticks and compares its whole visible state
 * after each step. setState either switches at once or stores a target and a delay, which later
 * ticks use up; onStateChange fires on the switch, not on the request. Steps of one script build
 * on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/StateBase.h"

namespace {

class CountingMachine : public StateBase {
 public:
  // Counts completed switches, so requests that are ignored, replaced or still waiting do not
  // show.
  void onStateChange() override { ++changes; }
  int changes = 0;
};

// One step of a script: a request (setState) or a tick, then the machine as it must be.
struct Step {
  enum Kind { SET, TICK } kind;
  int requested;  // SET only
  double time;    // the delay for SET, dt for TICK
  int state;
  double timeInState;
  int stateGoto;
  int changes;
};

struct Script {
  const char* what;
  std::vector<Step> steps;
};

constexpr Step::Kind SET = Step::SET;
constexpr Step::Kind TICK = Step::TICK;

// With a delay of 2.0 and ticks of 0.5, the fourth tick reaches zero and switches. That tick sets
// timeInState to 0.0 rather than adding its 0.5, and stateGoto keeps the reached state afterwards.
const Script scripts[] = {
    {"a request for state 0 on a new machine does nothing", {{SET, 0, 0.0, 0, 0.0, 0, 0}}},
    {"a delayed switch happens on the tick that uses up the delay",
     {{SET, 5, 2.0, 0, 0.0, 5, 0},
      {TICK, 0, 0.5, 0, 0.5, 5, 0},
      {TICK, 0, 0.5, 0, 1.0, 5, 0},
      {TICK, 0, 0.5, 0, 1.5, 5, 0},
      {TICK, 0, 0.5, 5, 0.0, 5, 1},
      {TICK, 0, 0.5, 5, 0.5, 5, 1}}},
    {"repeating the pending request is ignored: the delay keeps running",
     {{SET, 5, 2.0, 0, 0.0, 5, 0}, {SET, 5, 0.0, 0, 0.0, 5, 0}, {TICK, 0, 1.0, 0, 1.0, 5, 0}}},
    {"an immediate request for another state drops the pending one",
     {{SET, 5, 2.0, 0, 0.0, 5, 0}, {SET, 6, 0.0, 6, 0.0, 6, 1}, {TICK, 0, 5.0, 6, 5.0, 6, 1}}},
    {"a negative delay switches at once", {{TICK, 0, 1.0, 0, 1.0, 0, 0}, {SET, 3, -1.0, 3, 0.0, 3, 1}}},
    {"the current state with nothing pending is ignored",
     {{SET, 2, 0.0, 2, 0.0, 2, 1}, {TICK, 0, 0.25, 2, 0.25, 2, 1}, {SET, 2, 0.0, 2, 0.25, 2, 1}}},
    {"a later delayed request replaces the pending one",
     {{SET, 5, 2.0, 0, 0.0, 5, 0}, {SET, 7, 0.5, 0, 0.0, 7, 0}, {TICK, 0, 0.5, 7, 0.0, 7, 1}}},
};

TEST(StateBase, DelayedSwitches) {
  for (const Script& script : scripts) {
    SCOPED_TRACE(script.what);
    // A fresh machine for each script, so nothing carries over.
    CountingMachine m;
    int index = 0;
    for (const Step& step : script.steps) {
      if (step.kind == Step::SET)
        m.setState(step.requested, step.time);
      else
        m.tick(0.0, step.time);
      SCOPED_TRACE(index++);
      EXPECT_EQ(step.state, m.state);
      EXPECT_DOUBLE_EQ(step.timeInState, m.timeInState);
      EXPECT_EQ(step.stateGoto, m.stateGoto);
      EXPECT_EQ(step.changes, m.changes);
    }
  }
}

TEST(StateBase, StateLeftKeepsItsValueAfterTheSwitch) {
  CountingMachine m;
  m.setState(4, 0.3);
  m.tick(0.0, 0.5);
  EXPECT_EQ(4, m.state);
  // 0.3 - 0.5 leaves -0.2. The next tick finds this negative rest still there and must not take it
  // for a second expiry, so changes stays at 1.
  EXPECT_DOUBLE_EQ(-0.2, m.stateLeft);
  m.tick(0.0, 0.5);
  EXPECT_EQ(1, m.changes);
}

}  // namespace
