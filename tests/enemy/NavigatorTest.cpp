// The navigator across a server and its clients: the server's commit of finished steps, looping
// and dropping them, placement relative to a followed object, the angle modes, and what a peer may
// not send.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/MathUtils.h"
#include "core/Packet.h"
#include "enemy/MotionBezier.h"
#include "enemy/MotionLine.h"
#include "enemy/MotionSpin.h"
#include "enemy/NavigatorCalls.h"
#include "enemy/NavigatorStep.h"
#include "support/FatalText.h"
#include "support/NavigatorTestSupport.h"

namespace {

using navtest::Mover;
using sessiontest::SessionHarness;

class NavigatorTest : public SessionHarness {
 protected:
  navtest::Navigators navigators{*this};

  // A line at a rate of 1 per second (one tick of 1 s runs it through) to the target.
  static void lineTo(MotionLine& step, Vector3f target) { step.setTarget(1.0f, true, target); }

  // The UIDs of the navigator's queued steps, first to last.
  static std::vector<std::int32_t> queued(const XafBase& list) {
    std::vector<std::int32_t> uids;
    for (const BasicLink* link = list.firstChild; link; link = link->next)
      uids.push_back(static_cast<const XafBase*>(link)->objectUID);
    return uids;
  }
};

TEST_F(NavigatorTest, TheServerCommitsAFinishedStepEverywhereResendsItsEndAndRunsTheNextAtOnce) {
  Client& ann = join(u"Ann");
  const std::int32_t nav = navigators.build();
  MotionLine* a = navigators.queue<MotionLine>(nav, [](MotionLine& s) { lineTo(s, {50.0f, 0.0f, 0.0f}); });
  MotionLine* b = navigators.queue<MotionLine>(nav, [](MotionLine& s) { lineTo(s, {50.0f, 80.0f, 0.0f}); });
  frames(3);
  Navigator* serverNav = navigators.of(server(), nav);
  navigators.tickOn(server(), nav, 1.0);
  EXPECT_EQ(1.0f, a->progress);
  EXPECT_EQ(a, serverNav->getCurrentStep()) << "only the next tick commits";

  navigators.tickOn(server(), nav, 0.25);
  EXPECT_EQ(serverNav->doneSteps.get(), a->parent);
  ASSERT_EQ(b, serverNav->getCurrentStep());
  EXPECT_EQ(0.25f, b->progress) << "the next step ran in the commit's tick";
  EXPECT_EQ(Vector3f(50.0f, 0.0f, 0.0f), b->start);

  // Ann never ticked her navigator: only the commit's calls can bring her to the end of A.
  frames(3);
  Navigator* annNav = navigators.of(ann, nav);
  EXPECT_EQ(0, ann.malformedPackets) << "each step left its list before it joined another";
  EXPECT_EQ(annNav->doneSteps.get(), find<MotionLine>(ann, a->objectUID)->parent);
  ASSERT_EQ(find<MotionLine>(ann, b->objectUID), annNav->getCurrentStep());
  EXPECT_EQ(Vector3f(50.0f, 0.0f, 0.0f), annNav->position) << "the end placement was re-sent";
  navigators.tickOn(ann, nav, 0.25);
  EXPECT_EQ(b->start, find<MotionLine>(ann, b->objectUID)->start);
  EXPECT_EQ(b->position, find<MotionLine>(ann, b->objectUID)->position);
}

TEST_F(NavigatorTest, ALoopingQueueComesBackInOrderFromTheStartAndAPlainOneDropsItsFinishedSteps) {
  Client& ann = join(u"Ann");
  for (const bool bLoop : {true, false}) {
    SCOPED_TRACE(bLoop ? "looping" : "plain");
    const std::int32_t nav = navigators.build();
    Navigator* serverNav = navigators.of(server(), nav);
    onServer([&] { serverNav->setLoop(bLoop); });
    const Vector3f corners[] = {{10.0f, 0.0f, 0.0f}, {10.0f, 10.0f, 0.0f}, {0.0f, 10.0f, 0.0f}};
    std::vector<std::int32_t> steps;
    for (const Vector3f& corner : corners)
      steps.push_back(navigators.queue<MotionLine>(nav, [&](MotionLine& s) { lineTo(s, corner); })->objectUID);
    frames(3);
    for (int i = 0; i < 4; ++i) navigators.tickOn(server(), nav, 1.0);  // A, then B, C and the last commit
    frames(3);
    for (NetRole* role : machines()) {
      SCOPED_TRACE(role->isServerRole() ? "server" : "client");
      Navigator* own = navigators.of(*role, nav);
      EXPECT_EQ(nullptr, own->doneSteps.get()->firstChild);
      if (bLoop) {
        EXPECT_EQ(steps, queued(*own));
        if (role->isServerRole()) {
          auto* a = find<MotionLine>(*role, steps[0]);
          EXPECT_EQ(Vector3f(0.0f, 10.0f, 0.0f), a->start) << "A started again from where C ended";
          EXPECT_EQ(1.0f, a->progress);
        }
        for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_EQ(0.0f, find<MotionLine>(*role, steps[i])->progress);
      } else {
        EXPECT_TRUE(own->isEmpty());
        for (std::int32_t uid : steps) EXPECT_EQ(nullptr, role->findObjectOrNull(uid)) << "deleted everywhere";
        EXPECT_EQ(Vector3f(0.0f, 10.0f, 0.0f), own->outPosition) << "the last placement stays";
      }
    }
  }
  EXPECT_EQ(0, ann.malformedPackets);
}

TEST_F(NavigatorTest, TheWeightBlendsTheLocalPlacementWithTheFollowedObjectsFrame) {
  join(u"Ann");
  const std::int32_t group = navigators.buildMover();
  const std::int32_t nav = navigators.build();
  // The group stands at (100, 0), turned a quarter turn (as a 16-bit float carries it).
  const float turn = Packet::roundFloat16(QUARTER_TURN);
  onServer([&] { navigators.of(server(), group)->setPlacement({100.0f, 0.0f, 0.0f}, QUARTER_TURN, 0.0f); });
  frames(1);
  Navigator* member = navigators.of(server(), nav);
  member->followed.set(find<Mover>(server(), group));

  struct Case {
    float weight;
    Vector3f position;
    float angle;
  };
  const Case cases[] = {
      {0.0f, {10.0f, 0.0f, 0.0f}, 0.25f},
      {0.5f, {55.0f, 5.0f, 0.0f}, 0.25f + turn / 2},
      {1.0f, {100.0f, 10.0f, 0.0f}, 0.25f + turn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weight);
    asRole(server(), [&] { member->local_setPlacementFrom({10.0f, 0.0f, 0.0f}, 0.25f, c.weight); });
    // The group's turn is a 16-bit float's quarter turn, not quite a right angle.
    EXPECT_NEAR(c.position.x, member->outPosition.x, 0.01f);
    EXPECT_NEAR(c.position.y, member->outPosition.y, 0.01f);
    EXPECT_NEAR(c.angle, member->outAngle, 1e-5f);
  }

  // A blend that starts now turns the short way round, across 0.
  asRole(server(), [&] { member->local_setPlacementFrom({0.0f, 0.0f, 0.0f}, 5.5f, 0.5f); });
  EXPECT_NEAR(5.5f + turn / 2 - FULL_TURN, member->outAngle, 1e-4f);
}

TEST_F(NavigatorTest, TheAngleModesDeriveTheLocalAngleFromTheStepsHeading) {
  const std::int32_t nav = navigators.build();
  NavigatorStep* step = navigators.queue<NavigatorStep>(nav, [](NavigatorStep&) {});
  Navigator* own = navigators.of(server(), nav);
  struct Case {
    std::int32_t mode;
    float heading;
    float angle;
  };
  constexpr float PI = 3.14159265f;
  const Case cases[] = {
      {0, 1.0f, 0.0f}, {0, PI, 0.0f},   {1, 0.0f, -0.5f}, {1, PI, 0.5f},     {2, 0.0f, -0.25f},
      {3, 1.0f, 1.0f}, {4, 2.0f, 2.0f}, {5, 1.0f, 0.75f}, {-1, 1.0f, 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " heading " << c.heading);
    onServer([&] { own->setAngleMode(c.mode); });
    own->angle = 0.75f;
    step->heading = c.heading;
    navigators.tickOn(server(), nav, 0.1);
    EXPECT_FLOAT_EQ(c.angle, own->angle);
    EXPECT_EQ(step, own->getCurrentStep()) << "a step at progress 0 is never committed";
  }
}

TEST_F(NavigatorTest, APlacementTravelsWithoutItsDepth) {
  join(u"Ann");
  const std::int32_t nav = navigators.build();
  onServer([&] { navigators.of(server(), nav)->setPlacement({5.0f, 6.0f, 7.0f}, 0.5f, 0.25f); });
  frames(3);
  for (NetRole* role : machines()) {
    SCOPED_TRACE(role->isServerRole() ? "server" : "client");
    const Navigator* own = navigators.of(*role, nav);
    EXPECT_EQ(Vector3f(5.0f, 6.0f, 0.0f), own->position) << "the sender's z is dropped too";
    EXPECT_EQ(Vector3f(5.0f, 6.0f, 0.0f), own->outPosition);
    EXPECT_EQ(0.5f, own->angle);
    EXPECT_EQ(0.25f, own->parentWeight);
  }
  EXPECT_TRUE(worldsIdentical());
}

// The whole road: members built in a body follow a spinning group through a looping sequence of
// lines and a Bezier flight, every machine moving them itself; then the group goes away.
TEST_F(NavigatorTest, MembersFollowASpinningGroupThroughALoopAndKeepTheirPlaceWhenItGoes) {
  // A step reaches a client up to a network tick after the server started it: 150 units per second
  // of flight and the group's turn, carried 120 units out, lag by about 10 units.
  float16Tolerance = 12.0f;
  Client& ann = join(u"Ann");
  join(u"Bob");
  const std::int32_t group = navigators.buildMover();
  const std::int32_t member = navigators.buildMover();
  onServer([&] { navigators.of(server(), group)->setPlacement({0.0f, 100.0f, 0.0f}, 0.5f, 0.0f); });
  navigators.queue<MotionSpin>(group, [](MotionSpin& s) { s.setSpin(0.5f, 0.4f); });
  shared([member, group](NetRole& role) {
    auto* follower = dynamic_cast<Mover*>(role.findObjectOrNull(member));
    follower->navigator->followed.set(dynamic_cast<Mover*>(role.findObjectOrNull(group)));
  });
  onServer([&] {
    Navigator* own = navigators.of(server(), member);
    own->setPlacement({50.0f, 0.0f, 0.0f}, 0.0f, 1.0f);
    own->setLoop(true);
  });
  navigators.queue<MotionLine>(member, [](MotionLine& s) { s.setTarget(120.0f, false, {50.0f, 60.0f, 0.0f}); });
  navigators.queue<MotionBezier>(member, [](MotionBezier& s) {
    s.setSpeed(150.0f, false);
    s.addSegment({50.0f, 60.0f, 0.0f}, {0.0f, 40.0f, 0.0f});
    s.addSegment({-50.0f, 60.0f, 0.0f}, {0.0f, -40.0f, 0.0f});
    s.addSegment({-50.0f, 0.0f, 0.0f}, {20.0f, -20.0f, 0.0f});
  });
  navigators.queue<MotionLine>(member, [](MotionLine& s) { s.setTarget(120.0f, false, {50.0f, 0.0f, 0.0f}); });

  Navigator* own = navigators.of(server(), member);
  int commits = 0;
  const XafBase* current = own->getCurrentStep();
  for (int i = 0; i < 20; ++i) {
    for (int f = 0; f < 15; ++f) {
      frame();
      if (own->getCurrentStep() != current) commits += 1, current = own->getCurrentStep();
    }
    EXPECT_TRUE(worldsIdentical()) << "after " << (i + 1) * 15 << " frames";
    // Rigidly in the group's frame: the member's world point is its local point carried along.
    const Mover* groupObject = find<Mover>(server(), group);
    const Vector3f expected = groupObject->xform.transformCoord(own->position);
    EXPECT_NEAR(expected.x, own->outPosition.x, 1e-3f);
    EXPECT_NEAR(expected.y, own->outPosition.y, 1e-3f);
  }
  EXPECT_GE(commits, 4) << "the loop came round";
  EXPECT_EQ(3u, queued(*own).size() + queued(*own->doneSteps.get()).size());
  EXPECT_EQ(0, ann.malformedPackets);

  asRole(server(), [&] { find<Mover>(server(), group)->netDelete(); });
  frames(3);
  for (NetRole* role : machines()) {
    SCOPED_TRACE(role->isServerRole() ? "server" : "client");
    EXPECT_EQ(nullptr, role->findObjectOrNull(group));
    const Navigator* nav = navigators.of(*role, member);
    EXPECT_EQ(nullptr, nav->followed.get());
    EXPECT_EQ(nav->position, nav->outPosition) << "local coordinates, read as world coordinates";
  }
  frames(30);
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(NavigatorTest, APeersNavigatorMustFollowANavigatedObjectAndBeBuiltOnce) {
  Client& ann = join(u"Ann");
  const std::int32_t nav = navigators.build();
  const std::int32_t group = navigators.buildMover();
  frames(3);

  // A second construct would register a second holder and shift every later UID.
  const std::int32_t before = ann.malformedPackets;
  asRole(server(), [&] {
    NavigatorConstructRpc rpc(navigators.of(server(), nav));
    THEROLE->queueRPC(rpc);
  });
  frames(3);
  EXPECT_EQ(before + 1, ann.malformedPackets);
  EXPECT_EQ(server().nextObjectUID, ann.nextObjectUID);

  // Full states of the navigator: what it follows must have a navigator, and its holder of finished
  // steps must be a plain object outside the tree.
  std::int32_t plainUID = 0;
  shared([&plainUID](NetRole& role) {
    auto* plain = new GameObject;
    role.registerObject(plain, 0);
    GC->playerLayer->rpcAddChild(plain);
    if (role.isServerRole()) plainUID = plain->objectUID;
  });
  frames(3);
  asRole(ann, [&] {
    Navigator* annNav = navigators.of(ann, nav);
    XafBase* holder = annNav->doneSteps.get();
    struct Case {
      const char* what;
      GameObject* followed;
      XafBase* holder;
      bool bMalformed;
    };
    const Case cases[] = {
        {"a group", find<GameObject>(ann, group), holder, false},
        {"a plain game object", find<GameObject>(ann, plainUID), holder, true},
        {"a layer as the holder", nullptr, controller(ann)->playerLayer, true},
        {"the navigator as the holder", nullptr, annNav, true},
    };
    Navigator forged;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      forged.followed.set(c.followed);
      forged.doneSteps.set(c.holder);
      Packet packet(PACKET_FILTER_1);
      forged.serializeFields(packet);
      packet.rewindToRead();
      annNav->serializeFields(packet);
      EXPECT_EQ(c.bMalformed, packet.isMalformed());
      EXPECT_EQ(c.bMalformed ? nullptr : c.followed, annNav->followed.get());
    }
    forged.doneSteps.set(nullptr);  // Ann's, not the forger's to delete
    annNav->doneSteps.set(holder);
  });

  // Building one outside a role, or while the role takes no new objects, is the program's fault.
  Navigator loose;
  EXPECT_NE(std::string::npos, fatalText([&] { loose.local_construct(); }).find("THEROLE != NULL"));
  asRole(server(), [&] {
    server().bAllowNewObjectRegistations = false;
    EXPECT_NE(std::string::npos, fatalText([&] { loose.local_construct(); }).find("bAllowNewObjectRegistations"));
    server().bAllowNewObjectRegistations = true;
  });
}

}  // namespace
