// The random formations, built by a server and its client from the same shared generator: the
// reinforcement squads, the kamikazes (also through the session's seam, as game code calls them),
// the wandering triangles and grids and the turning circles; their announcements, what each draw
// decides, their counts, paths and skins, and each wave of the wave table played to its end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/MathUtils.h"
#include "enemy/ChickenKamikaze.h"
#include "enemy/GroupDelay.h"
#include "enemy/GroupFirstN.h"
#include "enemy/GroupRandomMotion.h"
#include "enemy/MotionLine.h"
#include "enemy/MotionSpin.h"
#include "enemy/Navigator.h"
#include "generated/TextKey.h"
#include "player/PlayerObject.h"
#include "player/Weapon.h"
#include "session/GameController.h"
#include "session/HudContext.h"
#include "support/FormationHarness.h"
#include "support/MathConstants.h"
#include "support/ScriptedNetRandom.h"

namespace {

using sessiontest::FormationHarness;
using sessiontest::Knot;
using sessiontest::Line;
using sessiontest::near;
using sessiontest::Ring;
using Builder = sessiontest::SessionHarness::WaveBuilder;

// The outputs that make a new chicken's construction plain (not the special chicken) with its wing
// beat at 0.
const std::vector<std::uint32_t> PLAIN_CHICKEN = {1, 0};

Builder reinforcements(std::int32_t squads, float speed) {
  return [=](GameController& gc) { return gc.createReinforcements(squads, speed); };
}
Builder kamikazeWave(std::int32_t count, std::int32_t active) {
  return [=](GameController& gc) { return gc.createKamikazeWave(count, active); };
}
Builder triangles(std::int32_t groups, std::int32_t active, float speed) {
  return [=](GameController& gc) { return gc.createRandomTriangles(groups, active, speed); };
}
Builder squares(float speed, std::int32_t columns, std::int32_t rows) {
  return [=](GameController& gc) { return gc.createRandomSquares(speed, columns, rows); };
}
Builder circles(std::int32_t count, std::int32_t chickens, float radius) {
  return [=](GameController& gc) { return gc.createStaticCircles(count, chickens, radius); };
}
// The kamikazes through the seam game code calls them by (the final boss does); with angles, the
// shared generator is first scripted so that kamikaze i draws angles[i] (one draw each, after the
// two of its chicken's construction).
Builder kamikazes(std::int32_t count, std::int32_t active, const std::vector<float>& angles = {}) {
  return [=](GameController& gc) {
    if (!angles.empty()) {
      std::vector<std::uint32_t> outputs;
      for (const float angle : angles) {
        outputs.insert(outputs.end(), PLAIN_CHICKEN.begin(), PLAIN_CHICKEN.end());
        outputs.push_back(nettest::outputForF(FULL_TURN, angle));
      }
      nettest::scriptOutputs(THEROLE->netRandom, outputs);
    }
    GameControllerInterface& seam = gc;
    return dynamic_cast<Group*>(seam.createKamikazePublic(count, active));
  };
}
// The builder, each machine first recording its generator as the build finds it.
Builder recordingGenerator(const Builder& builder, std::shared_ptr<std::map<const NetRole*, NetRandom>> before) {
  return [=](GameController& gc) {
    (*before)[THEROLE] = THEROLE->netRandom;
    return builder(gc);
  };
}

// Where a ray from the centre at the angle leaves the rectangle of half sizes 440 by 264.
Vector3f onKamikazeEdge(float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  const float reach = std::min(c == 0.0f ? 1e9f : 440.0f / std::fabs(c), s == 0.0f ? 1e9f : 264.0f / std::fabs(s));
  return Vector3f(reach * c, reach * s, 0.0f);
}

bool same(const Vector3f& a, const Vector3f& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

class RandomFormationTest : public FormationHarness {
 protected:
  void SetUp() override {
    FormationHarness::SetUp();
    texts.set(WAVEX, u"Wave %d");
    texts.set(WAVEREINFORCEMENTS, u"Reinforcements");
    texts.set(WAVETERMINATORS, u"Terminator Chickens");
    texts.set(WAVETERMINATORSB, u"They'll stop at nothing!");
    texts.set(WAVEGEOMETRY, u"Chicken Geometry");
    texts.set(WAVESQUAREDANCING, u"Square Dancing");
    texts.set(WAVEHUDDLE, u"Group Huddle");
  }

  // The classes a build created, as builtBy names them, after the wave group.
  std::string createdBy(const WaveRun& run) {
    std::string created;
    for (const Built& built : builtBy(run, server()))
      if (built.uid != run.waveGroup) created += built.kind;
    return created;
  }

  // Sets the wave and builds it with Ann in the game, on both machines; the run and its one
  // formation.
  struct Build {
    WaveRun run;
    Member root;
  };
  Build build(std::int32_t wave, const Builder& builder) {
    setWave(wave);
    Build made;
    made.run = buildWave(builder);
    // The client builds it as it applies the server's tick.
    const bool bBuilt = runUntil([&] { return client(0).nextObjectUID >= made.run.endUID; }, 60);
    EXPECT_TRUE(bBuilt);
    const std::vector<Member> roots = rootsOf(made.run);
    XAF_ASSERT(roots.size() == 1);
    made.root = roots[0];
    return made;
  }

  // The group's navigator on a machine (the server by default).
  Navigator& navigatorOf(std::int32_t uid, NetRole* role = nullptr) {
    return *find<Enemy>(role ? *role : server(), uid)->getNavigator();
  }

  // The skins the shapes' groups take, group after group.
  static std::vector<std::int32_t> shapeSkins(std::size_t groups) {
    std::vector<std::int32_t> skins;
    std::int32_t skin = 0;
    for (std::size_t g = 0; g < groups; ++g, skin = skin + 3 >= 24 ? 1 : skin + 3) skins.push_back(skin);
    return skins;
  }

  // Every chicken of the group has the skin (the special chicken keeps its own) and banks.
  void expectSkins(const Member& group, std::int32_t skin) {
    for (const Member& member : group.members) {
      const Chicken* chicken = find<Chicken>(server(), member.uid);
      if (chicken->skin != Chicken::STICKY_SKIN) {
        EXPECT_EQ(skin, chicken->skin) << "group " << group.uid;
      }
      EXPECT_TRUE(chicken->bBanking);
    }
  }

  // The wandering group was constructed with these values and placed at its place with a heading
  // drawn from the generator; both machines agree exactly.
  void expectWanderer(const Member& group, std::size_t index, float top, float speed, float heading) {
    SCOPED_TRACE("group " + std::to_string(index));
    EXPECT_EQ('G', group.kind);
    const auto* wanderer = find<GroupRandomMotion>(server(), group.uid);
    ASSERT_NE(nullptr, wanderer);
    EXPECT_NEAR(speed, wanderer->pathSpeed, 0.1f);
    EXPECT_FALSE(wanderer->bPathIsRate);
    EXPECT_EQ(200.0f, wanderer->tangentLength);
    EXPECT_EQ(-320.0f, wanderer->xMin);
    EXPECT_EQ(320.0f, wanderer->xMax);
    EXPECT_EQ(-24.0f, wanderer->yMin);
    EXPECT_EQ(top, wanderer->yMax);
    const float xs[] = {-300.0f, 0.0f, 300.0f};
    const Navigator& placed = navigatorOf(group.uid);
    EXPECT_TRUE(near({xs[index % 3], 120.0f, 0.0f}, placed.position, 0.0f));
    EXPECT_EQ(heading, placed.angle);
    EXPECT_EQ(0.0f, placed.parentWeight);
    EXPECT_TRUE(same(placed.position, navigatorOf(group.uid, &client(0)).position));
    EXPECT_EQ(placed.angle, navigatorOf(group.uid, &client(0)).angle);
  }

  // The chicken flies in from its entry to its place at the rate, ending in the group's frame.
  void expectFlyIn(std::int32_t chicken, const Knot& entry, const Knot& place, float rate) {
    expectKnots({entry, place}, chicken);
    const MotionBezier& path = pathOf(chicken);
    EXPECT_EQ(rate, path.speed);
    EXPECT_TRUE(path.bIsRate);
    EXPECT_EQ(1.0f, path.targetWeight);
  }
};

// ---- every builder ----

// The builders announce their wave on the client only: "Wave %d" and the title, except the
// kamikaze wave (its title and subtitle, and two danger rings in the lower corners, no safe ring);
// the kamikazes game code asks for come without a word.
TEST_F(RandomFormationTest, EachBuilderAnnouncesItsWaveAndTheKamikazeWaveMarksTwoDangerRings) {
  struct Case {
    std::int32_t wave;
    Builder builder;
    std::vector<Line> lines;
    bool bRings;
  };
  const Case cases[] = {
      {33, reinforcements(2, 50.0f), {{1, u"Wave 33"}, {2, u"Reinforcements"}}, false},
      {32, kamikazeWave(3, 1), {{2, u"Terminator Chickens"}, {3, u"They'll stop at nothing!"}}, true},
      {120, kamikazes(3, 1), {}, false},
      {13, triangles(2, 1, 100.0f), {{1, u"Wave 13"}, {2, u"Chicken Geometry"}}, false},
      {28, squares(100.0f, 1, 1), {{1, u"Wave 28"}, {2, u"Square Dancing"}}, false},
      {22, circles(2, 2, 50.0f), {{1, u"Wave 22"}, {2, u"Group Huddle"}}, false},
  };
  // The kamikazes' two danger rings, left and right of the screen's foot.
  const std::vector<Ring> sides = {{false, {-200.0f, -192.0f, 0.0f}, 180.0f}, {false, {200.0f, -192.0f, 0.0f}, 180.0f}};
  Client& ann = join(u"Ann");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wave);
    announceWave(c.wave, c.builder);
    EXPECT_EQ(c.lines, linesOn(ann));
    EXPECT_EQ(c.bRings ? sides : std::vector<Ring>{}, ringsOn(ann));
    EXPECT_EQ(c.lines.size(), effects.messengerTexts.size()) << "the server's world shows no message";
    EXPECT_EQ(c.bRings ? 2u : 0u, effects.warningStrips.size()) << "the server's world shows no ring";
  }
  EXPECT_TRUE(worldsIdentical());
}

