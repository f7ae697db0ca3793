// The bugle across a server and its clients: its warning and beam cycle alike on every machine and
// for a client that joins in the middle of it, the beam that hits the first ship in its way and
// skips an invulnerable one, the mirrored bugle facing left, its hits and death, and the sides a
// peer may not send.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "enemy/BugleCalls.h"
#include "render/Flare.h"
#include "render/FlareBurst.h"
#include "support/RegularEnemyTestSupport.h"

namespace {

using shottest::damagesOn;

class BugleTest : public sessiontest::SessionHarness {
 protected:
  enemytest::Enemies enemies{*this};
  enemytest::Chickens chickens{*this};
  enemytest::RegularEnemies regulars{*this};

  std::int32_t buildBugle(Vector3f where, std::int32_t side, double firstDelay, double interval) {
    return regulars.build<Bugle>(where, [=](Bugle& bugle) { bugle.construct(side, firstDelay, interval); });
  }
  Bugle* bugleOn(NetRole& role, std::int32_t uid) { return find<Bugle>(role, uid); }

  // Each machine's state changes of the bugle as (frame, state), over the frames.
  std::map<NetRole*, std::vector<std::pair<int, std::int32_t>>> watch(std::int32_t uid, int count) {
    std::map<NetRole*, std::vector<std::pair<int, std::int32_t>>> seen;
    std::map<NetRole*, std::int32_t> last;
    for (int i = 0; i < count; ++i) {
      frame();
      for (NetRole* role : machines()) {
        const Bugle* bugle = bugleOn(*role, uid);
        if (!bugle) continue;
        auto before = last.find(role);
        if (before == last.end() || before->second != bugle->state) seen[role].emplace_back(i, bugle->state);
        last[role] = bugle->state;
      }
    }
    return seen;
  }

