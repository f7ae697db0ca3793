// Wave 1 with four clients over links that lose 10 % to 30 % of the datagrams, 20 ms late with up
// to 60 ms of jitter, under three seeds each: no client goes a second without applying one of the
// server's network ticks. The longest gap of each run is printed.
//
// Each loss is a test of its own, so that the four run side by side.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "core/LocalRandom.h"
#include "session/GameController.h"
#include "support/EggTestSupport.h"
#include "support/ReplicationWorld.h"

namespace {

constexpr double LATENCY = 0.02;
constexpr double JITTER = 0.06;
constexpr char16_t const* NAMES[] = {u"Ann", u"Ben", u"Cyd", u"Dan"};

class WaveOneLossySoakTest : public sessiontest::SessionHarness, public testing::WithParamInterface<double> {
 protected:
  enemytest::Chickens chickens{*this};

  // Plays wave 1 of planet 1 with four clients at that loss; the longest stretch, in seconds,
  // in which some client applied no network tick.
  double longestGap(double loss, std::uint32_t seed) {
    restartSession();
    localRandomSeed() = seed;
    std::minstd_rand seeds(seed);
    session->network.setRandomSource([seeds]() mutable { return static_cast<std::uint32_t>(seeds()); });
    emulate(0.0, 0.0, 0.0);
    for (const char16_t* name : NAMES) join(name);
    setPlanet(1);
    emulate(LATENCY, JITTER, loss);
    // A client applies a tick up to a second late: what flies has flown on meanwhile.
    float16Tolerance = 600.0f * 20.0f * static_cast<float>(reptest::NET_TICK);
    float32Tolerance = float16Tolerance;
    // The gaps are measured here, each in full: the harness's own check that every client applied
    // a tick since the last one would stop the wave at the first gap of a second.
    waveCheckFrames = 5 * 60;

    std::map<const NetRole*, std::pair<int, int>> lastApplied;  // ticks applied, at which frame
    int longest = 0;
    onWaveFrame = [&](WaveRun& run) {
      for (NetRole* role : machines()) {
        if (role == &server()) continue;
        auto& [ticks, frame] = lastApplied[role];
        if (ticksApplied[role] != ticks) {
          ticks = ticksApplied[role];
          frame = run.frames;
        }
        longest = std::max(longest, run.frames - frame);
      }
    };
    WaveRun run = buildWave([](GameController& gc) { return gc.createClassicInitial(false); });
    playWave(run);
    onWaveFrame = nullptr;
    EXPECT_TRUE(run.bEnded) << "after " << run.frames << " frames";
    EXPECT_EQ("", run.firstDifference);
    return longest * reptest::FRAME;
  }
};

TEST_P(WaveOneLossySoakTest, NoClientGoesASecondWithoutApplyingATick) {
  const double loss = GetParam();
  for (const std::uint32_t seed : {11u, 22u, 33u}) {
    SCOPED_TRACE(testing::Message() << "loss " << loss * 100.0 << " %, seed " << seed);
    const double gap = longestGap(loss, seed);
    std::printf("loss %2.0f %%, seed %u: longest gap without an applied tick %.3f s\n", loss * 100.0, seed, gap);
    EXPECT_LT(gap, 1.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Loss, WaveOneLossySoakTest, testing::Values(0.10, 0.20, 0.25, 0.30),
                         [](const testing::TestParamInfo<double>& info) {
                           return "Percent" + std::to_string(static_cast<int>(info.param * 100.0 + 0.5));
                         });

}  // namespace