// Every builder creates its objects in one fixed order, which gives every machine the same UIDs:
// its root, then each group (with its movement) and each chicken with its paths. A count of
// nothing makes nothing of its kind, and a wave of it ends.
TEST_F(RandomFormationTest, EachBuilderCreatesTheSameClassesUnderTheSameUIDsOnEveryMachine) {
  struct Case {
    const char* what;
    Builder builder;
    std::string created;
  };
  const Case cases[] = {
      // The squad and its fall; two divers with a path each, four climbers with two.
      {"reinforcements", reinforcements(2, 50.0f), "D" + repeated("GL" + repeated("CB", 2) + repeated("CBB", 4), 2)},
      {"kamikaze wave", kamikazeWave(3, 1), "NCCC"},
      {"kamikazes", kamikazes(2, 1), "NCC"},
      {"triangles", triangles(2, 1, 100.0f), "N" + repeated("G" + repeated("CB", 6), 2)},
      {"squares", squares(100.0f, 2, 1), "N" + repeated("GCBCB", 10)},
      {"circles", circles(2, 3, 50.0f), "N" + repeated("GS" + repeated("CB", 3), 2)},
      {"no squad", reinforcements(0, 50.0f), "D"},
      {"no kamikaze", kamikazeWave(-1, 4), "N"},
      {"no triangle", triangles(0, 3, 100.0f), "N"},
      {"no column", squares(100.0f, 0, 3), "N" + repeated("G", 10)},
      {"no row", squares(100.0f, 3, -2), "N" + repeated("G", 10)},
      {"no circle", circles(-2, 5, 50.0f), "N"},
      {"no chicken in a circle", circles(2, 0, 50.0f), "NGSGS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restartSession();
    Client& ann = join(u"Ann");
    WaveRun run = buildWave(c.builder);
    frames(6);
    for (std::int32_t uid = run.firstUID; uid < run.endUID; ++uid) {
      XafBase* ours = server().findObjectOrNull(uid);
      XafBase* theirs = ann.findObjectOrNull(uid);
      ASSERT_NE(nullptr, ours) << "UID " << uid;
      ASSERT_NE(nullptr, theirs) << "UID " << uid;
      EXPECT_EQ(ours->getClass(), theirs->getClass()) << "UID " << uid;
    }
    EXPECT_EQ(c.created, createdBy(run));
    EXPECT_EQ(run.endUID, ann.nextObjectUID);
    EXPECT_TRUE(worldsIdentical());
    if (c.created.find('C') == std::string::npos) {
      playWave(run, 10 * 60);
      EXPECT_TRUE(run.bEnded) << "an empty wave ends";
      EXPECT_EQ("", run.firstDifference);
    }
  }
}

// ---- the reinforcements ----

// A squad stands at x = 400 r, r = draw (1.6) - 0.8, and falls from 264 to -312; a draw of r = 0
// puts it at x 0, its divers coming from (0, 288) and (0, 388). Each machine draws the same.
TEST_F(RandomFormationTest, ASquadFallsFromItsDrawnPlaceAndItsSixChickensFlyToTheirSlots) {
  Client& ann = join(u"Ann");
  auto before = std::make_shared<std::map<const NetRole*, NetRandom>>();
  const Build made = build(33, recordingGenerator(
                                   [](GameController& gc) {
                                     nettest::scriptOutputs(THEROLE->netRandom, {nettest::outputForF(1.6f, 0.8f)});
                                     return gc.createReinforcements(10, 50.0f);
                                   },
                                   before));
  const Member& root = made.root;
  EXPECT_EQ('D', root.kind);
  const auto* delay = find<GroupDelay>(server(), root.uid);
  EXPECT_EQ(0.0, delay->countdown) << "the first squad at once";
  EXPECT_EQ(3.0, delay->intervalMin);
  EXPECT_EQ(3.0, delay->intervalMax);
  ASSERT_EQ(10u, root.members.size());
  for (std::size_t i = 0; i < root.members.size(); ++i) {
    SCOPED_TRACE("squad " + std::to_string(i));
    const Member& squad = root.members[i];
    EXPECT_EQ('G', squad.kind);
    ASSERT_EQ(6u, squad.members.size());
    const Navigator& falling = navigatorOf(squad.uid);
    const float xs = falling.position.x;
    if (i == 0) {
      EXPECT_EQ(0.0f, xs) << "a draw of 0.8 less 0.8";
    }
    EXPECT_GE(xs, -320.0f);
    EXPECT_LT(xs, 320.0f);
    EXPECT_EQ(264.0f, falling.position.y);
    EXPECT_TRUE(same(falling.position, navigatorOf(squad.uid, &ann).position));
    EXPECT_EQ(0.0f, falling.angle);
    EXPECT_EQ(0.0f, falling.parentWeight);
    EXPECT_TRUE(falling.bRemoveWhenDone);
    const auto* fall = dynamic_cast<const MotionLine*>(falling.getCurrentStep());
    ASSERT_NE(nullptr, fall);
    EXPECT_TRUE(near({xs, -312.0f, 0.0f}, fall->target, 0.0f));
    EXPECT_EQ(50.0f, fall->speed);
    EXPECT_FALSE(fall->bIsRate);

    // The divers, then the climbers: inner right and left, outer right and left.
    struct Path {
      std::vector<Knot> knots;
      float rate, weight;
    };
    const Vector3f up(0.0f, 200.0f, 0.0f), settle(0.0f, -2.0f, 0.0f);
    const std::vector<std::vector<Path>> paths = {
        {{{{{xs, 288.0f, 0.0f}, {0.0f, -200.0f, 0.0f}}, {{0.0f, -50.0f, 0.0f}, settle}}, 0.4f, 1.0f}},
        {{{{{xs, 388.0f, 0.0f}, {0.0f, -200.0f, 0.0f}}, {{0.0f, 50.0f, 0.0f}, settle}}, 0.3f, 1.0f}},
        {{{{{360.0f, -264.0f, 0.0f}, up}, {{360.0f, 0.0f, 0.0f}, up}}, 0.75f, -1.0f},
         {{{{360.0f, 0.0f, 0.0f}, up}, {{40.0f, 0.0f, 0.0f}, settle}}, 0.75f, 1.0f}},
        {{{{{-360.0f, -264.0f, 0.0f}, up}, {{-360.0f, 0.0f, 0.0f}, up}}, 0.75f, -1.0f},
         {{{{-360.0f, 0.0f, 0.0f}, up}, {{-40.0f, 0.0f, 0.0f}, settle}}, 0.75f, 1.0f}},
        {{{{{360.0f, -364.0f, 0.0f}, up}, {{360.0f, -100.0f, 0.0f}, up}}, 0.75f, -1.0f},
         {{{{360.0f, -100.0f, 0.0f}, up}, {{80.0f, 50.0f, 0.0f}, settle}}, 0.65f, 1.0f}},
        {{{{{-360.0f, -364.0f, 0.0f}, up}, {{-360.0f, -100.0f, 0.0f}, up}}, 0.75f, -1.0f},
         {{{{-360.0f, -100.0f, 0.0f}, up}, {{-80.0f, 50.0f, 0.0f}, settle}}, 0.65f, 1.0f}},
    };
    for (std::size_t k = 0; k < paths.size(); ++k) {
      SCOPED_TRACE("chicken " + std::to_string(k + 1));
      const std::int32_t uid = squad.members[k].uid;
      EXPECT_TRUE(find<Chicken>(server(), uid)->bBanking);
      EXPECT_EQ(IN_PLAY, whereIs(uid, squad.uid)) << "a member from the start";
      for (std::size_t p = 0; p < paths[k].size(); ++p) {
        expectKnots(paths[k][p].knots, uid, static_cast<int>(p));
        const MotionBezier& path = pathOf(uid, static_cast<int>(p));
        EXPECT_EQ(paths[k][p].rate, path.speed);
        EXPECT_TRUE(path.bIsRate);
        EXPECT_EQ(paths[k][p].weight, path.targetWeight);
      }
    }
  }

  // One draw per squad, after its group and before its chickens' own draws (two each).
  NetRandom replay = (*before)[&server()];
  nettest::scriptOutputs(replay, {nettest::outputForF(1.6f, 0.8f)});
  for (std::size_t i = 0; i < 10; ++i) {
    const float r = static_cast<float>(static_cast<double>(1.6f) * (replay.next() / 4294967295.0)) - 0.8f;
    EXPECT_NEAR(400.0f * r, navigatorOf(root.members[i].uid).position.x, 0.001f) << "squad " << i;
    for (int draw = 0; draw < 2 * 6; ++draw) replay.next();
  }
  EXPECT_TRUE(replay == server().netRandom);
  EXPECT_TRUE(replay == ann.netRandom);

  // The first squad comes in when the wave group lets the root in; its climbers reach the height 0
  // after 1.33 s, and 1.33 s later stand in their slots beside it.
  ASSERT_TRUE(runUntil([&] { return whereIs(root.members[0].uid, root.uid) == IN_PLAY; }, 4 * 60));
  const Member& first = root.members[0];
  frames(80);
  EXPECT_TRUE(near({360.0f, 0.0f, 0.0f}, navigatorOf(first.members[2].uid).position, 4.0f));
  EXPECT_TRUE(near({-360.0f, 0.0f, 0.0f}, navigatorOf(first.members[3].uid).position, 4.0f));
  frames(82);
  for (const std::size_t k : {2u, 3u}) {
    const Navigator& joined = navigatorOf(first.members[k].uid);
    EXPECT_TRUE(near({k == 2 ? 40.0f : -40.0f, 0.0f, 0.0f}, joined.position, 0.5f)) << "chicken " << k + 1;
    EXPECT_EQ(1.0f, joined.parentWeight);
  }
  EXPECT_TRUE(worldsIdentical());
}

// ---- the kamikazes ----

// Each kamikaze waits where a ray from the centre at its drawn angle leaves the rectangle 1.1
// times the half screen, heading 0, in screen positions, banking, not yet in play.
TEST_F(RandomFormationTest, EachKamikazeWaitsWhereARayAtItsAngleLeavesTheScreenGrownByATenth) {
  struct Case {
    float angle;
    Vector3f start;
  };
  const Case cases[] = {
      {0.0f, {440.0f, 0.0f, 0.0f}},      {PI / 2.0f, {0.0f, 264.0f, 0.0f}},  {PI / 4.0f, {264.0f, 264.0f, 0.0f}},
      {PI, {-440.0f, 0.0f, 0.0f}},       {1.5f * PI, {0.0f, -264.0f, 0.0f}}, {2.0f, {-120.82f, 264.0f, 0.0f}},
      {3.5f, {-440.0f, -164.82f, 0.0f}},
  };
  std::vector<float> angles;
  for (const Case& c : cases) angles.push_back(c.angle);
  Client& ann = join(u"Ann");
  const Build made = build(32, kamikazes(static_cast<std::int32_t>(angles.size()), 2, angles));
  EXPECT_EQ('N', made.root.kind);
  EXPECT_EQ(2, find<GroupFirstN>(server(), made.root.uid)->maxActive);
  ASSERT_EQ(std::size(cases), made.root.members.size());
  for (std::size_t i = 0; i < made.root.members.size(); ++i) {
    SCOPED_TRACE(cases[i].angle);
    const std::int32_t uid = made.root.members[i].uid;
    for (NetRole* role : machines()) {
      const auto* kamikaze = dynamic_cast<const ChickenKamikaze*>(role->findObjectOrNull(uid));
      ASSERT_NE(nullptr, kamikaze);
      EXPECT_TRUE(kamikaze->bBanking);
      EXPECT_NE(Chicken::STICKY_SKIN, kamikaze->skin) << "the scripted draws make a plain chicken";
      const Navigator* navigator = kamikaze->getNavigator();
      EXPECT_TRUE(near(cases[i].start, navigator->position, 0.01f));
      EXPECT_EQ(0.0f, navigator->angle);
      EXPECT_EQ(0.0f, navigator->parentWeight);
      EXPECT_TRUE(navigator->isEmpty()) << "it picks its own dives once let in";
      EXPECT_EQ(WAITING, whereIs(uid, made.root.uid, role));
    }
  }
  EXPECT_EQ(made.run.endUID, ann.nextObjectUID);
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
  for (const Case& c : {Case{32, 30, 4}, Case{65, 45, 6}, Case{113, 60, 8}}) {
    SCOPED_TRACE(c.wave);
    auto before = std::make_shared<std::map<const NetRole*, NetRandom>>();
    const Build made = build(c.wave, recordingGenerator(kamikazeWave(c.count, c.active), before));
    EXPECT_EQ(c.active, find<GroupFirstN>(server(), made.root.uid)->maxActive);
    ASSERT_EQ(static_cast<std::size_t>(c.count), made.root.members.size());
    EXPECT_TRUE((*before)[&server()] == (*before)[&ann]);
    NetRandom replay = (*before)[&server()];
    for (std::size_t i = 0; i < made.root.members.size(); ++i) {
      replay.next();  // the chicken's construction: special or not
      replay.next();  // and its wing beat
      const float angle = static_cast<float>(std::fmod(FULL_TURN * (replay.next() / 4294967295.0), FULL_TURN));
      const std::int32_t uid = made.root.members[i].uid;
      EXPECT_EQ('C', made.root.members[i].kind);
      const Vector3f at = navigatorOf(uid).position;
      EXPECT_TRUE(near(onKamikazeEdge(angle), at, 0.01f)) << "kamikaze " << i;
      EXPECT_TRUE(same(at, navigatorOf(uid, &ann).position)) << "kamikaze " << i;
    }
    EXPECT_TRUE(replay == server().netRandom) << "three draws per kamikaze, no others";
    EXPECT_TRUE(replay == ann.netRandom);
    frames(3);
    EXPECT_TRUE(worldsIdentical());
  }
}

// ---- the shapes ----

// The triangles' groups stand at x -300, 0, 300 in turn, 120 up, with drawn headings, and wander
// over the upper screen; their six chickens fly in from above in 2 s to the triangle's slots,
// apex up. The skins run 0, 3, ... 21, 1, 4, 7, 10.
TEST_F(RandomFormationTest, TheTrianglesStandInTurnWithDrawnHeadingsTheirChickensFlyingInToTheirSlots) {
  struct Case {
    std::int32_t wave, groups, active;
  };
  const Knot corners[6][2] = {
      {{{0.0f, 360.0f, 0.0f}, {0.0f, -200.0f, 0.0f}}, {{0.0f, 60.0f, 0.0f}, {0.0f, 200.0f, 0.0f}}},
      {{{-200.0f, 264.0f, 0.0f}, {0.0f, -200.0f, 0.0f}}, {{-40.0f, 0.0f, 0.0f}, {0.0f, 200.0f, 0.0f}}},
      {{{200.0f, 264.0f, 0.0f}, {0.0f, -200.0f, 0.0f}}, {{40.0f, 0.0f, 0.0f}, {0.0f, 200.0f, 0.0f}}},
      {{{-440.0f, 264.0f, 0.0f}, {0.0f, -200.0f, 0.0f}}, {{-80.0f, -60.0f, 0.0f}, {0.0f, 200.0f, 0.0f}}},
      {{{0.0f, 264.0f, 0.0f}, {0.0f, -200.0f, 0.0f}}, {{0.0f, -60.0f, 0.0f}, {0.0f, 200.0f, 0.0f}}},
      {{{440.0f, 264.0f, 0.0f}, {0.0f, -200.0f, 0.0f}}, {{80.0f, -60.0f, 0.0f}, {0.0f, 200.0f, 0.0f}}},
  };
  join(u"Ann");
  for (const Case& c : {Case{13, 10, 3}, Case{103, 12, 5}}) {
    SCOPED_TRACE(c.wave);
    auto before = std::make_shared<std::map<const NetRole*, NetRandom>>();
    const Build made = build(c.wave, recordingGenerator(triangles(c.groups, c.active, 100.0f), before));
    EXPECT_EQ(c.active, find<GroupFirstN>(server(), made.root.uid)->maxActive);
    ASSERT_EQ(static_cast<std::size_t>(c.groups), made.root.members.size());
    const std::vector<std::int32_t> skins = shapeSkins(made.root.members.size());
    NetRandom replay = (*before)[&server()];
    for (std::size_t g = 0; g < made.root.members.size(); ++g) {
      const Member& group = made.root.members[g];
      const float heading = static_cast<float>(std::fmod(FULL_TURN * (replay.next() / 4294967295.0), FULL_TURN));
      expectWanderer(group, g, 180.0f, 100.0f, heading);
      EXPECT_EQ(WAITING, whereIs(group.uid, made.root.uid));
      ASSERT_EQ(6u, group.members.size());
      expectSkins(group, skins[g]);
      for (std::size_t k = 0; k < 6; ++k) {
        replay.next();
        replay.next();
        expectFlyIn(group.members[k].uid, corners[k][0], corners[k][1], 0.5f);
      }
    }
    EXPECT_TRUE(replay == server().netRandom) << "a heading per group, nothing else but the chickens'";
    if (c.wave == 13) {
      EXPECT_EQ(1, skins[8]);
      EXPECT_EQ(4, skins[9]);
    } else {
      EXPECT_EQ(7, skins[10]);
      EXPECT_EQ(10, skins[11]);
    }
  }
  frames(3);
  EXPECT_TRUE(worldsIdentical());
}

// Always ten groups, three in play, wandering up to 228; each a grid of columns by rows whose
// chickens enter from above and settle 40 apart: slot (20 C X, 20 R Y), X from -1 to 1 across,
// Y from 1 down to -1. One column gives X = -1, one row Y = 1.
TEST_F(RandomFormationTest, TheSquaresAreTenGridsOfColumnsByRowsFortyApart) {
  struct Case {
    std::int32_t wave;
    float speed;
    std::int32_t columns, rows;
    std::vector<float> xs, ys;  // X by column, Y by row
  };
  const Case cases[] = {
      {28, 100.0f, 3, 3, {-1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, -1.0f}},
      {58, 125.0f, 4, 3, {-1.0f, -1.0f / 3.0f, 1.0f / 3.0f, 1.0f}, {1.0f, 0.0f, -1.0f}},
      {102, 150.0f, 6, 2, {-1.0f, -0.6f, -0.2f, 0.2f, 0.6f, 1.0f}, {1.0f, -1.0f}},
      {118, 150.0f, 4, 5, {-1.0f, -1.0f / 3.0f, 1.0f / 3.0f, 1.0f}, {1.0f, 0.5f, 0.0f, -0.5f, -1.0f}},
      {28, 100.0f, 1, 1, {-1.0f}, {1.0f}},
  };
  join(u"Ann");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wave);
    auto before = std::make_shared<std::map<const NetRole*, NetRandom>>();
    const Build made = build(c.wave, recordingGenerator(squares(c.speed, c.columns, c.rows), before));
    EXPECT_EQ(3, find<GroupFirstN>(server(), made.root.uid)->maxActive);
    ASSERT_EQ(10u, made.root.members.size());
    const std::vector<std::int32_t> skins = shapeSkins(10);
    NetRandom replay = (*before)[&server()];
    const auto fc = static_cast<float>(c.columns), fr = static_cast<float>(c.rows);
    for (std::size_t g = 0; g < made.root.members.size(); ++g) {
      const Member& group = made.root.members[g];
      const float heading = static_cast<float>(std::fmod(FULL_TURN * (replay.next() / 4294967295.0), FULL_TURN));
      expectWanderer(group, g, 228.0f, c.speed, heading);
      ASSERT_EQ(static_cast<std::size_t>(c.columns * c.rows), group.members.size());
      expectSkins(group, skins[g]);
      for (std::int32_t r = 0; r < c.rows; ++r) {
        for (std::int32_t col = 0; col < c.columns; ++col) {
          replay.next();
          replay.next();
          const float x = c.xs[static_cast<std::size_t>(col)], y = c.ys[static_cast<std::size_t>(r)];
          expectFlyIn(group.members[static_cast<std::size_t>(r * c.columns + col)].uid,
                      {{200.0f * (x + y), 264.0f + 100.0f * static_cast<float>(c.rows - r), 0.0f}, {}},
                      {{20.0f * fc * x, 20.0f * fr * y, 0.0f}, {-200.0f * x, 0.0f, 0.0f}}, 0.35f);
        }
      }
    }
    EXPECT_TRUE(replay == server().netRandom);
    if (c.wave == 102) {
      // 120 X across, 40 Y down.
      const Member& group = made.root.members[0];
      EXPECT_TRUE(near({-120.0f, 40.0f, 0.0f}, knotsOf(group.members[0].uid).back().position, 0.001f));
      EXPECT_TRUE(near({24.0f, -40.0f, 0.0f}, knotsOf(group.members[9].uid).back().position, 0.001f));
    }
  }
  frames(3);
  EXPECT_TRUE(worldsIdentical());
}

