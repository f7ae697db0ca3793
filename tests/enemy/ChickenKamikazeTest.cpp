// The kamikaze chicken: a chicken in all but its dives, which the server aims at a player's ship or,
// with no player to aim at, at a random point in the middle of the screen, one after the other.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "enemy/MotionBezier.h"
#include "player/PlayerObject.h"
#include "render/BezierSegment.h"
#include "session/PlayerInfo.h"
#include "support/RegularEnemyTestSupport.h"

namespace {

class ChickenKamikazeTest : public sessiontest::SessionHarness {
 protected:
  enemytest::Chickens chickens{*this};
  enemytest::RegularEnemies regulars{*this};

  // The player's out flag on every machine, as the session leaves it when the last life is gone.
  void setOut(bool bOut) {
    shared([this, bOut](NetRole& role) { player(role, 0)->bOut = bOut; });
    frames(3);
  }

  // The server's picks of a dive's target.
  std::vector<Vector3f> picks(int count) {
    std::vector<Vector3f> targets;
    onServer([&] {
      for (int i = 0; i < count; ++i) targets.push_back(ChickenKamikaze::server_pickTarget());
    });
    return targets;
  }

  // Every pick lies in the central 90 % of the 800 × 480 screen, and together they reach across it.
  static void expectCentralPoints(const std::vector<Vector3f>& targets) {
    float left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f;
    for (const Vector3f& t : targets) {
      EXPECT_LE(std::fabs(t.x), 360.0f);
      EXPECT_LE(std::fabs(t.y), 216.0f);
      EXPECT_EQ(0.0f, t.z);
      left = std::min(left, t.x), right = std::max(right, t.x);
      bottom = std::min(bottom, t.y), top = std::max(top, t.y);
    }
    EXPECT_LT(left, -300.0f);
    EXPECT_GT(right, 300.0f);
    EXPECT_LT(bottom, -170.0f);
    EXPECT_GT(top, 170.0f);
  }

  // The dive the server's kamikaze flies now; null between dives.
  MotionBezier* diveOf(std::int32_t uid) {
    auto* chicken = find<ChickenKamikaze>(server(), uid);
    return chicken ? dynamic_cast<MotionBezier*>(chicken->getNavigator()->getCurrentStep()) : nullptr;
  }
};

TEST_F(ChickenKamikazeTest, WithoutAPlayerInTheGameTheDivesGoToRandomPointsInTheMiddle) {
  SCOPED_TRACE("no player");
  expectCentralPoints(picks(400));

  join(u"Ann");
  const Vector3f shipAt = ship(server())->position;
  for (const Vector3f& t : picks(20)) EXPECT_EQ(shipAt, t) << "the only player's ship";

  SCOPED_TRACE("the player is out");
  setOut(true);
  expectCentralPoints(picks(400));
}

TEST_F(ChickenKamikazeTest, ItDivesFromWhereItIsAtItsTargetAndAgainOnceThere) {
  Client& ann = join(u"Ann");
  frames(120);  // the ship has entered and stays
  const std::int32_t uid =
      regulars.build<ChickenKamikaze>(Vector3f(-100.0f, 200.0f, 0.0f), [](ChickenKamikaze& chicken) {
        chicken.construct();
        chicken.setBanking(true);
      });
  // It flies through the ship without a collision: the test follows it from dive to dive.
  onServer([&] { find<ChickenKamikaze>(server(), uid)->rpcSetInvulnerable(true); });
  frames(1);
  MotionBezier* first = diveOf(uid);
  ASSERT_NE(nullptr, first);
  const std::int32_t firstUID = first->objectUID;
  const BezierSegment* leg = first->path.segments.first();
  ASSERT_NE(nullptr, leg);
  EXPECT_EQ(leg, first->path.segments.last()) << "one curve";
  EXPECT_NEAR(-100.0f, leg->start.x, 0.1f);
  EXPECT_NEAR(200.0f, leg->start.y, 0.1f);
  EXPECT_NEAR(10.0f, leg->startTangent.x, 0.01f) << "leaving along its heading";
  EXPECT_NEAR(0.0f, leg->startTangent.y, 0.01f);
  EXPECT_EQ(Vector3f(), leg->endTangent);
  EXPECT_NEAR(ship(server())->position.x, leg->end.x, 1.0f);
  EXPECT_NEAR(ship(server())->position.y, leg->end.y, 1.0f);
  EXPECT_FLOAT_EQ(100.0f, first->speed);
  EXPECT_FALSE(first->bIsRate);
  const Vector3f firstEnd = leg->end;
  frames(3);
  ChickenKamikaze* copy = find<ChickenKamikaze>(ann, uid);
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ(u"_1549cdc2", copy->getClass()->getName());
  EXPECT_EQ(100, copy->health) << "a chicken's health";
  EXPECT_TRUE(copy->bBanking);
  EXPECT_TRUE(worldsIdentical());

  // With the player out, the next dives go to random points, each from where the last one ended.
  setOut(true);
  ASSERT_TRUE(runUntil([&] { return diveOf(uid) && diveOf(uid)->objectUID != firstUID; }, 60 * 10));
  const BezierSegment* next = diveOf(uid)->path.segments.first();
  EXPECT_NEAR(firstEnd.x, next->start.x, 1.0f);
  EXPECT_NEAR(firstEnd.y, next->start.y, 1.0f);
  EXPECT_LE(std::fabs(next->end.x), 360.0f);
  EXPECT_LE(std::fabs(next->end.y), 216.0f);
  frames(3);
  EXPECT_TRUE(worldsIdentical());
}

}  // namespace
