/*
 * Checks that the network takes its time from the time keeper through an adapter, so both agree
 * after the clock has moved.
 */
#include <gtest/gtest.h>

#include "../support/LogCapture.h"
#include "net/XafNetwork.h"
#include "runtime/TimeKeeperNetClock.h"

namespace {

TEST(TimeKeeperNetClock, NetworkTimeIsTheTimeKeepersGameTime) {
  LogCapture capture;
  TimeKeeper timeKeeper(capture.clock);
  TimeKeeperNetClock netClock(timeKeeper);
  XafNetwork network(netClock);
  capture.clock.advanceSeconds(2.5);
  const double expected = timeKeeper.getTime();
  EXPECT_DOUBLE_EQ(expected, network.getTime());
  EXPECT_GE(network.getTime(), 2.5);
}

}  // namespace
