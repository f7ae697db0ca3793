// Formation groups across a server and its clients: nested formations built in a body on every
// machine, the in-order bonus, releases by delay and by count, random flights, and what a peer may
// not add.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/Packet.h"
#include "enemy/GroupCalls.h"
#include "enemy/GroupRandomMotion.h"
#include "enemy/MotionBezier.h"
#include "enemy/MotionLine.h"
#include "enemy/Navigator.h"
#include "enemy/NavigatorStep.h"
#include "support/EnemyTestSupport.h"

namespace {

using enemytest::Enemies;
using enemytest::TestEnemy;
using sessiontest::SessionHarness;

// Groups and their members are built in one body on every machine, and the tests keep the server's
// UIDs to find the copies on each side. Kills, flags and queued motion start on the server, and
// frames then carry them to the clients. A group's children are its active members; those still
// waiting are held in a separate list and join the children on release. Most checks therefore
// count children, read the members' invulnerable flag, or compare whole worlds within a tolerance
// for moving objects.
class GroupTest : public SessionHarness {
 protected:
  navtest::Navigators navigators{*this};
  Enemies enemies{*this};

  // Whether every listed enemy on the role has the flag.
  bool allInvulnerable(NetRole& role, const std::vector<std::int32_t>& uids, bool flag) {
    // The lookup is used without a null check, so each UID must still name an enemy on that
    // machine. An empty list gives true.
    for (std::int32_t uid : uids)
      if (find<Enemy>(role, uid)->bInvulnerable != flag) return false;
    return true;
  }
  // Members active in the group on the role.
  static int active(NetRole& role, std::int32_t group) { return find<Group>(role, group)->countChildren(); }
};

TEST_F(GroupTest, NestedFormationsBuiltInABodyAgreeOnEveryMachineThroughReleasesAndKills) {
  Client& ann = join(u"Ann");
  join(u"Bob");
  // At 60 units per second, 6 units are a tenth of a second of flight, the lag allowed between two
  // machines' positions.
  float16Tolerance = 6.0f;  // the formation flies at 60 units per second
  std::int32_t outer = 0, delay = 0;
  std::vector<std::int32_t> waiting, flying;
  // An outer group flying right, holding a delayed group of three and a plain group of two.
  shared([&](NetRole& role) {
    auto* group = makeReplicated<Group>(role, [](Group& g) { g.construct(); });
    GC->enemyLayer->rpcAddChild(group);
    auto* delayed = makeReplicated<GroupDelay>(role, [](GroupDelay& g) { g.construct(0.2, 0.1, 0.1); });
    auto* plain = makeReplicated<Group>(role, [](Group& g) { g.construct(); });
    group->addMember(delayed);
    group->addMember(plain);
    // The body runs once per machine, so the UIDs are collected in locals first. Pushing straight
    // into `waiting` and `flying` would add each member once for every machine; the server's run
    // alone copies them out below.
    std::vector<std::int32_t> parked, ones;
    // Members keep their place in the formation: their Navigators move rigidly with the group.
    for (int i = 0; i < 3; ++i) {
      TestEnemy* member = Enemies::makeEnemy(role, 10);
      member->getNavigator()->setPlacement(Vector3f(), 0.0f, 1.0f);
      delayed->addWaitingMember(member);
      parked.push_back(member->objectUID);
    }
    for (int i = 0; i < 2; ++i) {
      TestEnemy* member = Enemies::makeEnemy(role, 10);
      member->getNavigator()->setPlacement(Vector3f(20.0f * static_cast<float>(i), 0.0f, 0.0f), 0.0f, 1.0f);
      plain->addMember(member);
      ones.push_back(member->objectUID);
    }
    if (!role.isServerRole()) return;
    outer = group->objectUID;
    delay = delayed->objectUID;
    waiting = parked;
    flying = ones;
  });
  std::int32_t outerNavigator = 0;
  onServer([&] { outerNavigator = find<Group>(server(), outer)->getNavigator()->objectUID; });
  // 300 units at 60 per second take 5 seconds, so the formation is in flight while the delayed
  // group releases its members at 0.2 to 0.4 s.
  navigators.queue<MotionLine>(outerNavigator, [](MotionLine& s) { s.setTarget(60.0f, false, {300.0f, 0.0f, 0.0f}); });
  frames(3);
  EXPECT_TRUE(allInvulnerable(ann, waiting, true)) << "parked members cannot be hit";
  EXPECT_TRUE(allInvulnerable(ann, flying, false));

  // The outer group's flag reaches the members of both nested groups.
  onServer([&] { find<Group>(server(), outer)->rpcSetInvulnerable(true); });
  frames(3);
  EXPECT_TRUE(allInvulnerable(ann, flying, true));
  onServer([&] { find<Group>(server(), outer)->rpcSetInvulnerable(false); });
  frames(3);
  EXPECT_TRUE(allInvulnerable(ann, flying, false));

  frames(30);
  EXPECT_EQ(3, active(ann, delay)) << "all released after 0.2, 0.3 and 0.4 s";
  EXPECT_TRUE(allInvulnerable(ann, waiting, false));
  EXPECT_TRUE(worldsIdentical());
  // Members fly with the formation: a member follows its group, which follows the outer group.
  const Enemy* member = find<Enemy>(ann, flying[0]);
  // The first flying member was placed at offset 0 in its group, so its own origin in world space
  // should have the outer group's x. The second one stands 20 units to the side and would not do
  // here.
  EXPECT_NEAR(find<Group>(ann, outer)->position.x, member->xform.transformCoord(Vector3f()).x, 1.0f);

  std::vector<std::int32_t> everyone = waiting;
  everyone.insert(everyone.end(), flying.begin(), flying.end());
  for (std::size_t i = 0; i < everyone.size(); ++i) {
    // Killers alternate, so player 0 takes members 0, 2 and 4 for 30 points and player 1 takes 1
    // and 3 for 20. Neither nested group has more than three members, so no order bonus enters
    // these scores.
    enemies.hit(everyone[i], static_cast<std::int32_t>(i % 2), 100);
    frames(4);
  }
  frames(6);
  for (NetRole* role : machines()) {
    EXPECT_EQ(nullptr, find<Group>(*role, outer)) << "each group ends with its last member";
    EXPECT_EQ(nullptr, controller(*role)->enemyLayer->firstChild);
    EXPECT_EQ(5, controller(*role)->waveStats.enemiesSpawned) << "groups are not enemies";
    EXPECT_EQ(5, controller(*role)->waveStats.enemiesKilled);
    EXPECT_EQ(30, player(*role, 0)->score);
    EXPECT_EQ(20, player(*role, 1)->score);
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(GroupTest, MoreThanThreeKillsFromTheFrontAndNoneOutOfOrderGiveEveryPlayerThePeckingOrder) {
  struct Case {
    const char* what;
    bool bFirstN;
    int members;
    // Members killed, by index, one list per frame.
    std::vector<std::vector<int>> kills;
    std::int32_t bonus;  // the count given, 0 for none
  };
  // The order is judged against the members still in the group. With kills 4, 0, 1, 2, 3 the last
  // four all come from the front, yet the first did not, and that alone loses the bonus. Two kills
  // in one frame lose it too, even when their indices follow on.
  const Case cases[] = {
      {"five front to back", false, 5, {{0}, {1}, {2}, {3}, {4}}, 5},
      {"four in order, then a second kill in the same frame", false, 5, {{0}, {1}, {2}, {3, 4}}, 0},
      {"four in order after one from behind", false, 5, {{4}, {0}, {1}, {2}, {3}}, 0},
      {"three in order", false, 3, {{0}, {1}, {2}}, 0},
      {"a first-N group", true, 5, {{0}, {1}, {2}, {3}, {4}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new session sets the scores back to zero, so each case can check totals rather than
    // differences.
    restartSession();
    Client& ann = join(u"Ann");
    join(u"Bob");
    std::vector<std::int32_t> members;
    const std::int32_t group = enemies.buildGroup(
        [&c](NetRole& role) -> Group* {
          // The lambda names its return type because its two returns have different pointer types,
          // which could not be deduced. With N equal to the five members all are active at once,
          // so this case differs from the first in the group's class alone.
          if (c.bFirstN) return makeReplicated<GroupFirstN>(role, [](GroupFirstN& g) { g.construct(5); });
          return makeReplicated<Group>(role, [](Group& g) { g.construct(); });
        },
        c.members, 1, members);
    frames(3);
    for (const std::vector<int>& frameKills : c.kills) {
      // Hits of one list land with no frame between them, which is what makes {3, 4} a double
      // kill; frames pass only between lists.
      for (int index : frameKills) enemies.hit(members[static_cast<std::size_t>(index)], 0, 100);
      frames(2);
    }
    frames(6);
    const std::int32_t kills = c.members * 10;
    // The casts give the braced list one element type, which the loop needs to deduce it.
    for (NetRole* role : {static_cast<NetRole*>(&server()), static_cast<NetRole*>(&ann)}) {
      EXPECT_EQ(nullptr, find<Group>(*role, group));
      // For the first case the killer has 5 * 10 + 500 * 5 = 2550 and the other player 2500.
      EXPECT_EQ(kills + 500 * c.bonus, player(*role, 0)->score);
      EXPECT_EQ(500 * c.bonus, player(*role, 1)->score) << "every player, not only the killer";
    }
  }
}

TEST_F(GroupTest, ADelayedGroupReleasesAfterItsFirstDelayThenAtEachPause) {
  Client& ann = join(u"Ann");
  std::vector<std::int32_t> members;
  const std::int32_t group = enemies.buildGroup(
      [](NetRole& role) -> Group* {
        return makeReplicated<GroupDelay>(role, [](GroupDelay& g) { g.construct(1.0, 0.5, 0.5); });
      },
      3, 10, members);
  // The server ran the body between frames: its first tick counts the first frame.
  std::vector<int> releaseFrames;
  for (int frame = 1; frame <= 150 && releaseFrames.size() < 3; ++frame) {
    // `this->` is needed because the loop variable hides the method of the same name.
    this->frame();
    while (releaseFrames.size() < static_cast<std::size_t>(active(server(), group))) releaseFrames.push_back(frame);
  }
  ASSERT_EQ(3u, releaseFrames.size());
  const double expected[] = {1.0, 1.5, 2.0};
  for (std::size_t i = 0; i < 3; ++i) {
    const double at = releaseFrames[i] * sessiontest::FRAME;
    // The small allowance below absorbs rounding in frame * FRAME. A release may come up to two
    // frames late, since it can happen only on a tick, but not early.
    EXPECT_GE(at, expected[i] - 1e-9) << "release " << i;
    EXPECT_LE(at, expected[i] + 2 * sessiontest::FRAME) << "release " << i;
  }
  frames(6);
  EXPECT_EQ(3, active(ann, group));
  EXPECT_TRUE(allInvulnerable(ann, members, false));
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(GroupTest, AFirstNGroupKeepsNActiveAndRefillsOneFrameAfterADeath) {
  Client& ann = join(u"Ann");
  std::vector<std::int32_t> members;
  const std::int32_t group = enemies.buildGroup(
      [](NetRole& role) -> Group* { return makeReplicated<GroupFirstN>(role, [](GroupFirstN& g) { g.construct(2); }); },
      5, 10, members);
  frames(3);
  EXPECT_EQ(2, active(server(), group));
  // With N = 2 and five members, members 0 and 1 start active in the order they were added, and 2,
  // 3 and 4 wait.
  EXPECT_EQ(members[0], static_cast<XafBase*>(find<Group>(server(), group)->firstChild)->objectUID);
  enemies.hit(members[0], 0, 100);
  frame();
  EXPECT_EQ(1, active(server(), group)) << "the dead member is gone, its place still empty";
  frame();
  EXPECT_EQ(2, active(server(), group)) << "refilled";
  // The refill takes the front of the waiting list and appends it behind the active members, so
  // member 2 is now last and 3 and 4 still wait.
  EXPECT_EQ(members[2], static_cast<XafBase*>(find<Group>(server(), group)->lastChild)->objectUID);
  frames(6);
  EXPECT_EQ(2, active(ann, group));
  EXPECT_EQ(2, find<WaitingGroup>(ann, group)->waiting.get()->countChildren());
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(GroupTest, ARandomFlightInAOnePointRectangleKeepsFlyingToThatPoint) {
  join(u"Ann");
  // At 200 units per second, 15 units are 0.075 s of flight.
  float16Tolerance = 15.0f;  // 200 units per second, a network tick behind
  std::vector<std::int32_t> members;
  const std::int32_t group = enemies.buildGroup(
      [](NetRole& role) -> Group* {
        return makeReplicated<GroupRandomMotion>(
            role, [](GroupRandomMotion& g) { g.construct(200.0f, false, 50.0f, 100.0f, 100.0f, 50.0f, 50.0f); });
      },
      1, 10, members);
  // The first leg starts at the origin, where nothing placed the group; later legs start at the point.
  int legs = 0;
  std::int32_t seen = 0;
  Vector3f before;  // where the group stood the frame before a leg began
  // The limit makes a group that stops flying fail the leg count below instead of looping forever.
  for (int i = 0; i < 240; ++i) {
    before = find<Group>(server(), group)->position;
    frame();
    const auto* leg = dynamic_cast<const MotionBezier*>(find<Group>(server(), group)->getNavigator()->getCurrentStep());
    // A leg is new when the current step has another UID. Pointers would not do for this, as a
    // finished step's address may be used again. Steps of other kinds, or none at all, fail the
    // cast and are skipped.
    if (!leg || leg->objectUID == seen) continue;
    seen = leg->objectUID;
    ++legs;
    ASSERT_EQ(1, leg->path.getSegmentCount());
    const BezierSegment* segment = leg->path.segments.first();
    EXPECT_EQ(Vector3f(100.0f, 50.0f, 0.0f), segment->end) << "leg " << legs;
    if (legs == 1) {
      EXPECT_EQ(Vector3f(), segment->start) << "where the group's Navigator was placed";
      continue;
    }
    EXPECT_NEAR(100.0f, segment->start.x, 0.1f) << "leg " << legs;
    EXPECT_NEAR(50.0f, segment->start.y, 0.1f) << "leg " << legs;
    EXPECT_EQ(Vector3f(), segment->endTangent) << "the way from the point to itself has no direction";
    // Leaving here keeps `before` at the position of the frame before the fourth leg began, which
    // the checks after the loop rely on.
    if (legs == 4) break;
  }
  EXPECT_EQ(4, legs);
  // A leg flies from the tick that queues it: the group had arrived at the point just before.
  EXPECT_NEAR(100.0f, before.x, 0.1f);
  EXPECT_NEAR(50.0f, before.y, 0.1f);
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(GroupTest, APeerMayAddOnlyAnEnemyThatNoListHolds) {
  Client& ann = join(u"Ann");
  std::vector<std::int32_t> members;
  const std::int32_t group = enemies.buildGroup(
      [](NetRole& role) -> Group* { return makeReplicated<GroupFirstN>(role, [](GroupFirstN& g) { g.construct(1); }); },
      2, 10, members);
  const std::int32_t loose = enemies.buildEnemy(10);  // in the enemy layer
  frames(3);
  struct Case {
    const char* what;
    // The arguments are the group, its active member 0, and an enemy held by the enemy layer. Each
    // case queues its call directly on the server, and the client has to refuse it.
    std::function<void(Group*, Enemy*, Enemy*)> send;
  };
  const Case cases[] = {
      {"an active member from a layer",
       [](Group* g, Enemy*, Enemy* e) {
         GroupAddMemberRpc rpc(g, e);
         THEROLE->queueRPC(rpc);
       }},
      {"a waiting member from a layer",
       [](Group* g, Enemy*, Enemy* e) {
         GroupFirstNAddMemberRpc rpc(g, e);
         THEROLE->queueRPC(rpc);
       }},
      {"the group into itself",
       [](Group* g, Enemy*, Enemy*) {
         GroupAddMemberRpc rpc(g, g);
         THEROLE->queueRPC(rpc);
       }},
      {"a second construct",
       [](Group* g, Enemy*, Enemy*) {
         // Had the client accepted this, the group would want three active members; the count of 1
         // after the loop shows that N stayed as built.
         GroupFirstNConstructRpc rpc(g, 3);
         THEROLE->queueRPC(rpc);
       }},
      {"a waiting add to an enemy that is no first-N group",
       [](Group*, Enemy* m, Enemy* e) {
         // An ordinary enemy goes in the group's place here, so the receiver must check the
         // object's class as well as that it exists.
         GroupFirstNAddMemberRpc rpc(m, e);
         THEROLE->queueRPC(rpc);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::int32_t before = ann.malformedPackets;
    asRole(server(), [&] {
      c.send(find<Group>(server(), group), find<Enemy>(server(), members[0]), find<Enemy>(server(), loose));
    });
    frames(3);
    EXPECT_EQ(before + 1, ann.malformedPackets);
  }
  EXPECT_EQ(1, active(ann, group));
  // A refused add must leave the enemy where it was, not unlink it from its layer first.
  EXPECT_EQ(controller(ann)->enemyLayer, find<Enemy>(ann, loose)->parent);
}

}  // namespace
