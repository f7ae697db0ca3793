#pragma once
// The engine's clock service. It reads the high-resolution counter of its Clock, checks the
// counter's rate once against the reference clock and corrects a counter that runs fast, and never
// lets time go backwards. Game time is physical time without the discarded time: the time away
// from normal running (or, with the engine's bTickWhilePaused, only the time with the device lost),
// which it learns of through the engine's mode steps.

#include <cstdint>

#include "core/TimeSource.h"
#include "core/XafBase.h"

class Clock;

class TimeKeeper : public XafBase, public TimeSource {
  XAF_DECLARE_CLASS(TimeKeeper)

 public:
  // Runs on the program's monotonic clock.
  TimeKeeper();
  // Runs on the given clock; logs its set-up and measures how long a 1 ms sleep takes.
  explicit TimeKeeper(Clock& clock);
  ~TimeKeeper() override;

  TimeKeeper(const TimeKeeper&) = delete;
  TimeKeeper& operator=(const TimeKeeper&) = delete;

  // Seconds since construction, never less than a value returned before.
  double getPhysicalTime();
  // Seconds on the reference clock since construction.
  double getAbsoluteTime() const;
  // Game time: physical time without the discarded time.
  double getTime() override;
  // Returns once game time has reached the given time; at once when it already has.
  void sleepUntil(double time);
  // Starts or stops discarding time on the engine's mode steps.
  void onXAFmodeChange(std::int32_t oldMode, std::int32_t newMode) override;

  bool isHighResolution() const { return bHighResolution; }
  bool isCalibrated() const { return bCalibrated; }
  double getTimerPeriod() const { return timerPeriod; }

 private:
  // The one-time check of the counter's rate against the reference clock, at physical time t.
  void calibrate(double t);

  Clock& clock;
  std::int64_t counterOrigin = 0;     // counter reading that counts as time 0
  std::int64_t counterFrequency = 0;  // counter ticks per second
  double timerPeriod = 0.0;           // seconds per tick, 1 / counterFrequency until calibrated
  bool bHighResolution = false;       // a high-resolution counter is available
  double discardStartTime = 0.0;      // physical time when discarding began
  double discardedTime = 0.0;         // seconds left out of game time
  double lastPhysicalTime = 0.0;      // the last value getPhysicalTime returned
  double absoluteTimeOrigin = 0.0;    // reference clock at construction, seconds
  bool bCalibrated = false;
};
