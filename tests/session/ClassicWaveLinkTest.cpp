// Wave 1 over a link that loses datagrams, with a second client that joins while the chickens are in
// play: every machine ends with the same world, and the same seeds played again give the same final
// worlds, byte for byte.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "../enemy/EggTestSupport.h"
#include "../net/ReplicationWorld.h"
#include "core/LocalRandom.h"
#include "net/NetConnection.h"
#include "session/GameController.h"
#include "session/PlayerInfo.h"

namespace {

using enemytest::EggHarness;
using sessiontest::WorldImage;

constexpr double LOSS = 0.05;
// The second client joins this far into the wave: the grid is in place and partly shot down.
constexpr int JOIN_FRAME = 12 * 60;
constexpr std::uint32_t SEED = 71;

class ClassicWaveLinkTest : public EggHarness {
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
    localRandomSeed() = SEED;
    std::minstd_rand seeds(SEED);
    session->network.setRandomSource([seeds]() mutable { return static_cast<std::uint32_t>(seeds()); });
    Outcome outcome;
    emulate(0.0, 0.0, 0.0);  // Ann joins over a clean link, in a restarted session too
    join(u"Ann");
    setPlanet(1);
    emulate(0.0, 0.0, LOSS);
    outcome.run = buildWave([](GameController& gc) { return gc.createClassicInitial(false); });
    // A lost datagram holds back the ones behind it until it is sent again: a client applies a
    // tick up to a few ticks late, while what flies has flown on.
    float16Tolerance = 600.0f * 4.0f * static_cast<float>(reptest::NET_TICK);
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

  // The connection identifiers come from the operating system's random source, not from the
  // seeds: in the records they are replaced by the player IDs before two runs are compared.
  void numberHostsByPlayer() {
    for (NetRole* role : machines())
      for (std::int32_t id : {0, 1})
        if (PlayerInfo* record = player(*role, id)) record->hostID = id + 1;
  }

  // The registered objects of two images differ in UID, class, parent or a single byte of their
  // fields, or the generators or counters differ: the first such difference, else empty.
  static std::string firstByteDifference(const WorldImage& first, const WorldImage& second) {
    if (first.objects.size() != second.objects.size())
      return std::to_string(first.objects.size()) + " objects, then " + std::to_string(second.objects.size());
    for (std::size_t i = 0; i < first.objects.size(); ++i) {
      const WorldImage::Object& a = first.objects[i];
      const WorldImage::Object& b = second.objects[i];
      if (a.uid != b.uid || a.className != b.className || a.parentUID != b.parentUID || a.fields != b.fields)
        return "UID " + std::to_string(a.uid) + " differs";
    }
    if (!(first.random == second.random)) return "NetRandom differs";
    if (first.nextObjectUID != second.nextObjectUID) return "nextObjectUID differs";
    return {};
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
    EXPECT_EQ("", firstByteDifference(firstImages[i], WorldImage::of(*roles[i]))) << "machine " << i;
}

}  // namespace