// ---- the circles ----

// Each circle turns on the spot at a point drawn x then y, x from -300 to 300, y from -60 to 180;
// chicken j sits at the angle 2 pi j / k on the radius and flies in along its lane q: 1.1 down to
// -1.1 over the first half of the circle and back.
TEST_F(RandomFormationTest, TheCirclesTurnAtDrawnPointsTheirChickensFlyingInAlongTheirLanes) {
  struct Case {
    std::int32_t wave, circles, chickens;
    float radius;
    std::vector<float> lanes;
  };
  const Case cases[] = {
      {22, 10, 5, 50.0f, {1.1f, 0.0f, -1.1f, -0.3667f, 0.3667f}},
      {38, 11, 6, 65.0f, {1.1f, 0.3667f, -0.3667f, -1.1f, -0.3667f, 0.3667f}},
      {63, 12, 7, 80.0f, {1.1f, 0.3667f, -0.3667f, -1.1f, -0.55f, 0.0f, 0.55f}},
      {22, 1, 1, 50.0f, {-1.1f}},
  };
  join(u"Ann");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wave);
    auto before = std::make_shared<std::map<const NetRole*, NetRandom>>();
    const Build made = build(c.wave, recordingGenerator(circles(c.circles, c.chickens, c.radius), before));
    EXPECT_EQ(3, find<GroupFirstN>(server(), made.root.uid)->maxActive);
    ASSERT_EQ(static_cast<std::size_t>(c.circles), made.root.members.size());
    const std::vector<std::int32_t> skins = shapeSkins(made.root.members.size());
    NetRandom replay = (*before)[&server()];
    for (std::size_t i = 0; i < made.root.members.size(); ++i) {
      SCOPED_TRACE("circle " + std::to_string(i));
      const Member& circle = made.root.members[i];
      const Navigator& turning = navigatorOf(circle.uid);
      const float x = 400.0f * (static_cast<float>(std::fmod(1.5 * (replay.next() / 4294967295.0), 1.5)) - 0.75f);
      const float y = 240.0f * (static_cast<float>(std::fmod(1.0 * (replay.next() / 4294967295.0), 1.0)) - 0.25f);
      EXPECT_TRUE(near({x, y, 0.0f}, turning.position, 0.001f));
      EXPECT_TRUE(same(turning.position, navigatorOf(circle.uid, &client(0)).position));
      EXPECT_EQ(0.0f, turning.angle);
      EXPECT_EQ(0.0f, turning.parentWeight);
      const auto* spin = dynamic_cast<const MotionSpin*>(turning.getCurrentStep());
      ASSERT_NE(nullptr, spin);
      EXPECT_EQ(0.5f, spin->angularSpeed);
      ASSERT_EQ(c.lanes.size(), circle.members.size());
      expectSkins(circle, skins[i]);
      for (std::size_t j = 0; j < circle.members.size(); ++j) {
        SCOPED_TRACE("chicken " + std::to_string(j));
        replay.next();
        replay.next();
        const float q = c.lanes[j];
        const float a = 2.0f * PI * static_cast<float>(j) / static_cast<float>(c.chickens);
        const std::vector<Knot> knots = knotsOf(circle.members[j].uid);
        ASSERT_EQ(2u, knots.size());
        EXPECT_TRUE(near({200.0f * q, 264.0f, 0.0f}, knots[0].position, 0.02f));
        EXPECT_TRUE(near({200.0f * q, -200.0f, 0.0f}, knots[0].tangent, 0.02f));
        EXPECT_TRUE(near({c.radius * std::cos(a), c.radius * std::sin(a), 0.0f}, knots[1].position, 0.001f));
        EXPECT_TRUE(near({-200.0f * std::cos(a), -200.0f * std::sin(a), 0.0f}, knots[1].tangent, 0.001f))
            << "towards the centre";
        EXPECT_EQ(0.35f, pathOf(circle.members[j].uid).speed);
        EXPECT_EQ(1.0f, pathOf(circle.members[j].uid).targetWeight);
      }
    }
    EXPECT_TRUE(replay == server().netRandom) << "x then y per circle, nothing else but the chickens'";
  }
  frames(3);
  EXPECT_TRUE(worldsIdentical());
}

