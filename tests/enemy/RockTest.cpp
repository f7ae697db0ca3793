// Asteroids and comets across a server and its client: the three size classes and their tables,
// straight flight with the Navigator idle, the removal off screen only when moving away (a comet
// beyond its margin), the pickups they drop, the ship they hit, their looks and sounds on clients
// only, and the sizes a peer may not send.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "core/MathUtils.h"
#include "core/Packet.h"
#include "enemy/AsteroidCalls.h"
#include "player/CollectibleCoin.h"
#include "player/PlayerObject.h"
#include "render/ExplosionBurst.h"
#include "render/FlareBurst.h"
#include "render/Global.h"
#include "render/NamedResources.h"
#include "render/SmokeBurst.h"
#include "render/Texture.h"
#include "runtime/GameConfiguration.h"
#include "support/FatalText.h"
#include "support/HazardTestSupport.h"

namespace {

using enemytest::Hazards;

// Plays asteroids and comets on a server and a joined client and checks that both machines hold
// the same rock. A test builds a rock through the helpers, keeps its UID and looks the object up
// by it on each machine, since a pointer belongs to one machine only. Frames must run between an
// act on the server and a check on the client, because the change has to travel; three are the
// usual allowance. Planet and detail are set before the rock or effect that depends on them.
// Counts that outlive a rock, such as pickups and sounds, are compared with a baseline.
class RockTest : public sessiontest::SessionHarness {
 protected:
  enemytest::Enemies enemies{*this};
  enemytest::Chickens chickens{*this};
  enemytest::Hazards hazards{*this};
};

TEST_F(RockTest, SizeClassesSetHealthPointsCircleScaleAndCarriedTable) {
  join(u"Ann");
  struct Case {
    std::int32_t lava, size, planet;
    // Progress moves the power-up chance through its denominator: 60 at 0, 60 - 30 × 0.5 = 45 at
    // 0.5 and 30 at 1. The expected rates all fit 0.25 + speed / 400, so a speed of 200 gives
    // 0.75.
    float progress, speed;
    std::int32_t health, points;
    float scale, powerupChance, rate;
  };
  // Growth starts after planet 1, so planets 0 and 1 both give the base values. Size 2 on planet 5
  // has four steps of 75 health, 300 + 300 = 600, and four of 50 points, 400 + 200 = 600. A small
  // rock gains only 25 health a planet, but the same 50 points.
  const Case cases[] = {
      {0, 0, 0, 0.0f, 100.0f, 100, 100, 0.6f, 1.0f / 60.0f, 0.5f},
      {1, 1, 1, 0.5f, 300.0f, 200, 200, 1.0f, 1.0f / 45.0f, 1.0f},
      {0, 2, 5, 1.0f, 200.0f, 300 + 4 * 75, 400 + 4 * 50, 1.5f, 1.0f / 30.0f, 0.75f},
      {1, 0, 12, 1.0f, 100.0f, 100 + 11 * 25, 100 + 11 * 50, 0.6f, 1.0f / 30.0f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("size " + std::to_string(c.size) + " planet " + std::to_string(c.planet));
    setPlanet(c.planet, c.progress);
    const std::int32_t uid = hazards.buildAsteroid(c.lava, Vector3f(-100.0f, 0.0f, 0.0f), c.speed, 0.0f, c.size);
    frames(3);
    for (NetRole* role : machines()) {
      SCOPED_TRACE(role->isServerRole() ? "server" : "client");
      auto* rock = find<Asteroid>(*role, uid);
      ASSERT_NE(nullptr, rock);
      EXPECT_EQ(u"_a71ad4fb", rock->getClass()->getName());
      EXPECT_EQ(c.health, rock->health);
      EXPECT_EQ(c.points, rock->basePoints);
      EXPECT_FLOAT_EQ(c.scale, rock->scale.x);
      EXPECT_FLOAT_EQ(c.rate, rock->rate);
      EXPECT_EQ(findTexture(c.lava ? u"asteroidLava" : u"asteroid"), rock->frames);
      CollisionCircle* circle = rock->getCircle(0);
      ASSERT_NE(nullptr, circle);
      // The hit circle grows with the drawn rock: radius 14.4, 24 or 36 for scales 0.6, 1 and 1.5.
      // It is the only one, so index 1 must give null.
      EXPECT_FLOAT_EQ(24.0f * c.scale, circle->radius);
      EXPECT_EQ(nullptr, rock->getCircle(1));
      EXPECT_FLOAT_EQ(c.powerupChance, rock->carriedChance[Enemy::CARRIED_ATOM]);
      EXPECT_FLOAT_EQ(c.powerupChance, rock->carriedChance[Enemy::CARRIED_GIFT]);
      EXPECT_EQ(0.1f, rock->carriedChance[Enemy::CARRIED_COIN_RANDOM]);
      EXPECT_EQ(c.size, rock->carriedCount[Enemy::CARRIED_COIN_RANDOM]) << "a small rock carries no coins";
      EXPECT_EQ(0.0, rock->attackIntervalMin) << "rocks never attack";
      // The drawn rock is tilted within 45 degrees of its heading; the heading itself is shared.
      EXPECT_EQ(0.0f, rock->direction);
      EXPECT_LE(std::fabs(rock->rotation.z), FULL_TURN / 8.0f + 1e-6f);
    }
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(RockTest, RocksFlyStraightAndTumbleWithTheNavigatorIdle) {
  Client& ann = join(u"Ann");
  const float angle = -0.5f;
  const std::int32_t uid = hazards.buildAsteroid(0, Vector3f(-300.0f, 200.0f, 0.0f), 300.0f, angle, 1);
  frames(60);
  // Skins are gathered on the client over the second half only, 60 frames or one second, which is
  // one full turn at this rock's rate of 1.
  std::set<Skin*> shown;
  for (int i = 0; i < 60; ++i) {
    frame();
    shown.insert(find<Asteroid>(ann, uid)->pSkin);
  }
  for (NetRole* role : machines()) {
    auto* rock = find<Asteroid>(*role, uid);
    // Two seconds at 300 units per second, less what a client's clock trails by.
    const float travelled = rock->position.distance(Vector3f(-300.0f, 200.0f, 0.0f));
    // The tolerance of 18 units is 60 ms of flight, a little under four frames.
    EXPECT_NEAR(600.0f, travelled, 300.0f * 0.06f);
    // The heading is worked out again from the start point to the current one, so a path that bent
    // would show here even if its length were right.
    EXPECT_NEAR(angle, std::atan2(rock->position.y - 200.0f, rock->position.x + 300.0f), 1e-3f);
    EXPECT_TRUE(rock->getNavigator()->isEmpty());
    EXPECT_EQ(Vector3f(), rock->getNavigator()->outPosition) << "the Navigator stays idle";
  }
  // At a turn per second a second shows all but the last frame, which repeats the first.
  EXPECT_EQ(std::size_t{Hazards::ROCK_FRAMES - 1}, shown.size());
  EXPECT_EQ(0u, shown.count(findSkin(formatString(u"asteroid:%d", Hazards::ROCK_FRAMES - 1))));
  EXPECT_TRUE(worldsIdentical());
}

// Being out of view is not enough for removal: the velocity must also fail to lead back across the
// edge the rock is beyond. Rest counts as not returning, and so does motion along that edge: at x
// 450 a rock rising at 100 never gets closer to the screen.
TEST_F(RockTest, OffScreenRocksAreRemovedOnlyWhileMovingAway) {
  Client& ann = join(u"Ann");
  struct Case {
    const char* what;
    Vector3f where;
    Vector3f velocity;
    bool bRemoved;
  };
  const Case cases[] = {
      {"left of the screen, flying in", {-450.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 0.0f}, false},
      {"above the screen, falling in", {300.0f, 290.0f, 0.0f}, {0.0f, -100.0f, 0.0f}, false},
      {"left of the screen, flying further left", {-450.0f, 0.0f, 0.0f}, {-100.0f, 0.0f, 0.0f}, true},
      {"right of the screen, at rest", {450.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, true},
      {"right of the screen, rising straight up", {450.0f, 0.0f, 0.0f}, {0.0f, 100.0f, 0.0f}, true},
      {"left of the screen, falling straight down", {-450.0f, 0.0f, 0.0f}, {0.0f, -100.0f, 0.0f}, true},
      {"below the screen, falling", {0.0f, -300.0f, 0.0f}, {0.0f, -100.0f, 0.0f}, true},
      {"in sight, flying away", {0.0f, 0.0f, 0.0f}, {-100.0f, 0.0f, 0.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Constructed with speed 0 and given its velocity afterwards, so that a case can state any
    // vector directly, including none at all.
    const std::int32_t uid = enemies.build<Asteroid>([=](Asteroid& rock) { rock.construct(0, c.where, 0.0f, 0.0f, 1); },
                                                     [=](Asteroid& rock) { rock.velocity = c.velocity; });
    frame();
    EXPECT_EQ(c.bRemoved, goneFrom(server(), uid)) << "the first server tick decides";
    frames(3);
    EXPECT_EQ(c.bRemoved, goneFrom(ann, uid));
  }
  EXPECT_TRUE(worldsIdentical());

  // The rock that flew in from the left crosses the screen and leaves on the right.
  const std::int32_t crossing = hazards.buildAsteroid(1, Vector3f(-450.0f, 100.0f, 0.0f), 300.0f, 0.0f, 2);
  // Counts how often the condition is asked, which the distance below takes as frames of 1/60 s, 5
  // units each at this speed.
  int flown = 0;
  ASSERT_TRUE(runUntil([&] { return ++flown, goneFrom(server(), crossing); }, 600));
  const float distance = 300.0f * static_cast<float>(flown) / 60.0f;
  // Gone once its bounds left the view: its frame's half-diagonal at scale 1.5 past the edge.
  const float beyond = 1.5f * Hazards::ROCK_CELL / std::sqrt(2.0f);
  // The path is 450 units from the start to the centre, 400 to the right edge, then the rock's own
  // reach. The tolerance of 6 allows for about one frame of flight.
  EXPECT_NEAR(450.0f + 400.0f + beyond, distance, 6.0f);
  frames(3);
  EXPECT_TRUE(goneFrom(ann, crossing));
  EXPECT_EQ(0, controller(server())->waveStats.enemiesKilled) << "leaving is no kill";
  EXPECT_TRUE(hazards.pickupsOn(server()).empty()) << "and drops nothing";
  EXPECT_TRUE(worldsIdentical());
}

// The rocks are shot one after another in the same world, so pickups and effects of an earlier
// case may still be there when the next one is counted.
TEST_F(RockTest, ShotDownRocksCrackAndDropTheirCoinsAlikeOnEveryMachine) {
  Client& ann = join(u"Ann");
  setPlanet(2);
  global->gameConfiguration->detail = 1;
  struct Case {
    std::int32_t lava, size;
    int coins;
    float pitchMin;
  };
  const Case cases[] = {{0, 0, 0, 0.5f}, {1, 1, 1, 0.25f}, {0, 2, 2, 0.0f}};
  int cracks = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("size " + std::to_string(c.size));
    const std::int32_t uid = hazards.buildAsteroid(c.lava, Vector3f(50.0f * c.size, 0.0f, 0.0f), 10.0f, 0.0f, c.size);
    frames(3);
    // Coins for sure, nothing else.
    hazards.onServerObject(uid, [](Enemy& rock) {
      // At the usual coin chance of 0.1 the number of pickups would be left to luck. With 1 the
      // rock drops its full carried count, which equals its size: 0, 1 and 2 coins.
      rock.carriedChance[Enemy::CARRIED_ATOM] = rock.carriedChance[Enemy::CARRIED_GIFT] = 0.0f;
      rock.carriedChance[Enemy::CARRIED_COIN_RANDOM] = 1.0f;
    });
    const std::int32_t score = player(server(), 0)->score;
    const std::size_t pickups = hazards.pickupsOn(server()).size();
    const int smoke = countIn<SmokeBurst>(controller(ann)->effectLayer);
    const int fire = countIn<ExplosionBurst>(controller(ann)->effectLayer);
    // Far more damage than the toughest rock here can take, so one hit kills.
    enemies.hit(uid, 0, 100000);
    frames(3);
    EXPECT_TRUE(goneFrom(server(), uid));
    EXPECT_TRUE(goneFrom(ann, uid));
    EXPECT_GE(player(ann, 0)->score, score + Asteroid::pointsOf(c.size, 2)) << "with any bonus of the kill";
    EXPECT_EQ(player(server(), 0)->score, player(ann, 0)->score);
    EXPECT_EQ(pickups + c.coins, hazards.pickupsOn(server()).size());
    EXPECT_EQ(pickups + c.coins, hazards.pickupsOn(ann).size());
    for (Collectible* coin : hazards.pickupsOn(ann)) EXPECT_NE(nullptr, dynamic_cast<CollectibleCoin*>(coin));
    // Grey rocks burst into smoke, lava rocks into fire; the server draws neither.
    EXPECT_EQ(smoke + (c.lava ? 0 : 1), countIn<SmokeBurst>(controller(ann)->effectLayer));
    EXPECT_EQ(fire + (c.lava ? 1 : 0), countIn<ExplosionBurst>(controller(ann)->effectLayer));
    EXPECT_EQ(0, countIn<SmokeBurst>(controller(server())->effectLayer) +
                     countIn<ExplosionBurst>(controller(server())->effectLayer));
    // The sound count runs on over the cases, so the expected total is 1, 2, then 3. A crack
    // played by the server as well would double it.
    EXPECT_EQ(++cracks, voicesOfAll(u"rock", 4)) << "one crack, on the client";
  }
  EXPECT_EQ(3, controller(ann)->waveStats.enemiesKilled);
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(RockTest, ARockFlyingIntoTheShipCostsALifeAndBreaks) {
  join(u"Ann");
  // A shielded or not yet living ship would not take the hit, so the rock is built only once the
  // ship can be struck.
  ASSERT_TRUE(
      runUntil([&] { return ship(server())->state == PlayerObject::STATE_ALIVE && !ship(server())->isShielded(); }));
  frames(3);
  const Vector3f at = ship(server())->position;
  // Starts 120 units above the ship and heads straight down at 200 a second, so it arrives within
  // 0.6 s, or 36 frames, well inside the limit of 120.
  const std::int32_t uid = hazards.buildAsteroid(0, at + Vector3f(0.0f, 120.0f, 0.0f), 200.0f, -QUARTER_TURN, 2);
  ASSERT_TRUE(runUntil([&] { return goneFrom(server(), uid); }, 120));
  frames(3);
  for (NetRole* role : machines()) {
    SCOPED_TRACE(role->isServerRole() ? "server" : "client");
    EXPECT_TRUE(goneFrom(*role, uid));
    EXPECT_EQ(PlayerObject::STATE_HIT, ship(*role)->state);
    EXPECT_EQ(4, player(*role, 0)->lives);
    EXPECT_EQ(1, controller(*role)->waveStats.enemiesKilled) << "the collision's damage kills the rock";
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(RockTest, ASizeOutsideTheTablesIsFatalInTheProgramAndMalformedFromAPeer) {
  Client& ann = join(u"Ann");
  const std::int32_t uid = hazards.buildAsteroid(0, Vector3f(), 50.0f, 0.0f, 1);
  // A second rock, not yet constructed anywhere, for a peer's construct with a bad size.
  const std::int32_t bare =
      enemies.build<Asteroid>([](Asteroid&) {}, [](Asteroid& rock) { rock.setPosition(Vector3f()); });
  frames(3);
  // The nearest values on either side of the valid sizes 0 to 2.
  for (std::int32_t bad : {-1, 3}) {
    SCOPED_TRACE(bad);
    // The program's own call with a bad size stops with a fatal error, while the same size
    // arriving in a packet only marks that packet malformed.
    EXPECT_NE(std::string::npos, fatalText([&] { Asteroid::healthOf(bad, 0); }).find("Unknown asteroid size."));
    const std::int32_t before = ann.malformedPackets;
    asRole(server(), [&] {
      // Apart from the size, these are the arguments of an acceptable construct, so the size alone
      // can be the reason for the refusal.
      AsteroidConstructRpc rpc(find<Asteroid>(server(), bare), 0, Vector3f(), 50.0f, 0.0f, bad);
      THEROLE->queueRPC(rpc);
    });
    frames(3);
    EXPECT_EQ(before + 1, ann.malformedPackets);
    EXPECT_EQ(nullptr, find<Asteroid>(ann, bare)->getNavigator()) << "nothing of the construct ran";
  }

  // A second construct would register a second circle and shift every later UID.
  const std::int32_t before = ann.malformedPackets;
  asRole(server(), [&] {
    // Here the size is valid, and the call is refused because this rock is already constructed.
    // Equal UID counters afterwards show that the client registered nothing for it.
    AsteroidConstructRpc rpc(find<Asteroid>(server(), uid), 0, Vector3f(), 50.0f, 0.0f, 1);
    THEROLE->queueRPC(rpc);
  });
  frames(3);
  EXPECT_EQ(before + 1, ann.malformedPackets);
  EXPECT_EQ(server().nextObjectUID, ann.nextObjectUID);

  // The fields with a size that names no table row read as malformed and leave the rock as it was.
  asRole(ann, [&] {
    auto* rock = find<Asteroid>(ann, uid);
    // The bad size exists only while the packet is written. It is put back to 1 before the
    // reading, so the last check can tell a rejected size from one that was taken over.
    rock->size = 5;
    Packet packet(PACKET_FILTER_1);
    rock->serializeFields(packet);
    rock->size = 1;
    packet.rewindToRead();
    rock->serializeFields(packet);
    EXPECT_TRUE(packet.isMalformed());
    EXPECT_EQ(1, rock->size);
  });
}

TEST_F(RockTest, CometsHave300HealthAndLeaveOnlyBeyondTwiceTheirWidth) {
  Client& ann = join(u"Ann");
  // Planet 12 would add eleven steps to an asteroid's health and points; a comet's stay at 300 and
  // 1000.
  for (std::int32_t planet : {0, 12}) {
    setPlanet(planet);
    const std::int32_t uid = hazards.buildComet(Vector3f(-250.0f, -100.0f, 0.0f), 50.0f, QUARTER_TURN, 0.5f);
    frames(3);
    for (NetRole* role : machines()) {
      auto* comet = find<Comet>(*role, uid);
      ASSERT_NE(nullptr, comet);
      EXPECT_EQ(u"_04fb24f8", comet->getClass()->getName());
      EXPECT_EQ(300, comet->health) << "planet " << planet;
      EXPECT_EQ(1000, comet->basePoints);
      EXPECT_FLOAT_EQ(50.0f, comet->getCircle(0)->radius);
      EXPECT_FLOAT_EQ(QUARTER_TURN, comet->direction);
    }
  }
  // A comet of scale s leaves 2 × 32 × s beyond the edge; an asteroid at the edge.
  struct Case {
    float scale, x;
    bool bRemoved;
  };
  // The margins are 64 and 32 units, and each pair of cases lies just inside and just outside: 60
  // and 68, then 30 and 34. The comets head right at 1 unit a second, so they count as moving away
  // yet hardly move in the frame that decides.
  const Case cases[] = {{1.0f, 400.0f + 60.0f, false},
                        {1.0f, 400.0f + 68.0f, true},
                        {0.5f, 400.0f + 30.0f, false},
                        {0.5f, 400.0f + 34.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("scale " + std::to_string(c.scale) + " at x " + std::to_string(c.x));
    const std::int32_t uid = hazards.buildComet(Vector3f(c.x, 0.0f, 0.0f), 1.0f, 0.0f, c.scale);
    // Asked before the frame runs, because the comet may be gone after it.
    EXPECT_FLOAT_EQ(2.0f * Hazards::COMET_WIDTH * c.scale, find<Comet>(server(), uid)->removalMargin());
    frame();
    EXPECT_EQ(c.bRemoved, goneFrom(server(), uid));
    frames(3);
    EXPECT_EQ(c.bRemoved, goneFrom(ann, uid));
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(RockTest, TheCometsTailFollowsItOnClientsAndItDiesInAFlareOfSparks) {
  Client& ann = join(u"Ann");
  const float scale = 0.5f;
  const std::int32_t uid = hazards.buildComet(Vector3f(250.0f, -200.0f, 0.0f), 60.0f, QUARTER_TURN, scale);
  // The spin check further down counts on nine of these ten frames, leaving one for the comet to
  // appear on the client.
  frames(10);
  EXPECT_EQ(nullptr, find<Comet>(server(), uid)->tail) << "the server draws no tail";
  auto* comet = find<Comet>(ann, uid);
  ASSERT_NE(nullptr, comet->tail);
  EXPECT_EQ(comet, comet->tail->getParentObject());
  EXPECT_EQ(findSkin(u"cometTail:0"), comet->tail->pSkin);
  // At scale 0.5 this is 1.3, which puts the tail 60 × 1.3 = 78 units from the comet along its
  // heading. Both positions are read from the client's own comet, so its lag behind the server
  // does not matter.
  const float k = 2.6f * scale;
  EXPECT_NEAR(comet->position.x, comet->tail->position.x, 1e-3f);
  EXPECT_NEAR(comet->position.y + 60.0f * k, comet->tail->position.y, 1e-3f);
  EXPECT_FLOAT_EQ(QUARTER_TURN, comet->tail->rotation.z);
  EXPECT_FLOAT_EQ(k, comet->tail->scale.y);
  // Only the width flickers, by up to a tenth either way: between 1.17 and 1.43 here. The length
  // stays exactly k.
  EXPECT_NEAR(k, comet->tail->scale.x, 0.1f * k + 1e-6f) << "the flicker";
  // It spins on the client from its slant of π/8, by at least a quarter radian a second.
  EXPECT_GE(std::fabs(comet->rotation.z - (QUARTER_TURN + FULL_TURN / 16.0f)), 0.25f * 9.0f / 60.0f);

  for (std::int32_t detail : {1, 0}) {
    SCOPED_TRACE("detail " + std::to_string(detail));
    global->gameConfiguration->detail = detail;
    // The first pass kills the comet whose tail was checked above; the second needs a new one.
    const std::int32_t target = detail ? uid : hazards.buildComet(Vector3f(100.0f, 0.0f, 0.0f), 10.0f, 0.0f, 1.0f);
    frames(3);
    const int before = voicesOfAll(u"rock", 4);
    enemies.hit(target, 0, 1000);
    frames(3);
    EXPECT_TRUE(goneFrom(ann, target));
    const auto flares = liveIn<FlareBurst>(controller(ann)->effectLayer);
    ASSERT_FALSE(flares.empty());
    int sparks = 0;
    // The sparks are the flare's children, so walking its child list counts them. The last flare
    // in the layer is taken because the one from the first pass may still be burning.
    for (BasicLink* link = flares.back()->firstChild; link; link = link->next) ++sparks;
    EXPECT_EQ(detail ? 20 : 10, sparks);
    EXPECT_EQ(before + 1, voicesOfAll(u"rock", 4));
    EXPECT_TRUE(liveIn<FlareBurst>(controller(server())->effectLayer).empty());
  }
  EXPECT_TRUE(worldsIdentical());
}

}  // namespace
