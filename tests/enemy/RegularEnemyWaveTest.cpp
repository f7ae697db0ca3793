// Balloon chickens, kamikazes, a flying saucer and a bugle played as one wave by a server and two
// clients with scripted players: they fly, attack and die or leave, and the worlds stay the same
// on every machine from the build to the end.

#include <gtest/gtest.h>

#include "enemy/Group.h"
#include "enemy/MotionLine.h"
#include "net/NetRole.h"
#include "support/RegularEnemyTestSupport.h"

namespace {

class RegularEnemyWaveTest : public sessiontest::SessionHarness {
 protected:
  enemytest::Chickens chickens{*this};
  enemytest::RegularEnemies regulars{*this};
};

// A line to the point at the speed, after which the enemy leaves.
void leaveAlong(Enemy& enemy, const Vector3f& to, float speed) {
  auto* line = new MotionLine;
  THEROLE->registerObject(line, 0);
  line->setTarget(speed, false, to);
  line->rpcPostReplicate();
  line->rpcPostConstruct();
  Navigator* navigator = enemy.getNavigator();
  navigator->setRemoveWhenDone(true);
  navigator->rpcAddChild(line);
}

Group* buildMixedWave(GameController& /*gc*/) {
  auto* group = RegularEnemyWaveTest::makeReplicated<Group>(*THEROLE, [](Group& g) { g.construct(); });
  auto join = [group](Enemy* enemy, const Vector3f& at) {
    enemy->getNavigator()->setPlacement(at, 0.0f, 0.0f);
    group->addMember(enemy);
  };
  for (std::int32_t stage : {3, 4}) {
    auto* chicken = RegularEnemyWaveTest::makeReplicated<ChickenBalloon>(
        *THEROLE, [stage](ChickenBalloon& c) { c.construct(stage); });
    join(chicken, Vector3f(-150.0f + 100.0f * static_cast<float>(stage - 3), 150.0f, 0.0f));
  }
  for (float x : {-300.0f, 300.0f}) {
    auto* chicken =
        RegularEnemyWaveTest::makeReplicated<ChickenKamikaze>(*THEROLE, [](ChickenKamikaze& c) { c.construct(); });
    chicken->setBanking(true);
    join(chicken, Vector3f(x, 300.0f, 0.0f));
  }
  auto* saucer = RegularEnemyWaveTest::makeReplicated<FlyingSaucer>(*THEROLE, [](FlyingSaucer& f) { f.construct(1); });
  join(saucer, Vector3f(-450.0f, 180.0f, 0.0f));
  leaveAlong(*saucer, Vector3f(450.0f, 180.0f, 0.0f), 60.0f);
  // Level with the ships, so that its beams find them; after 15 s it has crept off the left edge.
  auto* bugle = RegularEnemyWaveTest::makeReplicated<Bugle>(*THEROLE, [](Bugle& b) { b.construct(1, 1.0, 2.0); });
  join(bugle, Vector3f(-380.0f, -135.0f, 0.0f));
  leaveAlong(*bugle, Vector3f(-440.0f, -135.0f, 0.0f), 4.0f);
  return group;
}

TEST_F(RegularEnemyWaveTest, EveryKindFliesAttacksAndDiesAlikeOnEveryMachine) {
  join(u"Ann");
  join(u"Bob");
  const WaveRun run = runWave(buildMixedWave);
  EXPECT_TRUE(run.bEnded);
  EXPECT_EQ("", run.firstDifference);
  const Stats& stats = controller(server())->waveStats;
  EXPECT_EQ(6, stats.enemiesSpawned);
  EXPECT_GE(stats.enemiesKilled, 3) << "the chickens are shot down";
  EXPECT_GT(voicesOf(u"balloonPop") + voicesOf(u"balloonDeflate"), 0);
  EXPECT_GT(voicesOf(u"zigzagZap"), 0);
  EXPECT_GT(voicesOf(u"saucerEngine"), 0);
  EXPECT_FALSE(effects.greenBeams.empty());
}

}  // namespace
