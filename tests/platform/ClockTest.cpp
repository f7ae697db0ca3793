/*
 * Checks that the real clock's readings share one time base, and that sleeping on the fake clock
 * advances it exactly as far as its counter rate demands.
 */
#include <gtest/gtest.h>

#include "platform/Clock.h"

namespace {

TEST(MonotonicClock, ReadingsAgreeAndAPassedDeadlineDoesNotSleep) {
  Clock& clock = monotonicClock();
  const std::int64_t before = clock.counterNanoseconds();
  // Read between the two counter readings, so it must lie between them once they are cut to
  // milliseconds.
  const std::uint64_t milliseconds = clock.referenceMilliseconds();
  clock.sleepUntil(before - 1000000);
  clock.sleepFor(0);
  const std::int64_t after = clock.counterNanoseconds();
  EXPECT_GE(after, before);
  EXPECT_GE(milliseconds, static_cast<std::uint64_t>(before / 1000000));
  EXPECT_LE(milliseconds, static_cast<std::uint64_t>(after / 1000000));
  EXPECT_GT(clock.utcSeconds(), 1400000000);
}

TEST(FakeClock, SleepReachesTheDeadlineOnAFastCounter) {
  FakeClock clock;
  // The counter gains 1.1 ns per reference nanosecond, so reaching 1000000000 takes about
  // 909090909 ns, which reads as 909 ms.
  clock.setCounterRate(1.1);
  clock.sleepUntil(1000000000);
  EXPECT_GE(clock.counterNanoseconds(), 1000000000);
  EXPECT_LE(clock.counterNanoseconds(), 1000000002);
  EXPECT_EQ(909u, clock.referenceMilliseconds());
  EXPECT_EQ(1, clock.getSleepCount());
  clock.sleepUntil(5);
  EXPECT_EQ(1, clock.getSleepCount());
}

}  // namespace
