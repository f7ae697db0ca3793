// The balloon chicken across a server and its client: health, points and frames by planet and
// stage, one balloon popped per kill, the fall once the last one is gone and the death after it,
// the overwhelming hit that kills at once, plucks and bounces, and the stages a peer may not send.

#include <gtest/gtest.h>

#include <string>

#include "enemy/ChickenBalloonCalls.h"
#include "enemy/MotionLine.h"
#include "render/NamedResources.h"
#include "render/SmokeBurst.h"
#include "support/FatalText.h"
#include "support/RegularEnemyTestSupport.h"

namespace {

class ChickenBalloonTest : public sessiontest::SessionHarness {
 protected:
  enemytest::Enemies enemies{*this};
  enemytest::Chickens chickens{*this};
  enemytest::RegularEnemies regulars{*this};

  std::int32_t buildBalloon(std::int32_t stage, Vector3f where = Vector3f(0.0f, 100.0f, 0.0f)) {
    return regulars.build<ChickenBalloon>(where, [stage](ChickenBalloon& chicken) { chicken.construct(stage); });
  }
  ChickenBalloon* balloonOn(NetRole& role, std::int32_t uid) { return find<ChickenBalloon>(role, uid); }
  // A kill's worth of damage from player 0, then the frames for the client to follow.
  void kill(std::int32_t uid, std::int32_t damage = 1000) {
    enemies.hit(uid, 0, damage);
    frames(3);
  }
  int smokeOn(NetRole& role) { return static_cast<int>(liveIn<SmokeBurst>(controller(role)->effectLayer).size()); }
};

TEST_F(ChickenBalloonTest, HealthPointsAndFrameFollowThePlanetAndTheStage) {
  join(u"Ann");
  struct Case {
    std::int32_t planet, stage;
    std::int32_t health, points;
  };
  const Case cases[] = {{0, 0, 100, 5000}, {1, 2, 100, 5000}, {2, 4, 125, 6000}, {12, 1, 375, 16000}};
  for (const Case& c : cases) {
    SCOPED_TRACE("planet " + std::to_string(c.planet) + ", stage " + std::to_string(c.stage));
    setPlanet(c.planet);
    const std::int32_t uid = buildBalloon(c.stage);
    frames(3);
    for (NetRole* role : machines()) {
      ChickenBalloon* chicken = balloonOn(*role, uid);
      ASSERT_NE(nullptr, chicken);
      EXPECT_EQ(u"_538a925c", chicken->getClass()->getName());
      EXPECT_EQ(c.stage, chicken->stage);
      EXPECT_EQ(c.health, chicken->health);
      std::int32_t points = 0;
      asRole(*role, [&] { points = chicken->calcPoints(); });
      EXPECT_EQ(c.points, points);
      EXPECT_EQ(findSkin(formatString(u"chickenBalloon:%d", c.stage)), chicken->pSkin);
      EXPECT_EQ(3.0, chicken->attackIntervalMin);
      EXPECT_EQ(10.0, chicken->attackIntervalMax);
      const std::array<float, Enemy::CARRIED_KINDS> chances = {0, 0, 0, 0, 0, 0, 0, 1.0f / 60.0f, 0.025f, 0.05f, 1.0f};
      EXPECT_EQ(chances, chicken->carriedChance);
      // The body hangs 30 below the balloons.
      CollisionCircle* circle = chicken->getCircle(0);
      ASSERT_NE(nullptr, circle);
      EXPECT_EQ(16.0f, circle->radius);
      EXPECT_EQ(Vector3f(0.0f, -30.0f, 0.0f), circle->offset);
    }
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(ChickenBalloonTest, EachKillPopsABalloonUntilTheLastOneGoesThenItFallsAndTheNextKillIsItsDeath) {
  Client& ann = join(u"Ann");
  const std::int32_t uid = buildBalloon(0, Vector3f(40.0f, 100.0f, 0.0f));
  frames(3);
  // Its attack drops an egg from below the basket, alike on every machine.
  onServer([&] {
    ChickenBalloon* chicken = balloonOn(server(), uid);
    chicken->attack(chicken->position, 0);
  });
  frames(3);
  ASSERT_EQ(1u, chickens.eggsOn(ann).size());
  EXPECT_EQ(chickens.eggsOn(server())[0]->objectUID, chickens.eggsOn(ann)[0]->objectUID);
  // Three frames of falling at up to 100 units a second from 40 below the chicken.
  EXPECT_NEAR(40.0f, chickens.eggsOn(server())[0]->position.x, 1e-3f);
  EXPECT_LE(chickens.eggsOn(server())[0]->position.y, 60.0f);
  EXPECT_GE(chickens.eggsOn(server())[0]->position.y, 60.0f - 100.0f * 3.0f / 60.0f);
  EXPECT_EQ(1, voicesOf(u"eggDrop"));
  for (std::int32_t popped = 1; popped <= 4; ++popped) {
    kill(uid);
    EXPECT_EQ(popped, voicesOf(u"balloonPop"));
    for (NetRole* role : machines()) {
      ChickenBalloon* chicken = balloonOn(*role, uid);
      ASSERT_NE(nullptr, chicken);
      EXPECT_EQ(popped, chicken->stage);
      EXPECT_EQ(100, chicken->health) << "every stage starts whole";
      EXPECT_EQ(findSkin(formatString(u"chickenBalloon:%d", popped)), chicken->pSkin);
    }
  }
  EXPECT_EQ(0, voicesOf(u"balloonDeflate"));
  EXPECT_EQ(0, player(server(), 0)->score) << "a pop is no kill";
  EXPECT_EQ(0, controller(server())->waveStats.enemiesKilled);

  kill(uid);
  EXPECT_EQ(4, voicesOf(u"balloonPop"));
  EXPECT_EQ(1, voicesOf(u"balloonDeflate"));
  for (NetRole* role : machines()) {
    ChickenBalloon* chicken = balloonOn(*role, uid);
    ASSERT_NE(nullptr, chicken);
    EXPECT_EQ(ChickenBalloon::MAXSTAGE, chicken->stage);
    EXPECT_EQ(100, chicken->health);
    EXPECT_TRUE(chicken->getNavigator()->bRemoveWhenDone);
  }
  // Straight down at 100 units a second, spinning, with the shared position on both machines.
  const float startY = balloonOn(server(), uid)->position.y;
  const float startSpin = balloonOn(ann, uid)->rotation.z;
  frames(30);
  for (NetRole* role : machines()) {
    ChickenBalloon* chicken = balloonOn(*role, uid);
    EXPECT_NEAR(40.0f, chicken->position.x, 0.5f);
    EXPECT_LT(chicken->position.y, startY - 40.0f);
  }
  EXPECT_NEAR(startSpin + 6.0f * 0.5f, balloonOn(ann, uid)->rotation.z, 0.2f);
  EXPECT_TRUE(worldsIdentical());

  kill(uid);
  EXPECT_EQ(nullptr, ann.findObjectOrNull(uid));
  EXPECT_EQ(nullptr, server().findObjectOrNull(uid));
  EXPECT_EQ(1, voicesOfAll(u"chickDie", 6));
  EXPECT_EQ(1, smokeOn(ann));
  EXPECT_EQ(1, controller(ann)->waveStats.enemiesKilled);
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(ChickenBalloonTest, FromTheLastBalloonItDeflatesOnceFallsAndGoesAtTheBottom) {
  Client& ann = join(u"Ann");
  // Clear of the ship below the middle.
  const std::int32_t uid = buildBalloon(4, Vector3f(250.0f, 100.0f, 0.0f));
  frames(3);
  kill(uid);
  EXPECT_EQ(1, voicesOf(u"balloonDeflate"));
  EXPECT_EQ(0, voicesOf(u"balloonPop"));
  // The fall is one line to 0.6 screen heights below the centre, below the bottom edge.
  const Navigator* navigator = balloonOn(server(), uid)->getNavigator();
  const auto* fall = dynamic_cast<const MotionLine*>(navigator->getCurrentStep());
  ASSERT_NE(nullptr, fall);
  EXPECT_EQ(nullptr, fall->next) << "the steps before it are cleared";
  EXPECT_NEAR(-288.0f, fall->target.y, 0.5f);
  EXPECT_FLOAT_EQ(100.0f, fall->speed);
  EXPECT_TRUE(runUntil([&] { return !ann.findObjectOrNull(uid) && !server().findObjectOrNull(uid); }, 300));
  EXPECT_EQ(0, voicesOfAll(u"chickDie", 6)) << "it leaves without dying";
  EXPECT_EQ(0, player(server(), 0)->score);
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(ChickenBalloonTest, AnOverwhelmingHitKillsAtOnceWithBalloonsLeft) {
  Client& ann = join(u"Ann");
  struct Case {
    std::int32_t damage;
    bool bDies;
  };
  // At stage 3 with 100 health: down to -999 pops, to -1000 kills.
  for (const Case& c : {Case{1099, false}, Case{1100, true}}) {
    SCOPED_TRACE(c.damage);
    const std::int32_t uid = buildBalloon(3);
    frames(3);
    const int pops = voicesOf(u"balloonDeflate") + voicesOf(u"balloonPop");
    const int cries = voicesOfAll(u"chickDie", 6);
    const int smoke = smokeOn(ann);
    kill(uid, c.damage);
    EXPECT_EQ(c.bDies, ann.findObjectOrNull(uid) == nullptr);
    EXPECT_EQ(c.bDies ? 0 : 1, voicesOf(u"balloonDeflate") + voicesOf(u"balloonPop") - pops);
    EXPECT_EQ(c.bDies ? 1 : 0, voicesOfAll(u"chickDie", 6) - cries);
    EXPECT_EQ(c.bDies ? 1 : 0, smokeOn(ann) - smoke);
    if (!c.bDies) {
      EXPECT_EQ(4, balloonOn(ann, uid)->stage);
    }
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(ChickenBalloonTest, PlucksComeAtMostEveryHalfSecondAndNotWhileFallingButEveryHitBounces) {
  Client& ann = join(u"Ann");
  clock.advanceSeconds(10.0);
  const std::int32_t uid = buildBalloon(4);
  frames(3);
  auto bounceAfterHit = [&] {
    enemies.hit(uid, 0, 10);
    float bounce = -1.0f;
    shared([&bounce, &ann, uid](NetRole& role) {
      if (&role == &ann) bounce = find<ChickenBalloon>(role, uid)->bounce.value;
    });
    frames(3);
    return bounce;
  };
  EXPECT_EQ(8.0f, bounceAfterHit());
  clock.advanceSeconds(0.4);
  EXPECT_EQ(8.0f, bounceAfterHit());
  EXPECT_EQ(1, voicesOfAll(u"chickPluck", 6)) << "two hits within half a second";
  clock.advanceSeconds(0.2);
  bounceAfterHit();
  EXPECT_EQ(2, voicesOfAll(u"chickPluck", 6));
  // The bounce settles within a quarter of a second.
  frames(15);
  EXPECT_EQ(0.0f, balloonOn(ann, uid)->bounce.value);

  kill(uid);
  ASSERT_EQ(ChickenBalloon::MAXSTAGE, balloonOn(ann, uid)->stage);
  clock.advanceSeconds(1.0);
  EXPECT_EQ(8.0f, bounceAfterHit()) << "a falling chicken still bounces";
  EXPECT_EQ(2, voicesOfAll(u"chickPluck", 6)) << "but has nothing to pluck";
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(ChickenBalloonTest, ABadStageIsFatalInTheProgramAndMalformedFromAPeer) {
  Client& ann = join(u"Ann");
  const std::int32_t uid = buildBalloon(1);
  frames(3);
  for (std::int32_t bad : {-1, ChickenBalloon::MAXSTAGE}) {
    SCOPED_TRACE(bad);
    // The program's own construct, both ends.
    ChickenBalloon loose;
    EXPECT_NE(std::string::npos, fatalText([&] { loose.local_construct(bad); }).find("startingStage < MAXSTAGE"));
  }
  // A peer's construct with a bad stage, or a second one; a stage past the last frame.
  struct Case {
    const char* what;
    bool bConstruct;
    std::int32_t stage;
  };
  const Case cases[] = {{"a negative starting stage", true, -1},
                        {"a starting stage without balloons", true, ChickenBalloon::MAXSTAGE},
                        {"a second construct", true, 2},
                        {"a stage past the last", false, ChickenBalloon::MAXSTAGE + 1},
                        {"a negative stage", false, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::int32_t before = ann.malformedPackets;
    asRole(server(), [&] {
      ChickenBalloon* target = balloonOn(server(), uid);
      if (c.bConstruct) {
        ChickenBalloonConstructRpc rpc(target, c.stage);
        THEROLE->queueRPC(rpc);
      } else {
        ChickenBalloonSetStageRpc rpc(target, c.stage);
        THEROLE->queueRPC(rpc);
      }
    });
    frames(3);
    EXPECT_EQ(before + 1, ann.malformedPackets);
    EXPECT_EQ(1, balloonOn(ann, uid)->stage);
  }
  EXPECT_EQ(server().nextObjectUID, ann.nextObjectUID);

  // The fields with a stage past the frames read as malformed and leave the chicken as it was.
  ChickenBalloon& chicken = *balloonOn(ann, uid);
  for (std::int32_t bad : {-1, ChickenBalloon::MAXSTAGE + 1}) {
    EXPECT_TRUE(regulars.fieldsReadMalformed<ChickenBalloon>(
        ann, chicken, [bad](ChickenBalloon& c) { c.stage = bad; }, [](ChickenBalloon& c) { c.stage = 1; }))
        << bad;
    EXPECT_EQ(1, chicken.stage);
  }
}

}  // namespace