  // The target object of a ship circle on a machine.
  GameObject* ownerOf(NetRole& role, std::int32_t circleUID) {
    return find<CollisionCircle>(role, circleUID)->getOwner();
  }
};

TEST_F(BugleTest, WarningThenBeamThenTheIntervalOnEveryMachineAlike) {
  Client& ann = join(u"Ann");
  // Above the player's ship, so that no beam finds it.
  const std::int32_t uid = buildBugle(Vector3f(-200.0f, 150.0f, 0.0f), 1, 1.0, 2.0);
  const auto seen = watch(uid, 260);
  for (NetRole* role : machines()) {
    Bugle* bugle = bugleOn(*role, uid);
    EXPECT_EQ(u"_04ec3e0f", bugle->getClass()->getName());
    EXPECT_EQ(500, bugle->health);
    EXPECT_EQ(800.0f, bugle->beamLength);
  }
  // The first warning a second in, the beam half a second later, the next warning two seconds on.
  const std::vector<std::int32_t> cycle = {0, 1, 2, 1, 2};
  const std::vector<int> due = {0, 60, 90, 210, 240};
  for (NetRole* role : machines()) {
    SCOPED_TRACE(role->isServerRole() ? "server" : "client");
    const auto& changes = seen.at(role);
    ASSERT_EQ(cycle.size(), changes.size());
    for (std::size_t i = 0; i < cycle.size(); ++i) {
      EXPECT_EQ(cycle[i], changes[i].second);
      // The client follows within a network tick or two.
      if (i > 0) {
        EXPECT_NEAR(due[i], changes[i].first, role->isServerRole() ? 2 : 8) << "change " << i;
      }
    }
  }
  EXPECT_EQ(2, voicesOf(u"bugleBeep"));
  EXPECT_EQ(2, voicesOf(u"bugleZap"));
  EXPECT_TRUE(madeOn(effects.greenBeams, server()).empty()) << "the server draws nothing";
  const auto beams = madeOn(effects.greenBeams, ann);
  ASSERT_EQ(2u, beams.size());
  // From the mouth, as long as the screen is wide, along the bugle's facing.
  EXPECT_NEAR(-152.0f, beams[0].origin.x, 1e-3f);
  EXPECT_NEAR(135.0f, beams[0].origin.y, 1e-3f);
  EXPECT_EQ(800.0f, beams[0].length);
  EXPECT_EQ(0.0f, beams[0].angle);
  EXPECT_TRUE(shottest::damages.empty()) << "no ship in the way";
  EXPECT_TRUE(worldsIdentical());

  // The warning's flare stands over the bugle on the client only.
  ASSERT_TRUE(runUntil([&] { return bugleOn(ann, uid)->state == Bugle::STATE_WARNING; }, 200));
  frames(2);
  const auto flares = liveIn<Flare>(bugleOn(ann, uid));
  ASSERT_EQ(1u, flares.size());
  EXPECT_NEAR(-200.0f, flares[0]->position.x, 1e-3f);
  EXPECT_NEAR(208.0f, flares[0]->position.y, 1e-3f);
  EXPECT_TRUE(liveIn<Flare>(bugleOn(server(), uid)).empty());
}

TEST_F(BugleTest, AClientJoiningInTheMiddleOfTheCycleFollowsItFromTheSameState) {
  Client& ann = join(u"Ann");
  const std::int32_t uid = buildBugle(Vector3f(0.0f, 100.0f, 0.0f), 1, 0.5, 1.0);
  ASSERT_TRUE(runUntil([&] { return bugleOn(server(), uid)->state == Bugle::STATE_FIRE; }, 120));
  frames(10);
  Client& bob = join(u"Bob");
  frames(3);
  Bugle* late = bugleOn(bob, uid);
  ASSERT_NE(nullptr, late);
  EXPECT_EQ(bugleOn(server(), uid)->state, late->state);
  EXPECT_EQ(bugleOn(server(), uid)->stateGoto, late->stateGoto);
  EXPECT_EQ(1, late->side);
  EXPECT_EQ(1.0, late->beamInterval);
  EXPECT_TRUE(worldsIdentical());
  // It sees the next warnings and beams as Ann, who saw the bugle made, does.
  const auto annBefore = madeOn(effects.greenBeams, ann).size();
  const auto bobBefore = madeOn(effects.greenBeams, bob).size();
  const auto seen = watch(uid, 200);
  EXPECT_EQ(seen.at(&ann), seen.at(&bob));
  EXPECT_GE(seen.at(&bob).size(), 3u) << "at least a warning and a beam";
  const auto annBeams = madeOn(effects.greenBeams, ann).size() - annBefore;
  EXPECT_GE(annBeams, 1u);
  EXPECT_EQ(annBeams, madeOn(effects.greenBeams, bob).size() - bobBefore);
  EXPECT_EQ(bugleOn(server(), uid)->state, late->state);
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(BugleTest, TheBeamHitsTheFirstShipInItsWayOnlyAndSkipsAnInvulnerableOne) {
  join(u"Ann");
  // Two ships in the line of the beam, a third off it; the mouth is at (-252, 100), well above the
  // player's own ship in the middle.
  const std::int32_t first = chickens.shipCircle(Vector3f(0.0f, 100.0f, 0.0f), 16.0f);
  const std::int32_t second = chickens.shipCircle(Vector3f(150.0f, 110.0f, 0.0f), 16.0f);
  chickens.shipCircle(Vector3f(0.0f, 160.0f, 0.0f), 16.0f);
  const std::int32_t uid = buildBugle(Vector3f(-300.0f, 115.0f, 0.0f), 1, 0.5, 1.0);
  ASSERT_TRUE(runUntil([&] { return !shottest::damages.empty(); }, 120));
  frames(6);
  for (NetRole* role : machines()) {
    SCOPED_TRACE(role->isServerRole() ? "server" : "client");
    const auto taken = damagesOn(*role);
    ASSERT_EQ(1u, taken.size());
    EXPECT_EQ(first, taken[0].circle);
    EXPECT_EQ(uid, taken[0].shot) << "the bugle is the source";
    EXPECT_EQ(100, taken[0].damage);
    EXPECT_EQ(DAMAGE_PELLET, taken[0].bits);
  }

  // The first ship turns invulnerable: the next beam goes on to the second.
  shared([this, first](NetRole& role) { ownerOf(role, first)->bInvulnerable = true; });
  shottest::damages.clear();
  ASSERT_TRUE(runUntil([&] { return !shottest::damages.empty(); }, 120));
  frames(6);
  for (NetRole* role : machines()) {
    const auto taken = damagesOn(*role);
    ASSERT_EQ(1u, taken.size());
    EXPECT_EQ(second, taken[0].circle);
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(BugleTest, ALeftFacingBugleIsMirroredAndFiresFromItsMirroredMouthTowardsPi) {
  Client& ann = join(u"Ann");
  // Behind it first in the list, then one in front.
  chickens.shipCircle(Vector3f(300.0f, 35.0f, 0.0f), 16.0f);
  const std::int32_t ahead = chickens.shipCircle(Vector3f(-100.0f, 35.0f, 0.0f), 16.0f);
  const std::int32_t uid = buildBugle(Vector3f(100.0f, 50.0f, 0.0f), -1, 0.5, 5.0);
  frames(3);
  for (NetRole* role : machines()) {
    Bugle* bugle = bugleOn(*role, uid);
    EXPECT_EQ(Vector3f(-1.0f, 1.0f, 1.0f), bugle->scale);
    EXPECT_FLOAT_EQ(std::numbers::pi_v<float>, bugle->direction);
    EXPECT_NEAR(115.0f, bugle->getCircle(0)->position.x, 1e-3f) << "the circle is mirrored too";
  }
  ASSERT_TRUE(runUntil([&] { return !shottest::damages.empty(); }, 120));
  frames(6);
  for (NetRole* role : machines()) {
    const auto taken = damagesOn(*role);
    ASSERT_EQ(1u, taken.size());
    EXPECT_EQ(ahead, taken[0].circle);
  }
  const auto beams = madeOn(effects.greenBeams, ann);
  ASSERT_EQ(1u, beams.size());
  EXPECT_NEAR(52.0f, beams[0].origin.x, 1e-3f);
  EXPECT_NEAR(35.0f, beams[0].origin.y, 1e-3f);
  EXPECT_FLOAT_EQ(std::numbers::pi_v<float>, beams[0].angle);
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(BugleTest, HitsRingAtMostEveryHalfSecondAndItDiesInRedSparks) {
  Client& ann = join(u"Ann");
  clock.advanceSeconds(10.0);
  setPlanet(12);
  const std::int32_t uid = buildBugle(Vector3f(0.0f, 100.0f, 0.0f), 1, 30.0, 30.0);
  frames(3);
  EXPECT_EQ(2150, bugleOn(ann, uid)->health);
  std::int32_t points = 0;
  asRole(ann, [&] { points = bugleOn(ann, uid)->calcPoints(); });
  EXPECT_EQ(15000, points);
  for (double pause : {0.0, 0.4, 0.2}) {
    clock.advanceSeconds(pause);
    enemies.hit(uid, 0, 10);
    frames(3);
  }
  EXPECT_EQ(2, voicesOfAll(u"ricochet", 3));
  enemies.hit(uid, 0, 5000);
  frames(3);
  EXPECT_EQ(2, voicesOfAll(u"ricochet", 3)) << "the fatal hit rings no more";
  EXPECT_EQ(nullptr, ann.findObjectOrNull(uid));
  EXPECT_EQ(1u, liveIn<FlareBurst>(controller(ann)->effectLayer).size());
  EXPECT_EQ(1, voicesOf(u"explosionSmall"));
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(BugleTest, ASideOtherThanLeftOrRightIsMalformedFromAPeer) {
  Client& ann = join(u"Ann");
  const std::int32_t uid = buildBugle(Vector3f(0.0f, 100.0f, 0.0f), -1, 5.0, 5.0);
  frames(3);
  struct Case {
    const char* what;
    std::int32_t side;
  };
  for (const Case& c : {Case{"no side", 0}, Case{"a stretched side", 2}, Case{"a second construct", 1}}) {
    SCOPED_TRACE(c.what);
    const std::int32_t before = ann.malformedPackets;
    asRole(server(), [&] {
      BugleConstructRpc rpc(bugleOn(server(), uid), 1.0, 1.0, c.side);
      THEROLE->queueRPC(rpc);
    });
    frames(3);
    EXPECT_EQ(before + 1, ann.malformedPackets);
    EXPECT_EQ(-1, bugleOn(ann, uid)->side);
  }
  EXPECT_EQ(server().nextObjectUID, ann.nextObjectUID);
  Bugle& bugle = *bugleOn(ann, uid);
  EXPECT_TRUE(regulars.fieldsReadMalformed<Bugle>(
      ann, bugle, [](Bugle& b) { b.side = 3; }, [](Bugle& b) { b.side = -1; }));
  EXPECT_EQ(-1, bugle.side);
}

}  // namespace
