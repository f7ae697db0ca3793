// The classic grids played to their end by a server and its client: the chickens' entry, the
// formation's sway, the refills of rows and columns with their skins, and the order in which the
// builders create their objects, which fixes the UIDs on every machine.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../enemy/EggTestSupport.h"
#include "enemy/Chicken.h"
#include "session/GameController.h"
#include "session/PlayerInfo.h"

namespace {

using enemytest::EggHarness;

class ClassicGridTest : public EggHarness {
 protected:
  static void printHelps(const WaveRun& run) {
    for (const std::string& help : run.helps) std::printf("runner: %s\n", help.c_str());
  }
};

TEST_F(ClassicGridTest, WaveOneIsShotDownAlikeOnServerAndClient) {
  join(u"Ann");
  setPlanet(1);
  WaveRun run = runWave([](GameController& gc) { return gc.createClassicInitial(false); });
  printHelps(run);
  EXPECT_EQ("", run.firstDifference);
  ASSERT_TRUE(run.bEnded) << "after " << run.frames << " frames";
  std::printf("frames %d empty %d cleared %d\n", run.frames, run.emptyFrame, run.clearedFrame);
  for (NetRole* role : machines()) {
    SCOPED_TRACE(role->isServerRole() ? "server" : "client");
    EXPECT_EQ(24, controller(*role)->waveStats.enemiesSpawned);
    EXPECT_EQ(24, controller(*role)->waveStats.enemiesKilled);
  }
}

}  // namespace