// ---- each wave of the table, to its end ----

struct WaveCase {
  std::int32_t wave;
  Builder builder;
  std::int32_t chickens;   // made in all
  std::size_t groups;      // the root's members
  std::size_t mostInPlay;  // of them at once
  // These formations but the squads leave only when every chicken is shot down: Ann fires as a
  // player this far into the game would.
  std::int32_t power;
  // Whether the scripted player shoots the wave down in time only with every chicken's health cut
  // to one shot's worth on the server (through the enemy's own call, so on every machine alike).
  bool bCutShort;
};

std::string nameOf(const testing::TestParamInfo<WaveCase>& info) { return "Wave" + std::to_string(info.param.wave); }

const WaveCase WAVES[] = {
    // A squad falls for 576 / speed seconds, one entering every 3 s.
    {33, reinforcements(10, 50.0f), 60, 10, 4, 0, false},  {68, reinforcements(12, 100.0f), 72, 12, 2, 0, false},
    {83, reinforcements(15, 125.0f), 90, 15, 2, 0, false}, {32, kamikazeWave(30, 4), 30, 30, 4, 2, false},
    {65, kamikazeWave(45, 6), 45, 45, 6, 4, false},        {113, kamikazeWave(60, 8), 60, 60, 8, 8, true},
    {13, triangles(10, 3, 100.0f), 60, 10, 3, 0, false},   {103, triangles(12, 5, 100.0f), 72, 12, 5, 8, true},
    {28, squares(100.0f, 3, 3), 90, 10, 3, 2, false},      {58, squares(125.0f, 4, 3), 120, 10, 3, 4, true},
    {102, squares(150.0f, 6, 2), 120, 10, 3, 8, true},     {118, squares(150.0f, 4, 5), 200, 10, 3, 8, true},
    {22, circles(10, 5, 50.0f), 50, 10, 3, 0, false},      {38, circles(11, 6, 65.0f), 66, 11, 3, 2, false},
    {63, circles(12, 7, 80.0f), 84, 12, 3, 4, true},
};

