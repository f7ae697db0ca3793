// Wave 1 over a link that loses datagrams, with a second client that joins while the chickens are in
// play: every machine ends with the same world, and the same seeds played again give the same final
// worlds, byte for byte.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/ChildIterator.h"
#include "net/NetConnection.h"
#include "net/NetRole.h"
#include "session/GameController.h"
#include "session/PlayerInfo.h"
#include "support/EggTestSupport.h"
#include "support/FormationHarness.h"
#include "support/ReplicationWorld.h"

namespace {

using sessiontest::WorldImage;

constexpr double LOSS = 0.05;
// The second client joins this far into the wave: the grid is in place and partly shot down.
constexpr int JOIN_FRAME = 12 * 60;
constexpr std::uint32_t SEED = 71;

class ClassicWaveLinkTest : public sessiontest::FormationHarness {
 protected:
  // What a run leaves behind.
  struct Outcome {
    WaveRun run;
    std::int32_t killedBeforeJoin = 0;  // the server's count when Ben started to join
    std::int32_t killedWhenJoined = 0;  // and when his record was everywhere
    Client* ben = nullptr;
  };

  // Ann plays wave 1 of planet 1 over the lossy link; Ben joins at JOIN_FRAME, and both play it to
  // its end. Both generators outside the shared one start from SEED: the process's own (the
  // server's drops and attack pauses, the clients' effects) and the network's (the seeds drawn
  // at each join, the losses).
  Outcome playWithLateJoiner() {
    seedRandomSources(SEED);
    Outcome outcome;
    emulate(0.0, 0.0, 0.0);  // Ann joins over a clean link, in a restarted session too
    join(u"Ann");
    setPlanet(1);
    emulate(0.0, 0.0, LOSS);
    outcome.run = buildWave([](GameController& gc) { return gc.createClassicInitial(false); });
    // A lost datagram holds back the ones behind it until it is sent again: a client applies a
    // tick up to a few ticks late, while what flies has flown on. A chicken whose entry was held
    // back so flies its whole entry path that late, at up to 800 units per second.
    float16Tolerance = 800.0f * 4.0f * static_cast<float>(reptest::NET_TICK);
    float32Tolerance = float16Tolerance;
    playWave(outcome.run, JOIN_FRAME);
    outcome.killedBeforeJoin = controller(server())->waveStats.enemiesKilled;
    outcome.ben = &join(u"Ben");
    outcome.killedWhenJoined = controller(server())->waveStats.enemiesKilled;
    if (outcome.run.firstDifference.empty()) playWave(outcome.run);
    return outcome;
  }

