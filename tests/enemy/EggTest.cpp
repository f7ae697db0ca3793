// Eggs and egg ships across a server and its client: an egg hurts the first ship circle it may,
// breaks on the ground line, leaves the view silently and cannot be shot; an egg ship's health,
// its bursts of eggs out of its tail, its ricochets and its death.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/MathUtils.h"
#include "enemy/Navigator.h"
#include "player/BulletFork.h"
#include "player/PlayerObject.h"
#include "render/ExplosionBurst.h"
#include "render/NamedResources.h"
#include "session/PlayerInfo.h"
#include "support/EggTestSupport.h"

namespace {

using shottest::damages;
using shottest::damagesOn;

// Eggs are laid through the chickens helper, flown for some frames and then judged by what is left
// on both machines. Ship circles note each damage in the shared damages list, and broken eggs
// gather in effects.eggBreaks. Tests with several cases clear these before the next case, or an
// earlier egg would be counted again.
class EggTest : public sessiontest::SessionHarness {
 protected:
  enemytest::Enemies enemies{*this};
  enemytest::Chickens chickens{*this};

  // A UID that a machine has not made yet also counts as gone, so a true result soon after the
  // laying does not prove that the egg was ever there.
  bool goneEverywhere(std::int32_t uid) {
    for (NetRole* role : machines())
      if (role->findObjectOrNull(uid)) return false;
    return true;
  }
};

TEST_F(EggTest, AnEggHurtsTheFirstShipCircleItMayAndGoes) {
  join(u"Ann");
  struct Case {
    const char* what;
    bool bFirstDisabled;
    bool bFirstInvulnerable;
    bool bSecond;  // a second circle on the first's place, later in the list
    int firstHits, secondHits;
  };
  // The egg gives its damage to the first circle in the list that can take it and then stops
  // looking. A disabled circle or one with an invulnerable owner is passed over, and the next one
  // gets the hit.
  const Case cases[] = {
      {"one circle", false, false, false, 1, 0},
      {"two circles met in one tick", false, false, true, 1, 0},
      {"the first disabled", true, false, true, 0, 1},
      {"the first's owner invulnerable", false, true, true, 0, 1},
      {"a disabled circle alone", true, false, false, 0, 0},
      {"an invulnerable ship alone", false, true, false, 0, 0},
  };
  // Circles of earlier cases stay where they are, so each case has its own column: −300, −180 and
  // so on to 300. At 120 apart, circles of radius 16 are out of reach of a neighbour's egg.
  float x = -300.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    damages.clear();
    const std::int32_t first = chickens.shipCircle({x, -100.0f, 0.0f}, 16.0f);
    const std::int32_t second = c.bSecond ? chickens.shipCircle({x, -100.0f, 0.0f}, 16.0f) : 0;
    frames(3);
    // The enabled flag is set on each machine by itself, while the invulnerability below is an rpc
    // call made on the server.
    if (c.bFirstDisabled)
      shared(
          [first](NetRole& role) { dynamic_cast<CollisionCircle*>(role.findObjectOrNull(first))->setEnabled(false); });
    if (c.bFirstInvulnerable)
      onServer([&] {
        dynamic_cast<CollisionCircle*>(server().findObjectOrNull(first))->getOwner()->rpcSetInvulnerable(true);
      });
    const std::int32_t egg = chickens.layEgg({x, 0.0f, 0.0f}, -QUARTER_TURN, 300.0f);
    // At 300 units a second the egg covers 150 in these 30 frames. It has then passed the circle
    // 100 below it, so it has either hit or missed for good.
    frames(30);
    for (NetRole* role : machines()) {
      SCOPED_TRACE(role->isServerRole() ? "server" : "client");
      int firstHits = 0, secondHits = 0;
      for (const auto& each : damagesOn(*role)) {
        EXPECT_EQ(egg, each.shot);
        EXPECT_EQ(1, each.damage);
        EXPECT_EQ(0, each.bits) << "an egg carries no damage type";
        // Hits are sorted by the circle's UID, so one on a circle left from an earlier case fails
        // here and is not counted for this one.
        if (each.circle == first)
          ++firstHits;
        else if (each.circle == second)
          ++secondHits;
        else
          ADD_FAILURE() << "a circle of an earlier case";
      }
      EXPECT_EQ(c.firstHits, firstHits);
      EXPECT_EQ(c.secondHits, secondHits);
    }
    const bool bHit = c.firstHits + c.secondHits > 0;
    EXPECT_EQ(bHit, goneEverywhere(egg)) << "a hit ends the egg; a missed one flies on";
    EXPECT_TRUE(runUntil([&] { return goneEverywhere(egg); }));
    EXPECT_EQ(bHit ? 0u : 1u, madeOn(effects.eggBreaks, client(0)).size()) << "a missed one breaks below";
    effects.eggBreaks.clear();
    x += 120.0f;
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(EggTest, AnEggThatMeetsTheShipCostsALifeEverywhere) {
  join(u"Ann");
  // The ship is looked up afresh at each call, because a player may have none at the moment; the
  // wait below checks for null.
  auto shipOn = [&](NetRole& role) { return dynamic_cast<PlayerObject*>(player(role, 0)->ship.get()); };
  // Alive, and the entry ring gone: the ring would take the egg.
  ASSERT_TRUE(runUntil([&] {
    PlayerObject* ship = shipOn(server());
    return ship && ship->state == PlayerObject::STATE_ALIVE && !ship->isShielded();
  }));
  frames(3);
  const Vector3f at = shipOn(server())->netPosition;
  // Lives are kept in the order of machines(), and the loop after the hit walks the same order
  // with its index.
  std::vector<std::int32_t> livesBefore;
  for (NetRole* role : machines()) livesBefore.push_back(player(*role, 0)->lives);
  // The egg starts 40 above the ship and needs about 0.13 seconds at 300 units a second, so 30
  // frames are plenty.
  const std::int32_t egg = chickens.layEgg({at.x, at.y + 40.0f, 0.0f}, -QUARTER_TURN, 300.0f);
  frames(30);
  std::size_t index = 0;
  for (NetRole* role : machines()) {
    SCOPED_TRACE(role->isServerRole() ? "server" : "client");
    EXPECT_EQ(PlayerObject::STATE_HIT, shipOn(*role)->state);
    EXPECT_EQ(livesBefore[index++] - 1, player(*role, 0)->lives);
  }
  EXPECT_TRUE(goneEverywhere(egg)) << "the hit ends the egg";
  EXPECT_TRUE(madeOn(effects.eggBreaks, client(0)).empty()) << "an egg that hit does not break below";
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(EggTest, AFallingEggBreaksOnTheGroundLineAndOneFlyingUpLeavesSilently) {
  Client& ann = join(u"Ann");
  struct Case {
    const char* what;
    Vector3f from;
    float angle, speed;
    int framesToGo;  // at most
    bool bBreaks;
  };
  // The number of frames leaves room for each flight. The falling egg goes from −150 to the ground
  // line at 120 units a second, in well under the 60 frames. The one made at −235 is below the
  // line from the start and has to go in the very first frame, although it does not move.
  const Case cases[] = {
      {"falling", {-250.0f, -150.0f, 0.0f}, -QUARTER_TURN, 120.0f, 60, true},
      {"made below the ground line", {100.0f, -235.0f, 0.0f}, -QUARTER_TURN, 0.0f, 1, true},
      {"fired upwards", {-100.0f, 150.0f, 0.0f}, QUARTER_TURN, 300.0f, 60, false},
      {"fired backwards out of the screen's side", {380.0f, 0.0f, 0.0f}, 0.0f, 300.0f, 60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    effects.eggBreaks.clear();
    // Voices are counted over the whole test, so the sound of this case is the difference from
    // here.
    const int breakSounds = voicesOf(u"eggBreakSound");
    const std::int32_t uid = chickens.layEgg(c.from, c.angle, c.speed);
    // The server judges in its own ticks, the frames after the egg was made.
    for (int i = 0; i < c.framesToGo; ++i) frame();
    Egg* onServer = find<Egg>(server(), uid);
    // The server may still hold an egg it has already marked as deleted, so either state counts as
    // gone.
    EXPECT_TRUE(!onServer || onServer->bDeleted) << "gone within " << c.framesToGo << " frames";
    EXPECT_TRUE(runUntil([&] { return goneEverywhere(uid); }, 30));
    frames(6);  // a client may not even have made the egg yet when the server let it go
    const auto breaks = madeOn(effects.eggBreaks, ann);
    EXPECT_TRUE(madeOn(effects.eggBreaks, server()).empty()) << "the server shows nothing";
    if (c.bBreaks) {
      ASSERT_EQ(1u, breaks.size());
      EXPECT_NEAR(c.from.x, breaks[0].position.x, 0.1f);
      // The range has to take in both breaking eggs: one reaches the line from above, the other is
      // already beneath it when it is made.
      EXPECT_LT(breaks[0].position.y, -205.0f) << "at the ground line, less the egg's own offset";
      EXPECT_GE(breaks[0].position.y, -237.0f);
      EXPECT_EQ(breakSounds + 1, voicesOf(u"eggBreakSound"));
      // The broken egg lies behind the enemies on the client.
      bool bInLayer = false;
      // The recorded effect is matched by address, so it has to be this very object in the layer
      // and not another broken egg.
      for (BasicLink* link = controller(ann)->backEffectLayer->firstChild; link; link = link->next)
        bInLayer = bInLayer || static_cast<XafBase*>(link) == breaks[0].object;
      EXPECT_TRUE(bInLayer);
    } else {
      EXPECT_TRUE(breaks.empty());
      EXPECT_EQ(breakSounds, voicesOf(u"eggBreakSound"));
    }
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(EggTest, PlayerShotsPassThroughEggs) {
  Client& ann = join(u"Ann");
  // The two machines may show the fast shot up to one network tick of flight apart, so the allowed
  // difference in position is that distance.
  float16Tolerance = 600.0f * static_cast<float>(reptest::NET_TICK);  // the shot's speed
  // With a speed of 0 the egg hangs at 100, straight above the place where the shot starts
  // upwards.
  const std::int32_t egg = chickens.layEgg({0.0f, 100.0f, 0.0f}, -QUARTER_TURN, 0.0f);
  frames(3);
  for (NetRole* role : machines()) {
    EXPECT_EQ(0, controller(*role)->enemyCircles.countChildren()) << "an egg lists no circle";
    EXPECT_EQ(nullptr, find<Egg>(*role, egg)->getCircle(0));
  }
  std::int32_t fork = 0;
  // Both machines run the same steps in the same order, which gives the shot the same UID on each.
  // It is registered before it is constructed, and joins the layer last, once it is complete.
  shared([&fork](NetRole& role) {
    auto* shot = new BulletFork;
    role.registerObject(shot, 0);
    shot->construct(GC, {0.0f, 0.0f, 0.0f}, QUARTER_TURN);
    shot->rpcPostReplicate();
    shot->rpcPostConstruct();
    GC->playerShotLayer->rpcAddChild(shot);
    // The variable is shared by both runs of the body, so just the server's run writes it.
    if (role.isServerRole()) fork = shot->objectUID;
  });
  EXPECT_TRUE(runUntil([&] { return goneEverywhere(fork); }, 120)) << "the shot flies on out of the view";
  for (NetRole* role : machines()) {
    EXPECT_NE(nullptr, find<Egg>(*role, egg));
    EXPECT_EQ(0, controller(*role)->waveStats.shotsImpacted);
  }
  EXPECT_EQ(nullptr, ann.findObjectOrNull(fork));
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(EggTest, AnEggShipsHealthGrowsWithThePlanet) {
  join(u"Ann");
  struct Case {
    std::int32_t planet;
    std::int32_t health;
  };
  // Health is 1000 with 200 more for each planet past the first: planet 7 gives 1000 + 6 × 200 =
  // 2200. Planet 0 counts like planet 1.
  const Case cases[] = {{0, 1000}, {1, 1000}, {2, 1200}, {7, 2200}, {12, 3200}};
  for (const Case& c : cases) {
    SCOPED_TRACE("planet " + std::to_string(c.planet));
    setPlanet(c.planet);
    const std::int32_t uid = chickens.buildEggShip({0.0f, 150.0f, 0.0f}, 0.0f);
    frames(3);
    for (NetRole* role : machines()) {
      EggShip* ship = find<EggShip>(*role, uid);
      ASSERT_NE(nullptr, ship);
      EXPECT_EQ(u"_b72ce087", ship->getClass()->getName());
      EXPECT_EQ(c.health, ship->health);
      EXPECT_EQ(7000, ship->basePoints);
      EXPECT_EQ(0.1f, ship->carriedChance[Enemy::CARRIED_COIN_RANDOM]);
      EXPECT_EQ(4, ship->carriedCount[Enemy::CARRIED_COIN_RANDOM]);
      EXPECT_EQ(findSkin(u"eggShip:0"), ship->pSkin);
      ASSERT_NE(nullptr, ship->getCircle(0));
      EXPECT_EQ(40.0f, ship->getCircle(0)->radius);
    }
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(EggTest, AnEggShipFiresBurstsOfFourEggsBackwardsOutOfItsTail) {
  Client& ann = join(u"Ann");
  // Heading right at (100, 150): the tail is 30 to its left, and the eggs fly left.
  const std::int32_t uid = chickens.buildEggShip({100.0f, 150.0f, 0.0f}, 0.0f);
  const double built = server().roleTime;
  std::vector<double> fired;  // the server's time of each egg
  std::vector<std::int32_t> seen;
  // Eight eggs take about 7.5 seconds: 3 of waiting, 0.75 for a burst, 3 more and 0.75 again. The
  // limit of 9 seconds ends the loop if the ship stops firing.
  for (int i = 0; i < 60 * 9 && fired.size() < 8; ++i) {
    frame();
    for (Egg* egg : chickens.eggsOn(server()))
      if (std::find(seen.begin(), seen.end(), egg->objectUID) == seen.end()) {
        seen.push_back(egg->objectUID);
        fired.push_back(server().roleTime);
        // Seen at most one frame after it left the tail.
        EXPECT_NEAR(70.0f, egg->position.x, 200.0f * reptest::FRAME + 0.1f) << "out of the tail";
      }
  }
  // The checks below read up to index 7, so the test has to stop here when eggs are missing.
  ASSERT_EQ(8u, fired.size());
  // 3 s from the first tick to the first burst, 0.25 s between the eggs of a burst, 3 s between
  // bursts.
  EXPECT_GE(fired[0] - built, 3.0);
  EXPECT_LE(fired[0] - built, 3.0 + 3.0 * reptest::FRAME);
  // Index 4 is left out, since it opens the second burst and its gap is the long one checked next.
  for (int i : {1, 2, 3, 5, 6, 7}) EXPECT_NEAR(0.25, fired[i] - fired[i - 1], 1.5 * reptest::FRAME) << i;
  EXPECT_NEAR(3.0, fired[4] - fired[3], 1.5 * reptest::FRAME);
  EXPECT_NE(nullptr, find<EggShip>(ann, uid));
  frames(6);
  for (NetRole* role : machines()) {
    for (Egg* egg : chickens.eggsOn(*role)) {
      EXPECT_NEAR(-200.0f, egg->velocity.x, 0.5f) << "backwards at 200";
      EXPECT_NEAR(0.0f, egg->velocity.y, 0.5f);
      EXPECT_NEAR(150.0f, egg->position.y, 0.5f);
      EXPECT_EQ(findSkin(u"egg:3"), egg->pSkin);
    }
  }
  EXPECT_EQ(8, voicesOf(u"tubePop")) << "the client's pops";
  EXPECT_TRUE(worldsIdentical());
  // The last egg has 470 units to go from 70 to the left edge at −400, about 2.4 seconds at 200 a
  // second. The next burst comes 3 seconds after that egg, so there is a gap without eggs, and
  // this wait has to catch it.
  EXPECT_TRUE(runUntil([&] { return chickens.eggsOn(server()).empty() && chickens.eggsOn(ann).empty(); }, 240));
  EXPECT_TRUE(effects.eggBreaks.empty()) << "they leave by the side";
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(EggTest, RicochetsAreHalfASecondApartAndTheFatalHitExplodes) {
  Client& ann = join(u"Ann");
  clock.advanceSeconds(10.0);
  const std::int32_t uid = chickens.buildEggShip({0.0f, 150.0f, 0.0f}, 0.0f);
  frames(3);
  struct Step {
    double wait;  // seconds of game time before the hit
    std::int32_t damage;
    int ricochets;  // heard so far
  };
  // The half second counts from the last ricochet heard, not from the last hit. The third hit is
  // 0.6 after the first and sounds; the fourth, 0.45 later, is silent; the fifth comes just 0.1
  // after that but 0.55 after the third, so it sounds. The last waits a full second, so its
  // silence is due to being fatal.
  const Step steps[] = {{0.0, 10, 1}, {0.3, 10, 1}, {0.3, 10, 2}, {0.45, 10, 2}, {0.1, 10, 3}, {1.0, 2000, 3}};
  for (const Step& s : steps) {
    clock.advanceSeconds(s.wait);
    enemies.hit(uid, 0, s.damage);
    frames(3);
    EXPECT_EQ(s.ricochets, voicesOfAll(u"ricochet", 3));
  }
  EXPECT_EQ(nullptr, ann.findObjectOrNull(uid));
  EXPECT_EQ(1, voicesOf(u"explosionMedium"));
  auto explosions = [&](NetRole& role) {
    int count = 0;
    for (BasicLink* link = controller(role)->effectLayer->firstChild; link; link = link->next)
      count += dynamic_cast<ExplosionBurst*>(static_cast<XafBase*>(link)) != nullptr;
    return count;
  };
  EXPECT_EQ(1, explosions(ann));
  EXPECT_EQ(0, explosions(server()));
  // The whole 7000 base points reach the player who hit, as the client sees them.
  EXPECT_EQ(7000, player(ann, 0)->score);
  EXPECT_TRUE(worldsIdentical());
}

}  // namespace