class RandomWaveTest : public RandomFormationTest, public testing::WithParamInterface<WaveCase> {
 protected:
  // The most of the root's members in play at once over the run, counted on the server.
  std::size_t mostInPlay = 0;
  void SetUp() override {
    RandomFormationTest::SetUp();
    // A chicken let in flies its entry at up to 600 units a second while it blends into its
    // group's moving, turning frame, and a client lets it in on the server's next network tick.
    float16Tolerance = std::max(float16Tolerance, 600.0f * 3.0f * static_cast<float>(reptest::NET_TICK));
  }
  // Ann's weapon at the power level.
  void arm(std::int32_t power) {
    onServer([&] { ship(server())->weapon->setPowerLevel(power); });
    frames(6);
  }
  // Counts the root's members in play each frame; with bCutShort, also cuts every enemy's health
  // to CUT_HEALTH on the server.
  void watchInPlay(const Member& root, bool bCutShort) {
    onWaveFrame = [this, root, bCutShort](WaveRun& run) {
      std::size_t inPlay = 0;
      for (const Member& member : root.members) inPlay += whereIs(member.uid, root.uid) == IN_PLAY;
      mostInPlay = std::max(mostInPlay, inPlay);
      if (!bCutShort) return;
      for (std::int32_t uid = run.firstUID; uid < server().nextObjectUID; ++uid) {
        auto* enemy = dynamic_cast<Enemy*>(server().findObjectOrNull(uid));
        if (enemy && !enemy->bDeleted && enemy->health > CUT_HEALTH)
          onServer([enemy] { enemy->setHealth(CUT_HEALTH); });
      }
    };
  }
  static constexpr std::int32_t CUT_HEALTH = 1;
};

