/*
 * Spaces frame starts by sleeping away whatever is left of the interval; start() has to come
 * before the first wait(), which measures from the stored frameStart.
 */
#include "runtime/XafTimer.h"

#include "core/Logger.h"
#include "runtime/TimeKeeper.h"

namespace {

// The longest a single wait lasts; a longer interval is cut short with a warning.
constexpr double kLongestWait = 1.0;

}  // namespace

XafTimer::XafTimer(TimeKeeper& timeKeeper) : timeKeeper(timeKeeper) {}

void XafTimer::start(double interval) {
  frameStart = previousFrameStart = timeKeeper.getTime();
  frameInterval = interval;
}

void XafTimer::wait() {
  const double deadline = frameStart + frameInterval;
  const double now = timeKeeper.getTime();
  const double remaining = deadline - now;
  if (remaining > kLongestWait) {
    timeKeeper.sleepUntil(now + kLongestWait);
    XAF_LOG(u"Warning: WaitForSingleObject timed out!");
  } else if (remaining > 0.0) {
    timeKeeper.sleepUntil(deadline);
  }
  const double started = timeKeeper.getTime();
  // A wait cut short ends before the deadline, so lateness turns negative: 3 s remaining gives
  // about -2.
  lateness = started - deadline;
  previousFrameStart = frameStart;
  frameStart = started;
}
