#include "runtime/TimeKeeper.h"

#include <algorithm>
#include <cmath>

#include "core/Logger.h"
#include "core/TextFormat.h"
#include "platform/Clock.h"
#include "runtime/Xaf.h"

namespace {

// Counter ticks of the platform clock: nanoseconds.
constexpr std::int64_t kCounterFrequency = 1000000000;
// The range of wait resolutions the platform offers, in milliseconds. Deadline waits on the
// monotonic clock honour any delay, so the finest the engine asks for is always available.
constexpr std::int32_t kTimerPeriodMin = 1;
constexpr std::int32_t kTimerPeriodMax = 1000000;
// Physical time at which the counter's rate is checked once.
constexpr double kCalibrationTime = 5.0;
// A counter running this much faster than the reference clock gets its period corrected.
constexpr double kLargestDrift = 0.02;

void logPhysicalTime(const UString& text) { logMessage("TimeKeeper::getPhysicalTime", text); }

}  // namespace

XAF_REGISTER_CLASS_NO_FACTORY(TimeKeeper, TimeKeeper)

TimeKeeper::TimeKeeper() : TimeKeeper(monotonicClock()) {}

TimeKeeper::TimeKeeper(Clock& clock) : clock(clock) {
  XAF_LOG(u"Starting...");
  XAF_LOG(formatString(u"Multimedia timer granularity: wPeriodMin=%d", kTimerPeriodMin));
  XAF_LOG(formatString(u"Multimedia timer granularity: wPeriodMax=%d", kTimerPeriodMax));
  const std::int32_t timerGranularity = std::clamp(1, kTimerPeriodMin, kTimerPeriodMax);
  XAF_LOG(formatString(u"Using a timer granularity of %d ms.", timerGranularity));

  // Both origins are taken together: the reference clock then starts from 0 with the counter, and
  // the sleep measurement below already reads small times on either clock.
  absoluteTimeOrigin = static_cast<double>(clock.referenceMilliseconds()) / 1000.0;
  if (!clock.hasHighResolutionCounter()) {
    XAF_LOG(u"QueryPerformanceFrequency failed (no high-performance counter available).");
  } else {
    counterFrequency = kCounterFrequency;
    XAF_LOG(formatString(u"Created high performance counter, %I64d Hz.", counterFrequency));
    timerPeriod = 1.0 / static_cast<double>(counterFrequency);
    bHighResolution = true;
    counterOrigin = clock.counterNanoseconds();
  }

  clock.sleepFor(1000000);
  double t1 = getPhysicalTime();
  clock.sleepFor(1000000);
  double t2 = getPhysicalTime();
  XAF_LOG(formatString(u"sleep() accuracy: %.3lf ms.", (t2 - t1 - 0.001) * 1000.0));

  XAF_LOG(formatString(u"absoluteTimeOrigin: %.6lf.", absoluteTimeOrigin));
  XAF_LOG(u"Started.");
}

TimeKeeper::~TimeKeeper() {}

double TimeKeeper::getAbsoluteTime() const {
  return static_cast<double>(clock.referenceMilliseconds()) / 1000.0 - absoluteTimeOrigin;
}

double TimeKeeper::getPhysicalTime() {
  double t = bHighResolution ? static_cast<double>(clock.counterNanoseconds() - counterOrigin) * timerPeriod
                             : getAbsoluteTime();
  if (!bCalibrated && t > kCalibrationTime) calibrate(t);
  if (t < lastPhysicalTime) t = lastPhysicalTime;
  lastPhysicalTime = t;
  return t;
}

void TimeKeeper::calibrate(double t) {
  logPhysicalTime(u"Calibrating timerPeriod...");
  double a = getAbsoluteTime();
  logPhysicalTime(formatString(u"getAbsoluteTime() delta: %.9lf", a));
  logPhysicalTime(formatString(u"QueryPerformanceCounter() delta: %.9lf", t));
  double drift = a > 0.0 ? (t - a) / a : 0.0;
  logPhysicalTime(formatString(u"QueryPerformanceCounter() drift: %.9lf%%", drift * 100.0));
  // Only a counter that runs fast is corrected. The new origin and period give the same time for
  // the current counter reading, so time continues without a jump at the reference clock's rate.
  if (drift > kLargestDrift) {
    logPhysicalTime(u"WARNING: Skew is too great. Calibrating...");
    auto counterDrift = static_cast<std::int64_t>(static_cast<double>(counterFrequency) * t * drift);
    logPhysicalTime(formatString(u"HPCdrift: %I64d", counterDrift));
    double scale = a / t;
    logPhysicalTime(formatString(u"Period scaling factor: %.6lf", scale));
    timerPeriod *= scale;
    counterOrigin -= counterDrift;
    double adjusted = static_cast<double>(clock.counterNanoseconds() - counterOrigin) * timerPeriod;
    logPhysicalTime(formatString(u"QueryPerformanceCounter() delta (after adjustment): %.9lf", adjusted));
  }
  bCalibrated = true;
}

double TimeKeeper::getTime() { return getPhysicalTime() - discardedTime; }

void TimeKeeper::sleepUntil(double time) {
  double remaining = time - getTime();
  if (remaining <= 0.0) return;
  // Counter ticks for that much time at the (possibly corrected) period.
  double ticks = bHighResolution ? remaining / timerPeriod : remaining * static_cast<double>(kCounterFrequency);
  clock.sleepUntil(clock.counterNanoseconds() + static_cast<std::int64_t>(std::ceil(ticks)));
}

void TimeKeeper::onXAFmodeChange(std::int32_t oldMode, std::int32_t newMode) {
  // Ticking while paused keeps the paused time in game time; only the frozen time is left out.
  const bool bTickWhilePaused = xaf && xaf->bTickWhilePaused;
  const std::int32_t runningMode = bTickWhilePaused ? MODE_PAUSED : MODE_OK;
  if (oldMode == runningMode && newMode == runningMode - 1) {
    discardStartTime = getPhysicalTime();
    XAF_LOG(formatString(u"Starting to discard time at %.3lf.", discardStartTime));
  } else if (oldMode == runningMode - 1 && newMode == runningMode) {
    discardedTime += getPhysicalTime() - discardStartTime;
    XAF_LOG(formatString(u"Discarded time is now %.3lf.", discardedTime));
  }
}
