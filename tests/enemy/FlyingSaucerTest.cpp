// The flying saucer across a server and its client: size, health, points and burst length by
// variant and planet, bursts of zigzag shots straight down alike everywhere, the engine's hum once
// it first comes into view, its death, and the variants a peer may not send.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "enemy/FlyingSaucerCalls.h"
#include "player/BulletZigZag.h"
#include "render/FlareBurst.h"
#include "render/NamedResources.h"
#include "render/Texture.h"
#include "support/FatalText.h"
#include "support/RegularEnemyTestSupport.h"

namespace {

using enemytest::RegularEnemies;

// Saucers are built in a body on every machine, so the server and its client each hold a copy
// under one object UID, and the checks look that UID up on either side. Server-side changes such
// as a new placement reach the client after a few frames, which is why `frames` stands between an
// action and its check. Sounds and sparks are expected on the client alone. The last test queues
// construct calls by hand and watches the client's malformed packet count instead.
class FlyingSaucerTest : public sessiontest::SessionHarness {
 protected:
  enemytest::Enemies enemies{*this};
  enemytest::Chickens chickens{*this};
  enemytest::RegularEnemies regulars{*this};

  std::int32_t buildSaucer(std::int32_t variant, Vector3f where = Vector3f(0.0f, 100.0f, 0.0f)) {
    return regulars.build<FlyingSaucer>(where, [variant](FlyingSaucer& saucer) { saucer.construct(variant); });
  }
  FlyingSaucer* saucerOn(NetRole& role, std::int32_t uid) { return find<FlyingSaucer>(role, uid); }
  std::vector<BulletZigZag*> shotsOn(NetRole& role) { return liveIn<BulletZigZag>(controller(role)->enemyShotLayer); }
};

TEST_F(FlyingSaucerTest, SizeHealthPointsAndBurstsFollowTheVariantAndThePlanet) {
  join(u"Ann");
  struct Case {
    std::int32_t variant, planet;
    float scale, radius;
    std::int32_t health, points, burst;
  };
  const Case cases[] = {
      {0, 0, 0.5f, 9.0f, 100, 3000, 1},   {1, 4, 0.75f, 13.5f, 500, 4000, 1},  {2, 5, 1.0f, 18.0f, 700, 5000, 2},
      {3, 9, 1.5f, 27.0f, 1200, 6000, 2}, {2, 10, 1.0f, 18.0f, 1200, 5000, 3}, {3, 12, 1.5f, 27.0f, 1500, 6000, 3},
  };
  // Planets pass by without a restart, and each pass finds its own saucer by UID. Variant 2 shows
  // what the planet changes: from planet 5 to 10 its health goes from 700 to 1200 and its burst
  // from 2 to 3, while its scale and 5000 points stay. The radius is 18 times the scale, so
  // variant 1 has 18 * 0.75 = 13.5.
  for (const Case& c : cases) {
    SCOPED_TRACE("variant " + std::to_string(c.variant) + ", planet " + std::to_string(c.planet));
    setPlanet(c.planet);
    const std::int32_t uid = buildSaucer(c.variant);
    frames(3);
    for (NetRole* role : machines()) {
      FlyingSaucer* saucer = saucerOn(*role, uid);
      ASSERT_NE(nullptr, saucer);
      EXPECT_EQ(u"_9b622c4c", saucer->getClass()->getName());
      EXPECT_EQ(c.variant, saucer->variant);
      EXPECT_EQ(c.health, saucer->health);
      EXPECT_EQ(c.burst, saucer->burstCount);
      std::int32_t points = 0;
      asRole(*role, [&] { points = saucer->calcPoints(); });
      EXPECT_EQ(c.points, points);
      EXPECT_EQ(Vector3f(c.scale, c.scale, 1.0f), saucer->scale);
      CollisionCircle* circle = saucer->getCircle(0);
      ASSERT_NE(nullptr, circle);
      EXPECT_EQ(c.radius, circle->radius);
      EXPECT_EQ(Vector3f(), circle->offset);
      EXPECT_EQ(1.0f / 30.0f, saucer->carriedChance[Enemy::CARRIED_ATOM]);
      EXPECT_EQ(4, saucer->carriedCount[Enemy::CARRIED_COIN_RANDOM]);
    }
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(FlyingSaucerTest, ABigSaucerOnTheLastPlanetFiresBurstsOfThreeZigzagsStraightDown) {
  Client& ann = join(u"Ann");
  setPlanet(12);
  const std::int32_t uid = buildSaucer(3, Vector3f(-60.0f, 150.0f, 0.0f));
  // The first burst a second after it is made: three shots a quarter of a second apart.
  frames(3);
  EXPECT_TRUE(shotsOn(server()).empty());
  ASSERT_TRUE(runUntil([&] { return shotsOn(server()).size() == 1; }, 90));
  // Twenty frames hold one quarter-second gap but not two, so the server has two shots here and
  // the third after twenty more. The last three frames give that shot time to reach the client
  // before the lists are compared.
  frames(20);
  EXPECT_EQ(2u, shotsOn(server()).size());
  frames(20);
  frames(3);
  const std::vector<BulletZigZag*> onServer = shotsOn(server());
  const std::vector<BulletZigZag*> onClient = shotsOn(ann);
  ASSERT_EQ(3u, onServer.size());
  ASSERT_EQ(3u, onClient.size());
  // The lists are paired by index, so this also requires both machines to hold the shots in the
  // same layer order.
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(onServer[i]->objectUID, onClient[i]->objectUID);
    EXPECT_NEAR(-60.0f, onClient[i]->position.x, 0.5f);
    EXPECT_NEAR(0.0f, onServer[i]->directionVector.x, 1e-5f);
    EXPECT_NEAR(-1.0f, onServer[i]->directionVector.y, 1e-5f) << "straight down";
    EXPECT_EQ(256.0f, onClient[i]->speed);
  }
  EXPECT_EQ(3, voicesOf(u"zigzagZap")) << "the client's zaps; the server is silent";
  // Then a second's pause before the next burst.
  frames(30);
  EXPECT_EQ(3, voicesOf(u"zigzagZap"));
  ASSERT_NE(nullptr, saucerOn(ann, uid));
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(FlyingSaucerTest, TheEngineHumsOnceWhenTheSaucerFirstComesIntoView) {
  Client& ann = join(u"Ann");
  const std::int32_t uid = buildSaucer(1, Vector3f(0.0f, 400.0f, 0.0f));
  frames(30);
  EXPECT_EQ(0, voicesOf(u"saucerEngine")) << "out of view above the screen";
  EXPECT_TRUE(saucerOn(ann, uid)->bEnginePending);
  // The saucer is moved on the server alone; the six frames that follow carry the placement to the
  // client, where the hum is counted.
  onServer([&] { saucerOn(server(), uid)->getNavigator()->setPlacement(Vector3f(0.0f, 100.0f, 0.0f), 0.0f, 0.0f); });
  frames(6);
  EXPECT_EQ(1, voicesOf(u"saucerEngine"));
  // Out of view and back: no second hum.
  for (float y : {400.0f, 50.0f}) {
    onServer([&] { saucerOn(server(), uid)->getNavigator()->setPlacement(Vector3f(0.0f, y, 0.0f), 0.0f, 0.0f); });
    frames(6);
  }
  EXPECT_EQ(1, voicesOf(u"saucerEngine"));
  // The animation runs through every frame but the last.
  Texture* frames8 = findTexture(u"flyingSaucer");
  std::set<Skin*> shown;
  // The set keeps distinct skins, so a frame shown twice does no harm. Forty frames must be enough
  // to show all the skins but the last, or the size check fails.
  for (int i = 0; i < 40; ++i) {
    frame();
    shown.insert(saucerOn(ann, uid)->pSkin);
  }
  EXPECT_EQ(std::size_t{RegularEnemies::SAUCER_FRAMES - 1}, shown.size());
  EXPECT_EQ(0u, shown.count(frames8->skins.back().get()));
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(FlyingSaucerTest, ItDiesInRedSparks) {
  Client& ann = join(u"Ann");
  const std::int32_t uid = buildSaucer(2);
  frames(3);
  // One hit of 300 by player 0 has to kill. No planet is set here, so the saucer's health is
  // whatever the session's starting planet gives variant 2.
  enemies.hit(uid, 0, 300);
  frames(3);
  EXPECT_EQ(nullptr, ann.findObjectOrNull(uid));
  EXPECT_EQ(nullptr, server().findObjectOrNull(uid));
  EXPECT_EQ(1u, liveIn<FlareBurst>(controller(ann)->effectLayer).size());
  EXPECT_TRUE(liveIn<FlareBurst>(controller(server())->effectLayer).empty());
  EXPECT_EQ(1, voicesOf(u"explosionSmall"));
  EXPECT_EQ(1, controller(ann)->waveStats.enemiesKilled);
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(FlyingSaucerTest, AVariantOutsideTheTablesIsFatalInTheProgramAndMalformedFromAPeer) {
  Client& ann = join(u"Ann");
  const std::int32_t uid = buildSaucer(1);
  frames(3);
  // These are the values just below and just above the valid range, which runs from 0 to
  // VARIANT_COUNT - 1.
  for (std::int32_t bad : {-1, FlyingSaucer::VARIANT_COUNT}) {
    SCOPED_TRACE(bad);
    const std::int32_t before = ann.malformedPackets;
    asRole(server(), [&] {
      // The call is built and queued directly because `local_construct` stops the program on such
      // a variant, as checked below, and the value would then not reach the client.
      FlyingSaucerConstructRpc rpc(saucerOn(server(), uid), bad);
      THEROLE->queueRPC(rpc);
    });
    frames(3);
    EXPECT_EQ(before + 1, ann.malformedPackets);
    FlyingSaucer loose;
    EXPECT_NE(std::string::npos, fatalText([&] { loose.local_construct(bad); }).find("isValidVariant"));
  }
  const std::int32_t before = ann.malformedPackets;
  asRole(server(), [&] {
    // Variant 2 is valid in itself; the client refuses the call because this saucer has been
    // constructed already, and it keeps variant 1.
    FlyingSaucerConstructRpc rpc(saucerOn(server(), uid), 2);
    THEROLE->queueRPC(rpc);
  });
  frames(3);
  EXPECT_EQ(before + 1, ann.malformedPackets) << "a second construct";
  // Refused calls must not use up object UIDs on one side, or later objects would get different
  // UIDs on the two machines.
  EXPECT_EQ(server().nextObjectUID, ann.nextObjectUID);
  EXPECT_EQ(1, saucerOn(ann, uid)->variant);

  FlyingSaucer& saucer = *saucerOn(ann, uid);
  // The first function spoils the field with 4, one past the highest variant, and the second puts
  // back the 1 the saucer was built with.
  EXPECT_TRUE(regulars.fieldsReadMalformed<FlyingSaucer>(
      ann, saucer, [](FlyingSaucer& s) { s.variant = 4; }, [](FlyingSaucer& s) { s.variant = 1; }));
  EXPECT_EQ(1, saucer.variant);
}

}  // namespace
