// The random formations, built by a server and its client from the same shared generator: the
// kamikazes waiting around the screen, reached by game code through the session's seam.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "../enemy/EggTestSupport.h"
#include "../net/ScriptedNetRandom.h"
#include "core/MathUtils.h"
#include "enemy/ChickenKamikaze.h"
#include "enemy/GroupFirstN.h"
#include "enemy/Navigator.h"
#include "session/GameController.h"

namespace {

using enemytest::EggHarness;
using Builder = sessiontest::SessionHarness::WaveBuilder;

constexpr float PI = 3.1415927f;

// The outputs that make a new chicken's construction plain (not the special chicken) with its wing
// beat at 0.
const std::vector<std::uint32_t> PLAIN_CHICKEN = {1, 0};

// Where a ray from the centre at the angle leaves the rectangle of half sizes 440 by 264.
Vector3f onKamikazeEdge(float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  const float reach = std::min(c == 0.0f ? 1e9f : 440.0f / std::fabs(c), s == 0.0f ? 1e9f : 264.0f / std::fabs(s));
  return Vector3f(reach * c, reach * s, 0.0f);
}

::testing::AssertionResult near(const Vector3f& expected, const Vector3f& actual, float tolerance) {
  if (std::fabs(expected.x - actual.x) <= tolerance && std::fabs(expected.y - actual.y) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << "), found (" << actual.x
                                       << ", " << actual.y << ")";
}

class RandomFormationTest : public EggHarness {
 protected:
  // The kamikazes, built through the seam game code calls (the final boss does); with angles, the
  // shared generator is first scripted so that kamikaze i draws angles[i] (one draw each, after
  // the two of its chicken's construction).
  static Builder kamikazes(std::int32_t count, std::int32_t active, const std::vector<float>& angles = {}) {
    return [=](GameController& gc) {
      if (!angles.empty()) {
        std::vector<std::uint32_t> outputs;
        for (const float angle : angles) {
          outputs.insert(outputs.end(), PLAIN_CHICKEN.begin(), PLAIN_CHICKEN.end());
          outputs.push_back(nettest::outputForF(FULL_TURN, angle));
        }
        nettest::scriptOutputs(THEROLE->netRandom, outputs);
      }
      GameSession& seam = gc;
      return dynamic_cast<Group*>(seam.createKamikazePublic(count, active));
    };
  }

  // The members of the run's one formation, waiting or in play, in creation order.
  std::vector<std::int32_t> membersOf(const WaveRun& run, char kind) {
    std::vector<std::int32_t> members;
    for (const Built& built : builtBy(run, server()))
      if (built.kind == kind) members.push_back(built.uid);
    return members;
  }
};

// ---- the kamikazes ----

// Each kamikaze waits where a ray from the centre at its drawn angle leaves the rectangle 1.1
// times the half screen, heading 0, in screen positions, banking, not yet in play.
TEST_F(RandomFormationTest, EachKamikazeWaitsWhereARayAtItsAngleLeavesTheScreenGrownByATenth) {
  struct Case {
    float angle;
    Vector3f start;
  };
  const Case cases[] = {
      {0.0f, {440.0f, 0.0f, 0.0f}},        {PI / 2.0f, {0.0f, 264.0f, 0.0f}},  {PI / 4.0f, {264.0f, 264.0f, 0.0f}},
      {PI, {-440.0f, 0.0f, 0.0f}},         {1.5f * PI, {0.0f, -264.0f, 0.0f}}, {2.0f, {-120.82f, 264.0f, 0.0f}},
      {3.5f, {-440.0f, -164.82f, 0.0f}},
  };
  std::vector<float> angles;
  for (const Case& c : cases) angles.push_back(c.angle);
  Client& ann = join(u"Ann");
  setWave(32);
  const WaveRun run = buildWave(kamikazes(static_cast<std::int32_t>(angles.size()), 2, angles));
  // The client builds it as it applies the server's tick.
  ASSERT_TRUE(runUntil([&] { return ann.nextObjectUID >= run.endUID; }, 60));
  const std::vector<std::int32_t> roots = membersOf(run, 'N');
  ASSERT_EQ(1u, roots.size());
  const auto* root = find<GroupFirstN>(server(), roots[0]);
  EXPECT_EQ(2, root->maxActive);
  const std::vector<std::int32_t> chickens = membersOf(run, 'C');
  ASSERT_EQ(std::size(cases), chickens.size());
  for (std::size_t i = 0; i < chickens.size(); ++i) {
    SCOPED_TRACE(cases[i].angle);
    for (NetRole* role : machines()) {
      const auto* kamikaze = dynamic_cast<const ChickenKamikaze*>(role->findObjectOrNull(chickens[i]));
      ASSERT_NE(nullptr, kamikaze);
      EXPECT_TRUE(kamikaze->bBanking);
      EXPECT_NE(Chicken::STICKY_SKIN, kamikaze->skin) << "the scripted draws make a plain chicken";
      const Navigator* navigator = kamikaze->getNavigator();
      EXPECT_TRUE(near(cases[i].start, navigator->position, 0.01f));
      EXPECT_EQ(0.0f, navigator->angle);
      EXPECT_EQ(0.0f, navigator->parentWeight);
      EXPECT_TRUE(navigator->isEmpty()) << "it picks its own dives once let in";
      EXPECT_EQ(WAITING, whereIs(chickens[i], roots[0], role));
    }
  }
  EXPECT_EQ(run.endUID, ann.nextObjectUID);
  frames(3);
  EXPECT_TRUE(worldsIdentical());
}

// Built from the same generator, every machine draws one angle per kamikaze after its chicken's
// construction, places each on the rectangle's edge at that angle, and ends with the same
// generator; the root lets the given number in.
TEST_F(RandomFormationTest, EqualGeneratorsPlaceEveryKamikazeAtTheSamePointOneDrawEach) {
  struct Case {
    std::int32_t wave, count, active;
  };
  Client& ann = join(u"Ann");
  for (const Case& c : {Case{32, 30, 4}, Case{65, 45, 6}, Case{113, 60, 8}, Case{32, 0, 4}, Case{32, -3, 4}}) {
    SCOPED_TRACE(c.count);
    setWave(c.wave);
    // Each machine replays its own generator from where the build started.
    auto angles = std::make_shared<std::map<const NetRole*, std::vector<float>>>();
    auto replayed = std::make_shared<std::map<const NetRole*, bool>>();
    const Builder build = kamikazes(c.count, c.active);
    const WaveRun run = buildWave([=](GameController& gc) {
      NetRandom replay = THEROLE->netRandom;
      Group* root = build(gc);
      for (std::int32_t i = 0; i < c.count; ++i) {
        replay.getI(Chicken::SPECIAL_ODDS);
        replay.getF(1.0f);
        (*angles)[THEROLE].push_back(replay.getF(FULL_TURN));
      }
      (*replayed)[THEROLE] = replay == THEROLE->netRandom;
      return root;
    });
    ASSERT_TRUE(runUntil([&] { return ann.nextObjectUID >= run.endUID; }, 60));
    for (NetRole* role : machines()) EXPECT_TRUE((*replayed)[role]) << "three draws per kamikaze, no others";
    const std::vector<std::int32_t> roots = membersOf(run, 'N');
    ASSERT_EQ(1u, roots.size());
    EXPECT_EQ(c.active, find<GroupFirstN>(server(), roots[0])->maxActive);
    const std::vector<std::int32_t> chickens = membersOf(run, 'C');
    ASSERT_EQ(static_cast<std::size_t>(std::max(c.count, 0)), chickens.size());
    const std::vector<float>& drawn = (*angles)[&server()];
    EXPECT_EQ(drawn, (*angles)[&ann]);
    for (std::size_t i = 0; i < chickens.size(); ++i) {
      const Vector3f at = find<Chicken>(server(), chickens[i])->getNavigator()->position;
      EXPECT_TRUE(near(onKamikazeEdge(drawn[i]), at, 0.01f)) << "kamikaze " << i;
      const Vector3f there = find<Chicken>(ann, chickens[i])->getNavigator()->position;
      EXPECT_TRUE(at.x == there.x && at.y == there.y && at.z == there.z) << "kamikaze " << i;
    }
    frames(3);
    EXPECT_TRUE(worldsIdentical());
  }
}

}  // namespace
