#pragma once
// The clocks the engine reads and sleeps on. Everything that measures or waits takes a Clock, so
// tests drive time with a FakeClock and never wait on wall time.
//
// Two monotonic readings are offered: a high-resolution counter in nanoseconds (the engine's
// frame clock) and a millisecond reference clock (what the log stamps its lines with and what the
// counter's rate is checked against). Both are 64-bit and never wrap.

#include <cstdint>

class Clock {
 public:
  virtual ~Clock() = default;

  // False when there is no high-resolution counter; time then comes from the reference clock.
  virtual bool hasHighResolutionCounter() const = 0;
  // The high-resolution counter in nanoseconds from an arbitrary origin.
  virtual std::int64_t counterNanoseconds() const = 0;
  // The reference clock in milliseconds from an arbitrary origin.
  virtual std::uint64_t referenceMilliseconds() const = 0;
  // Wall-clock seconds since 1970, UTC.
  virtual std::int64_t utcSeconds() const = 0;

  // Returns once the counter has reached the deadline; at once when it already has.
  virtual void sleepUntil(std::int64_t deadlineNanoseconds) = 0;
  // Sleeps for the given time, measured as an absolute deadline on the counter.
  void sleepFor(std::int64_t nanoseconds) { sleepUntil(counterNanoseconds() + nanoseconds); }
};

// The system's monotonic clock (CLOCK_MONOTONIC) and sleeps to absolute deadlines on it.
class MonotonicClock final : public Clock {
 public:
  bool hasHighResolutionCounter() const override { return true; }
  std::int64_t counterNanoseconds() const override;
  std::uint64_t referenceMilliseconds() const override;
  std::int64_t utcSeconds() const override;
  void sleepUntil(std::int64_t deadlineNanoseconds) override;
};

// The clock the program runs on. It keeps no state of its own.
Clock& monotonicClock();

// A clock that moves only when told to. Sleeping advances it to the deadline at once (plus an
// optional overshoot), and its counter may be set to run at a different rate from the reference
// clock, as a badly calibrated counter would.
class FakeClock final : public Clock {
 public:
  bool hasHighResolutionCounter() const override { return bHighResolution; }
  std::int64_t counterNanoseconds() const override;
  std::uint64_t referenceMilliseconds() const override;
  std::int64_t utcSeconds() const override { return utc; }
  void sleepUntil(std::int64_t deadlineNanoseconds) override;

  // Moves both readings on by the given reference time (the counter scaled by its rate).
  void advanceNanoseconds(std::int64_t nanoseconds);
  void advanceMilliseconds(std::int64_t milliseconds) { advanceNanoseconds(milliseconds * 1000000); }
  void advanceSeconds(double seconds);

  // Puts the reference clock at the given reading, the counter moving along with it.
  void setReferenceMilliseconds(std::uint64_t milliseconds);
  void setHighResolutionCounter(bool available) { bHighResolution = available; }
  // Counter nanoseconds per reference nanosecond; 1.0 by default.
  void setCounterRate(double rate) { counterRate = rate; }
  // How much later than its deadline every sleep returns.
  void setSleepOvershootNanoseconds(std::int64_t nanoseconds) { sleepOvershoot = nanoseconds; }
  void setUtcSeconds(std::int64_t seconds) { utc = seconds; }

  // Number of sleeps that had to wait, and the time they waited in total (counter nanoseconds).
  int getSleepCount() const { return sleepCount; }
  std::int64_t getSleptNanoseconds() const { return sleptNanoseconds; }

 private:
  bool bHighResolution = true;
  double counterRate = 1.0;
  std::int64_t referenceNanoseconds = 0;
  double counterValue = 0.0;
  std::int64_t sleepOvershoot = 0;
  std::int64_t utc = 0;
  int sleepCount = 0;
  std::int64_t sleptNanoseconds = 0;
};
