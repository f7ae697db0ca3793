/*
 * Checks how XafTimer paces frames, with the clock held by LogCapture standing in for real time. A
 * test calls start() with an interval in seconds, may advance the clock to stand for the frame's
 * work, then calls wait() and reads frameStart and lateness.
 */
#include <gtest/gtest.h>

#include "runtime/TimeKeeper.h"
#include "runtime/XafTimer.h"
#include "support/LogCapture.h"

namespace {

class XafTimerTest : public testing::Test {
 protected:
  // Members are constructed in this order, so the clock exists before timeKeeper takes it, and
  // timeKeeper before timer.
  LogCapture capture;
  TimeKeeper timeKeeper{capture.clock};
  XafTimer timer{timeKeeper};
};

TEST_F(XafTimerTest, WaitsForTheRestOfTheIntervalAndRecordsLateness) {
  struct Case {
    const char* what;
    double interval;
    double work;               // seconds the frame took before waiting
    std::int64_t overshootNs;  // how late the sleep wakes
    bool bSleeps;
    double lateness;
    double step;  // frameStart - previousFrameStart afterwards
  };
  // An overrun is not slept off: 50 ms of work against 16.7 ms gives a lateness of 33.3 ms and a
  // full 50 ms step.
  const Case cases[] = {
      {"frame longer than 1 ms", 0.001, 0.002, 0, false, 0.001, 0.002},
      {"50 ms frame at 60 Hz", 1.0 / 60, 0.050, 0, false, 0.050 - 1.0 / 60, 0.050},
      {"short frame at 60 Hz", 1.0 / 60, 0.005, 0, true, 0.0, 1.0 / 60},
      {"wake-up 2 ms late", 1.0 / 60, 0.005, 2000000, true, 0.002, 1.0 / 60 + 0.002},
      {"exactly on time", 0.010, 0.010, 0, false, 0.0, 0.010},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    capture.clock.setSleepOvershootNanoseconds(c.overshootNs);
    timer.start(c.interval);
    const double start = timer.frameStart;
    capture.clock.advanceSeconds(c.work);
    // The count runs on across rows, so only its growth during wait() tells whether this row
    // slept.
    const int sleeps = capture.clock.getSleepCount();
    timer.wait();
    EXPECT_EQ(c.bSleeps, capture.clock.getSleepCount() > sleeps);
    EXPECT_NEAR(c.lateness, timer.lateness, 1e-6);
    EXPECT_EQ(start, timer.previousFrameStart);
    EXPECT_NEAR(c.step, timer.frameStart - timer.previousFrameStart, 1e-6);
  }
}

TEST_F(XafTimerTest, FrameStartsKeepToTheGridWithoutDrift) {
  timer.start(0.01);
  const double start = timer.frameStart;
  for (int frame = 1; frame <= 1000; ++frame) {
    capture.clock.advanceSeconds(0.003);
    timer.wait();
  }
  // 1000 frames of 10 ms make 10 s; a steady error of just over 1 ns per frame would already break
  // this tolerance.
  EXPECT_NEAR(start + 10.0, timer.frameStart, 1e-6);
  EXPECT_NEAR(0.0, timer.lateness, 1e-6);
}

TEST_F(XafTimerTest, AnIntervalOverASecondWaitsOneSecondAndWarns) {
  timer.start(5.0);
  const double start = timer.frameStart;
  timer.wait();
  EXPECT_NEAR(start + 1.0, timer.frameStart, 1e-6);
  // Lateness is negative when the wait ends early: 1 s waited minus 5 s asked.
  EXPECT_NEAR(-4.0, timer.lateness, 1e-6);
  EXPECT_EQ("XafTimer::wait(): Warning: WaitForSingleObject timed out!", capture.texts().back());
}

}  // namespace
