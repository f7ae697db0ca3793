/*
 * Raises real signals in the test process and checks that they turn into a pending close request
 * that takeRequest reports once.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include "platform/CloseRequestSignals.h"

namespace {

TEST(CloseRequestSignals, EachSignalBecomesOneRequest) {
  // Must be alive before the first raise, because the default action of both signals ends the
  // process.
  platform::CloseRequestSignals signals;
  EXPECT_FALSE(platform::CloseRequestSignals::takeRequest());
  for (int signal : {SIGTERM, SIGINT}) {
    ASSERT_EQ(0, ::raise(signal));
    EXPECT_TRUE(platform::CloseRequestSignals::takeRequest());
    EXPECT_FALSE(platform::CloseRequestSignals::takeRequest());
  }
  // Two arrivals before the pump looks are one close.
  ::raise(SIGTERM);
  ::raise(SIGTERM);
  EXPECT_TRUE(platform::CloseRequestSignals::takeRequest());
  EXPECT_FALSE(platform::CloseRequestSignals::takeRequest());
}

}  // namespace