  static std::int32_t lost(NetConnection& connection) {
    const std::int32_t current = connection.getCurrentStats().packetsLost;
    return connection.totals.packetsLost + current;
  }
};

TEST_F(ClassicWaveLinkTest, WaveOneEndsAlikeWithALateJoinerOverALossyLink) {
  const Outcome outcome = playWithLateJoiner();
  const WaveRun& run = outcome.run;
  for (const std::string& help : run.helps) std::printf("runner: %s\n", help.c_str());
  EXPECT_EQ("", run.firstDifference);
  ASSERT_TRUE(run.bEnded) << "after " << run.frames << " frames";
  // Ben came in while the wave was being shot down.
  EXPECT_GT(outcome.killedBeforeJoin, 0);
  EXPECT_LT(outcome.killedWhenJoined, 24);
  // Datagrams were lost on the way, and sent again.
  EXPECT_GT(lost(*server().connection) + lost(*client(0).connection) + lost(*outcome.ben->connection), 0);

  // Counted on every machine: Ben took the count with the world when he joined and went on from
  // there; no kill is counted twice for having been sent twice.
  ASSERT_EQ(3u, machines().size());
  for (NetRole* role : machines()) EXPECT_EQ(24, controller(*role)->waveStats.enemiesKilled);

  // Once the link has healed and the last of the wave has flown off, the worlds compare as
  // closely as on a clean link.
  emulate(0.0, 0.0, 0.0);
  frames(5 * 60);
  EXPECT_TRUE(worldsIdentical());
  float16Tolerance = 600.0f * static_cast<float>(reptest::NET_TICK);
  float32Tolerance = 384.0f * static_cast<float>(reptest::NET_TICK) + 1.0f;
  frames(30);
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(ClassicWaveLinkTest, TheSameSeedsGiveByteIdenticalFinalWorlds) {
  const Outcome first = playWithLateJoiner();
  ASSERT_TRUE(first.run.bEnded && first.run.firstDifference.empty()) << first.run.firstDifference;
  numberHostsByPlayer();
  std::vector<WorldImage> firstImages;
  for (NetRole* role : machines()) firstImages.push_back(WorldImage::of(*role));
  const reptest::Bytes firstServer = reptest::worldBytes(server());

  restartSession();
  const Outcome second = playWithLateJoiner();
  ASSERT_TRUE(second.run.bEnded && second.run.firstDifference.empty()) << second.run.firstDifference;
  numberHostsByPlayer();
  EXPECT_EQ(first.run.frames, second.run.frames);
  EXPECT_EQ(first.run.helps, second.run.helps);
  EXPECT_TRUE(reptest::worldBytes(server()) == firstServer) << "the server's full state differs";
  const std::vector<NetRole*> roles = machines();
  ASSERT_EQ(firstImages.size(), roles.size());
  for (std::size_t i = 0; i < roles.size(); ++i)
    EXPECT_EQ("", firstImages[i].firstByteDifferenceFrom(WorldImage::of(*roles[i]))) << "machine " << i;
}

}  // namespace

namespace {

// Three players over a link that loses a tenth of the datagrams, late and out of step, and a fourth
// who joins during wave 3: waves 1 to 10 run on through the controller's states and end alike.
class FourPlayerLinkTest : public ClassicWaveLinkTest {
 protected:
  FourPlayerLinkTest() { bWaveFlow = true; }
  void SetUp() override {
    ClassicWaveLinkTest::SetUp();
    addWavePlanResources();
  }
};

// Each wave is played at 10 % loss; its end is compared once the link has delivered what was lost.
// A client's falling eggs and pickups fly on by themselves while the ticks behind a lost datagram
// wait for it to be sent again: made or bounced while datagrams were lost, they trail by the ticks
// held back until they land. So from a wave's end the link loses nothing until the last of them has
// landed and the worlds have been compared.
TEST_F(FourPlayerLinkTest, WavesOneToTenEndAlikeWithAFourthPlayerJoiningMidWave) {
  seedRandomSources(SEED);
  Client& ann = join(u"Ann");
  join(u"Ben");
  join(u"Cid");
  constexpr double LATENCY = 0.02, JITTER = 0.02, LOSS_IN_WAVES = 0.10;
  emulate(LATENCY, JITTER, LOSS_IN_WAVES);
  int healed = 0;
  std::int32_t healedFrom = 0;  // the first UID given out over the healed link
  onWaveEnd = [&](WaveRun&) {
    emulate(LATENCY, JITTER, 0.0);
    healedFrom = server().nextObjectUID;
    ++healed;
  };
  waveEndSettled = [&] {
    const GameController* gc = controller(server());
    for (XafBase* layer : {gc->pickupLayer, gc->enemyShotLayer})
      for (ChildIterator it(layer, 0); !it.bDone; it.next())
        if (static_cast<XafBase*>(it.current)->objectUID < healedFrom) return false;
    return true;
  };
  int checkedEnds = 0;
  // After wave 10 the link stays healed for the last comparisons.
  onWaveEndChecked = [&] {
    if (++checkedEnds < 10) emulate(LATENCY, JITTER, LOSS_IN_WAVES);
  };
  bWaveEndChecksOnly = true;
  float16Tolerance = 600.0f * static_cast<float>(LATENCY + JITTER + 4.0 * reptest::NET_TICK);
  float32Tolerance = float16Tolerance;
  setWave(1);
  onServer([&] { controller(server())->rpcSetState(GameController::STATE_BUILD_WAVE, 0.0); });
  constexpr int LIMIT = 60 * 60 * 30;
  const GameRun before = playGame(
      ann, [](const GameRun& game) { return game.waves.size() == 3 && game.waves.back().frames >= 8 * 60; }, LIMIT);
  ASSERT_EQ("", before.failure);
  ASSERT_FALSE(before.waves.back().bEnded) << "Dee joins while wave 3 runs";
  Client& dee = join(u"Dee");
  const GameRun after = playGame(
      ann, [&](const GameRun&) { return checkedEnds == 10; }, LIMIT);
  ASSERT_EQ("", after.failure);
  std::vector<std::int32_t> flown;
  for (const GameRun* game : {&before, &after})
    for (const WaveRun& run : game->waves) {
      if (run.bEnded) flown.push_back(run.wave);
      EXPECT_EQ("", run.firstDifference) << "wave " << run.wave;
    }
  EXPECT_EQ((std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), flown);
  for (const auto& help : after.helps) std::printf("runner: %s\n", help.c_str());
  EXPECT_GT(lost(*server().connection) + lost(*dee.connection), 0);
  EXPECT_EQ(10, healed);
  EXPECT_EQ(10, checkedEnds);
  frames(12);
  EXPECT_TRUE(worldsIdentical());
  EXPECT_TRUE(waveOutcomesAgree());
}

// Wave 1 of the plan between a server and a client over real loopback UDP.
class LoopbackWaveTest : public sessiontest::SessionHarness {
 protected:
  enemytest::Chickens chickens{*this};

  LoopbackWaveTest() { options.bEmulateLocalhost = false; }
};

TEST_F(LoopbackWaveTest, WaveOneEndsAlikeOverLoopbackUdp) {
  join(u"Ann");
  const WaveRun run = runWave(1);
  EXPECT_EQ("", run.firstDifference);
  EXPECT_TRUE(run.bEnded) << "after " << run.frames << " frames";
  EXPECT_TRUE(waveOutcomesAgree());
}

}  // namespace
