#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "core/CoreServices.h"
#include "core/ObjectList.h"
#include "runtime/TimeKeeper.h"
#include "support/LogCapture.h"

namespace {

TEST(TimeKeeper, ConstructionLogsItsSetUp) {
  LogCapture capture;
  capture.clock.setReferenceMilliseconds(7000);
  capture.clock.setSleepOvershootNanoseconds(250000);
  TimeKeeper timeKeeper(capture.clock);
  const std::string name = "TimeKeeper::TimeKeeper(): ";
  const std::vector<std::string> expected = {
      name + "Starting...",
      name + "Multimedia timer granularity: wPeriodMin=1",
      name + "Multimedia timer granularity: wPeriodMax=1000000",
      name + "Using a timer granularity of 1 ms.",
      name + "Created high performance counter, 1000000000 Hz.",
      name + "sleep() accuracy: 0.250 ms.",
      name + "absoluteTimeOrigin: 7.000000.",
      name + "Started.",
  };
  EXPECT_EQ(expected, capture.texts());
  EXPECT_TRUE(timeKeeper.isHighResolution());
  // Two measured sleeps of 1.25 ms each have passed since construction.
  EXPECT_NEAR(0.0025, timeKeeper.getTime(), 1e-9);
  capture.clock.advanceSeconds(1.5);
  EXPECT_NEAR(1.5025, timeKeeper.getTime(), 1e-9);
}

TEST(TimeKeeper, FastCounterIsCorrectedOnceWithoutAJump) {
  LogCapture capture;
  capture.clock.setCounterRate(1.1);
  TimeKeeper timeKeeper(capture.clock);
  double previous = timeKeeper.getPhysicalTime();
  while (!timeKeeper.isCalibrated()) {
    capture.clock.advanceSeconds(0.25);
    double t = timeKeeper.getPhysicalTime();
    EXPECT_GE(t, previous);
    previous = t;
  }
  // The calibrating call returned the counter's own time, and the next reading continues from it.
  EXPECT_GT(previous, 5.0);
  EXPECT_NEAR(previous, timeKeeper.getPhysicalTime(), 1e-6);
  const std::vector<std::string> texts = capture.texts();
  EXPECT_TRUE(hasLine(texts, "TimeKeeper::getPhysicalTime(): Calibrating timerPeriod..."));
  EXPECT_TRUE(hasLine(texts, "TimeKeeper::getPhysicalTime(): WARNING: Skew is too great. Calibrating..."));
  // The reference clock counts whole milliseconds, so the measured drift is 10 % within that.
  const auto drift = std::find_if(texts.begin(), texts.end(), [](const std::string& text) {
    return text.starts_with("TimeKeeper::getPhysicalTime(): QueryPerformanceCounter() drift: 10.0");
  });
  EXPECT_NE(texts.end(), drift);
  EXPECT_NEAR(1e-9 / 1.1, timeKeeper.getTimerPeriod(), 1e-9 / 1.1 * 0.001);

  // From now on time advances at the reference clock's rate, and the check does not run again.
  const std::size_t lines = texts.size();
  capture.clock.advanceSeconds(10.0);
  EXPECT_NEAR(previous + 10.0, timeKeeper.getPhysicalTime(), 0.01);
  EXPECT_EQ(lines, capture.texts().size());
}

TEST(TimeKeeper, SlowOrAccurateCounterIsLeftAlone) {
  for (double rate : {1.0, 1.01, 0.95}) {
    SCOPED_TRACE(rate);
    LogCapture capture;
    capture.clock.setCounterRate(rate);
    TimeKeeper timeKeeper(capture.clock);
    capture.clock.advanceSeconds(6.0);
    timeKeeper.getPhysicalTime();
    EXPECT_TRUE(timeKeeper.isCalibrated());
    EXPECT_EQ(1e-9, timeKeeper.getTimerPeriod());
    EXPECT_FALSE(hasLine(capture.texts(), "TimeKeeper::getPhysicalTime(): WARNING: Skew is too great. Calibrating..."));
  }
}

TEST(TimeKeeper, WithoutACounterTimeFollowsTheReferenceClockFromZero) {
  LogCapture capture;
  capture.clock.setHighResolutionCounter(false);
  capture.clock.setReferenceMilliseconds(3600000);  // the machine has been up for an hour
  TimeKeeper timeKeeper(capture.clock);
  EXPECT_FALSE(timeKeeper.isHighResolution());
  EXPECT_TRUE(
      hasLine(capture.texts(),
              "TimeKeeper::TimeKeeper(): QueryPerformanceFrequency failed (no high-performance counter available)."));
  EXPECT_NEAR(0.002, timeKeeper.getTime(), 1e-9);
  capture.clock.advanceSeconds(1.0);
  EXPECT_NEAR(1.002, timeKeeper.getTime(), 1e-9);
  timeKeeper.sleepUntil(2.5);
  EXPECT_NEAR(2.5, timeKeeper.getTime(), 1e-6);
}

// Engine mode steps from running to frozen and back, with time passing at each mode: without an
// engine that ticks while paused, the time away from running stays out of game time.
TEST(TimeKeeper, ModeStepsDiscardTimeAwayFromRunning) {
  LogCapture capture;
  ObjectList objects;
  ObjectList* previous = std::exchange(coreServices().objectList, &objects);
  TimeKeeper timeKeeper(capture.clock);
  coreServices().objectList = previous;

  capture.clock.advanceSeconds(1.0);
  const double before = timeKeeper.getTime();
  // The engine reaches the time keeper through the list of all objects.
  for (int round = 0; round < 2; ++round) {
    objects.notifyXAFmodeChange(3, 2);
    capture.clock.advanceSeconds(10.0);
    objects.notifyXAFmodeChange(2, 1);
    capture.clock.advanceSeconds(5.0);
    objects.notifyXAFmodeChange(1, 2);
    capture.clock.advanceSeconds(2.0);
    objects.notifyXAFmodeChange(2, 3);
    capture.clock.advanceSeconds(3.0);
  }
  EXPECT_NEAR(before + 6.0, timeKeeper.getTime(), 1e-6);

  std::vector<std::string> logged;
  for (const std::string& text : capture.texts())
    if (text.starts_with("TimeKeeper::onXAFmodeChange(): ")) logged.push_back(text);
  const std::vector<std::string> expected = {
      "TimeKeeper::onXAFmodeChange(): Starting to discard time at 1.002.",
      "TimeKeeper::onXAFmodeChange(): Discarded time is now 17.000.",
      "TimeKeeper::onXAFmodeChange(): Starting to discard time at 21.002.",
      "TimeKeeper::onXAFmodeChange(): Discarded time is now 34.000.",
  };
  EXPECT_EQ(expected, logged);
}

TEST(TimeKeeper, IsARegisteredEngineObject) {
  LogCapture capture;
  ObjectList objects;
  ObjectList* previous = std::exchange(coreServices().objectList, &objects);
  TimeKeeper timeKeeper(capture.clock);
  coreServices().objectList = previous;
  EXPECT_EQ(0, objects.indexOf(&timeKeeper));
  const RuntimeClass* record = timeKeeper.getClass();
  EXPECT_EQ(RuntimeClassManager::getInstance()->findByName(u"TimeKeeper"), record);
  EXPECT_EQ(0xC793726Bu, record->classID);
  EXPECT_EQ(nullptr, record->parent);
  EXPECT_EQ(nullptr, record->factory);
}

}  // namespace
