/*
 * Reads and sleeps on the system's monotonic clock, and simulates the same interface for tests.
 * Both MonotonicClock readings come from one source, so they share an origin. In FakeClock every
 * movement of time goes through advanceNanoseconds, which keeps the reference and the scaled
 * counter in step, while the UTC value stays as set.
 */
#include "platform/Clock.h"

#include <cerrno>
#include <cmath>
#include <ctime>

namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1000000000;

std::int64_t readMonotonic() {
  struct timespec now;
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

}  // namespace

// --- MonotonicClock ---

std::int64_t MonotonicClock::counterNanoseconds() const { return readMonotonic(); }

std::uint64_t MonotonicClock::referenceMilliseconds() const {
  return static_cast<std::uint64_t>(readMonotonic() / 1000000);
}

std::int64_t MonotonicClock::utcSeconds() const { return static_cast<std::int64_t>(::time(nullptr)); }

void MonotonicClock::sleepUntil(std::int64_t deadlineNanoseconds) {
  // Such a deadline has already passed, and a negative one would give an invalid tv_nsec.
  if (deadlineNanoseconds <= 0) return;
  struct timespec deadline = {static_cast<time_t>(deadlineNanoseconds / kNanosecondsPerSecond),
                              static_cast<long>(deadlineNanoseconds % kNanosecondsPerSecond)};
  // An absolute deadline: a signal that interrupts the sleep does not stretch it.
  while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
}

Clock& monotonicClock() {
  static MonotonicClock clock;
  return clock;
}

// --- FakeClock ---

std::int64_t FakeClock::counterNanoseconds() const { return std::llround(counterValue); }

std::uint64_t FakeClock::referenceMilliseconds() const {
  return static_cast<std::uint64_t>(referenceNanoseconds / 1000000);
}

void FakeClock::advanceNanoseconds(std::int64_t nanoseconds) {
  referenceNanoseconds += nanoseconds;
  // The counter stays a double so that fractions survive many small steps; only reading it rounds.
  counterValue += static_cast<double>(nanoseconds) * counterRate;
}

void FakeClock::advanceSeconds(double seconds) {
  advanceNanoseconds(std::llround(seconds * static_cast<double>(kNanosecondsPerSecond)));
}

void FakeClock::setReferenceMilliseconds(std::uint64_t milliseconds) {
  // A reading earlier than the present one gives a negative step and moves both clocks back.
  advanceNanoseconds(static_cast<std::int64_t>(milliseconds) * 1000000 - referenceNanoseconds);
}

void FakeClock::sleepUntil(std::int64_t deadlineNanoseconds) {
  std::int64_t before = counterNanoseconds();
  if (deadlineNanoseconds <= before) return;
  // Reference time for the counter to reach the deadline, rounded up so that it does.
  double needed = std::ceil(static_cast<double>(deadlineNanoseconds - before) / counterRate);
  // At rate 1.5, 1000 counter nanoseconds need 667 of reference time. The overshoot is reference
  // time too, so it is scaled as well; the loop below makes up any shortfall from rounding. The
  // rate must be positive.
  advanceNanoseconds(static_cast<std::int64_t>(needed) + sleepOvershoot);
  while (counterNanoseconds() < deadlineNanoseconds) advanceNanoseconds(1);
  ++sleepCount;
  sleptNanoseconds += counterNanoseconds() - before;
}