class LossyRandomWaveTest : public RandomWaveTest {};

// The wave plays to its end on a server and its client with the same worlds at every network
// tick, the same statistics and scores, and never more of its groups in play than the root allows.
TEST_P(RandomWaveTest, PlaysToItsEndAlikeOnServerAndClient) {
  const WaveCase& c = GetParam();
  join(u"Ann");
  setWave(c.wave);
  arm(c.power);
  WaveRun run = buildWave(c.builder);
  const std::vector<Member> roots = rootsOf(run);
  ASSERT_EQ(1u, roots.size());
  ASSERT_EQ(c.groups, roots[0].members.size());
  watchInPlay(roots[0], c.bCutShort);
  playWave(run, 2 * WAVE_FRAME_LIMIT);
  onWaveFrame = nullptr;
  for (const std::string& help : run.helps) std::printf("runner: %s\n", help.c_str());
  expectSameOutcome(run, c.chickens, c.power != 0);
  EXPECT_LE(mostInPlay, c.mostInPlay);
  EXPECT_GE(mostInPlay, std::min<std::size_t>(c.mostInPlay, 2)) << "more than one at a time";
}

// The same over a link that loses 5 % of its datagrams, with a second client joining mid-wave:
// every machine ends with the same world.
TEST_P(LossyRandomWaveTest, EndsAlikeOverALossyLinkWithALateJoiner) {
  const WaveCase& c = GetParam();
  join(u"Ann");
  setWave(c.wave);
  arm(c.power);
  emulate(0.0, 0.0, 0.05);
  WaveRun run = buildWave(c.builder);
  watchInPlay(rootsOf(run).at(0), c.bCutShort);
  // A lost datagram holds back the ones behind it until it is sent again: a client applies a tick
  // up to a few ticks late, while what flies has flown on; a datagram lost twice in a row holds a
  // new shot back up to six ticks.
  float16Tolerance = 600.0f * 6.0f * static_cast<float>(reptest::NET_TICK);
  float32Tolerance = float16Tolerance;
  playWave(run, 12 * 60);
  ASSERT_EQ("", run.firstDifference);
  join(u"Ben");
  playWave(run, 2 * WAVE_FRAME_LIMIT);
  EXPECT_EQ("", run.firstDifference);
  EXPECT_TRUE(run.bEnded) << "after " << run.frames << " frames";
  emulate(0.0, 0.0, 0.0);
  frames(60);
  EXPECT_TRUE(worldsIdentical());
}

INSTANTIATE_TEST_SUITE_P(RandomFormations, RandomWaveTest, testing::ValuesIn(WAVES), nameOf);
INSTANTIATE_TEST_SUITE_P(RandomFormations, LossyRandomWaveTest, testing::ValuesIn(WAVES), nameOf);

}  // namespace
