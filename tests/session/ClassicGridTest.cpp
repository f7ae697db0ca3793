// The classic grids played to their end by a server and its client: the chickens' entry one by
// one, the formation's sway, the refills of rows and columns with their skins, the mirrored first
// grid; and the order in which every wave builder creates its objects, which fixes the UIDs on
// every machine.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "enemy/Chicken.h"
#include "enemy/Egg.h"
#include "enemy/Group.h"
#include "enemy/GroupDelay.h"
#include "enemy/GroupFirstN.h"
#include "enemy/Navigator.h"
#include "session/GameController.h"
#include "session/PlayerInfo.h"
#include "support/EggTestSupport.h"
#include "support/FatalText.h"

namespace {

using Builder = sessiontest::SessionHarness::WaveBuilder;

const Builder INITIAL = [](GameController& gc) { return gc.createClassicInitial(false); };
const Builder MIRRORED = [](GameController& gc) { return gc.createClassicInitial(true); };
const Builder HORIZONTAL = [](GameController& gc) { return gc.createClassicHorizontal(); };
const Builder VERTICAL = [](GameController& gc) { return gc.createClassicVertical(); };

// The formation's slot of a column and a row, relative to the swaying group.
Vector3f slot(int column, int row) {
  return Vector3f(-250.0f + 500.0f * static_cast<float>(column) / 7.0f, 170.0f - 75.0f * static_cast<float>(row), 0.0f);
}

// Where an enemy's navigator puts it in the world, without a chicken's bob and hit jolt.
Vector3f placeOf(const Enemy& enemy) { return enemy.getNavigator()->outPosition; }

class ClassicGridTest : public sessiontest::SessionHarness {
 protected:
  enemytest::Chickens chickens{*this};

  // A grid as its builder made it on the server, read from the UIDs in creation order: the root
  // group, then each line (a row or column's GroupFirstN; a single one without UID for the first
  // grid) with its fills, each fill with its chickens.
  struct Fill {
    std::int32_t uid;
    std::vector<std::int32_t> chickens;
  };
  struct Line {
    std::int32_t uid;
    std::vector<Fill> fills;
  };
  struct Grid {
    std::int32_t root = 0;
    std::vector<Line> lines;
  };
  Grid gridOf(const WaveRun& run) {
    Grid grid;
    for (std::int32_t uid = run.firstUID; uid < run.endUID; ++uid) {
      XafBase* object = server().findObjectOrNull(uid);
      if (!object || uid == run.waveGroup) continue;
      if (dynamic_cast<GroupFirstN*>(object)) {
        grid.lines.push_back({uid, {}});
      } else if (dynamic_cast<GroupDelay*>(object)) {
        if (grid.lines.empty()) grid.lines.push_back({0, {}});
        grid.lines.back().fills.push_back({uid, {}});
      } else if (dynamic_cast<Chicken*>(object)) {
        grid.lines.back().fills.back().chickens.push_back(uid);
      } else if (dynamic_cast<Group*>(object) && !grid.root) {
        grid.root = uid;
      }
    }
    return grid;
  }

  // The wave statistics and the player's score agree on every machine, and every chicken of the
  // wave was killed.
  void expectSameOutcome(std::int32_t chickens) {
    EXPECT_EQ(chickens, controller(server())->waveStats.enemiesSpawned);
    EXPECT_EQ(chickens, controller(server())->waveStats.enemiesKilled);
    EXPECT_GT(player(server(), 0)->score, 0);
    EXPECT_TRUE(waveOutcomesAgree());
  }
};

TEST_F(ClassicGridTest, WaveOneEntersSwaysDropsEggsAndIsShotDownAlikeOnServerAndClient) {
  Client& ann = join(u"Ann");
  setPlanet(1);
  const std::int32_t flown = controller(server())->wave;
  WaveRun run = buildWave(INITIAL);
  const Grid grid = gridOf(run);
  ASSERT_EQ(1u, grid.lines.size());
  ASSERT_EQ(1u, grid.lines[0].fills.size());
  const Fill& fill = grid.lines[0].fills[0];
  ASSERT_EQ(24u, fill.chickens.size());

  std::map<std::int32_t, int> entered;       // chicken: frame
  std::map<std::int32_t, Vector3f> settled;  // chicken: its place in the formation once its path is done
  std::vector<float> groupX;
  std::set<std::int32_t> eggsOnServer, eggsOnClient;
  onWaveFrame = [&](WaveRun& now) {
    const auto* group = find<Group>(server(), grid.root);
    if (!group) return;
    groupX.push_back(placeOf(*group).x);
    for (std::int32_t uid : fill.chickens) {
      if (!entered.count(uid) && whereIs(uid, fill.uid) == IN_PLAY) entered[uid] = now.frames;
      const auto* chicken = find<Chicken>(server(), uid);
      if (chicken && !chicken->bDeleted && entered.count(uid) && chicken->getNavigator()->isEmpty())
        settled[uid] = placeOf(*chicken) - placeOf(*group);
    }
    for (Egg* egg : chickens.eggsOn(server())) eggsOnServer.insert(egg->objectUID);
    for (Egg* egg : chickens.eggsOn(ann)) eggsOnClient.insert(egg->objectUID);
  };
  playWave(run);
  EXPECT_EQ("", run.firstDifference);
  ASSERT_TRUE(run.bEnded) << "after " << run.frames << " frames";

  // One by one, in creation order (column by column), the first 3 s after the build, then one
  // every 0.1 s.
  ASSERT_EQ(24u, entered.size());
  for (std::size_t i = 0; i < fill.chickens.size(); ++i) {
    const int frame = entered[fill.chickens[i]];
    if (i == 0) {
      EXPECT_NEAR(180, frame, 2);
    } else {
      EXPECT_NEAR(6, frame - entered[fill.chickens[i - 1]], 1) << "chicken " << i;
    }
  }
  // Each chicken whose path was done sat in its own slot of the swaying formation.
  EXPECT_GT(settled.size(), 12u);
  for (std::size_t i = 0; i < fill.chickens.size(); ++i) {
    auto place = settled.find(fill.chickens[i]);
    if (place == settled.end()) continue;
    const Vector3f expected = slot(static_cast<int>(i / 3), static_cast<int>(i % 3));
    EXPECT_NEAR(expected.x, place->second.x, 1.0f) << "chicken " << i;
    EXPECT_NEAR(expected.y, place->second.y, 1.0f) << "chicken " << i;
  }
  // The formation swung left to x = -100 and started back.
  ASSERT_FALSE(groupX.empty());
  const auto lowest = std::min_element(groupX.begin(), groupX.end());
  EXPECT_NEAR(-100.0f, *lowest, 0.5f);
  EXPECT_GT(groupX.back(), *lowest + 10.0f);
  EXPECT_FALSE(eggsOnServer.empty()) << "the chickens drop eggs";
  EXPECT_EQ(eggsOnServer, eggsOnClient);

  // The controller's tick that first finds enemyLayer empty ends the wave.
  EXPECT_EQ(run.emptyFrame + 1, run.clearedFrame);
  // The cleared state's entry counted the wave on every machine (the harness parks it there).
  for (NetRole* role : machines()) EXPECT_EQ(flown + 1, controller(*role)->wave);
  expectSameOutcome(24);
}

TEST_F(ClassicGridTest, TheMirroredFirstGridEntersFromTheRightWithColumnZeroOnTheRight) {
  struct Case {
    const char* what;
    const Builder* builder;
    float entryX;       // where the first chicken appears
    float columnZeroX;  // its slot, relative to the formation
    float swayX;        // the formation's first turning point
  };
  const Case cases[] = {
      {"odd planets", &INITIAL, -440.0f, -250.0f, -100.0f},
      {"even planets", &MIRRORED, 440.0f, 250.0f, 100.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restartSession();
    Client& ann = join(u"Ann");
    WaveRun run = buildWave(*c.builder);
    const Grid grid = gridOf(run);
    const std::int32_t first = grid.lines.at(0).fills.at(0).chickens.at(0);
    for (NetRole* role : machines()) {
      ASSERT_TRUE(runUntil([&] { return whereIs(first, grid.lines[0].fills[0].uid, role) == IN_PLAY; }, 200));
      frame();
      EXPECT_NEAR(c.entryX, placeOf(*find<Chicken>(*role, first)).x, 10.0f);
    }
    // The path takes 1 / 0.35 s.
    ASSERT_TRUE(runUntil([&] { return find<Chicken>(ann, first)->getNavigator()->isEmpty(); }, 240));
    frames(3);
    for (NetRole* role : machines()) {
      const Vector3f offset = placeOf(*find<Chicken>(*role, first)) - placeOf(*find<Group>(*role, grid.root));
      EXPECT_NEAR(c.columnZeroX, offset.x, 1.0f);
      EXPECT_NEAR(170.0f, offset.y, 1.0f);
    }
    ASSERT_TRUE(runUntil([&] { return std::fabs(placeOf(*find<Group>(server(), grid.root)).x) >= 99.9f; }, 300));
    EXPECT_NEAR(c.swayX, placeOf(*find<Group>(server(), grid.root)).x, 0.5f);
    EXPECT_TRUE(worldsIdentical());
  }
}

// A row's or a column's next set enters once the set before it is gone, whatever the other rows
// or columns do; every set lets its chickens in one by one, the first after the line's delay.
TEST_F(ClassicGridTest, TheHorizontalAndVerticalGridsRefillEachLineOnlyWhenItsSetIsGone) {
  struct Case {
    const char* what;
    const Builder* builder;
    std::size_t lines, sets, chickensPerSet;
    std::vector<double> firstDelays;  // by line, seconds
  };
  const Case cases[] = {
      {"horizontal", &HORIZONTAL, 3, 2, 8, {0.0, 0.5, 1.0}},
      {"vertical", &VERTICAL, 8, 3, 3, {1.5, 1.0, 0.5, 0.0, 0.0, 0.5, 1.0, 1.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restartSession();
    join(u"Ann");
    setPlanet(1);
    WaveRun run = buildWave(*c.builder);
    const Grid grid = gridOf(run);
    ASSERT_EQ(c.lines, grid.lines.size());
    std::map<std::int32_t, int> entered, gone;  // fill or chicken: frame
    float firstTurn = 0.0f;                     // where the formation first turned
    onWaveFrame = [&](WaveRun& now) {
      for (const Line& line : grid.lines) {
        for (const Fill& fill : line.fills) {
          const Where where = whereIs(fill.uid, line.uid);
          if (where != WAITING && !entered.count(fill.uid)) entered[fill.uid] = now.frames;
          if (where == GONE && !gone.count(fill.uid)) gone[fill.uid] = now.frames;
          for (std::int32_t uid : fill.chickens)
            if (!entered.count(uid) && whereIs(uid, fill.uid) != WAITING) entered[uid] = now.frames;
        }
      }
      const auto* group = find<Group>(server(), grid.root);
      if (group && firstTurn == 0.0f && std::fabs(placeOf(*group).x) >= 99.9f) firstTurn = placeOf(*group).x;
    };
    playWave(run);
    EXPECT_EQ("", run.firstDifference);
    ASSERT_TRUE(run.bEnded) << "after " << run.frames << " frames";
    const int released = entered[grid.lines[0].fills[0].uid];
    for (const Line& line : grid.lines) {
      ASSERT_EQ(c.sets, line.fills.size());
      EXPECT_EQ(released, entered[line.fills[0].uid]) << "every line's first set enters with the formation";
      for (std::size_t set = 0; set < c.sets; ++set) {
        EXPECT_EQ(c.chickensPerSet, line.fills[set].chickens.size());
        ASSERT_TRUE(gone.count(line.fills[set].uid));
        if (set > 0) {
          EXPECT_EQ(gone[line.fills[set - 1].uid] + 1, entered[line.fills[set].uid]) << "set " << set;
        }
        // The set counts its delay from the frame after it entered, then one chicken every 0.25 s.
        const std::vector<std::int32_t>& chickens = line.fills[set].chickens;
        const double delay = c.firstDelays[static_cast<std::size_t>(&line - grid.lines.data())];
        EXPECT_NEAR(entered[line.fills[set].uid] + delay * 60.0, entered[chickens[0]], 2.0) << "set " << set;
        for (std::size_t i = 1; i < chickens.size(); ++i)
          EXPECT_NEAR(15, entered[chickens[i]] - entered[chickens[i - 1]], 1) << "set " << set << ", chicken " << i;
      }
    }
    EXPECT_NEAR(100.0f, firstTurn, 0.5f) << "the formation swings right first";
    expectSameOutcome(static_cast<std::int32_t>(c.lines * c.sets * c.chickensPerSet));
  }
}

TEST_F(ClassicGridTest, RefillSetsTakeTheNextSkinFromThePlanetsFirstUpToTheLast) {
  struct Case {
    std::int32_t planet;
    const Builder* builder;
    std::vector<std::int32_t> skins;  // by set
  };
  const Case cases[] = {
      {1, &HORIZONTAL, {0, 1}},     {11, &HORIZONTAL, {0, 1}}, {12, &HORIZONTAL, {24, 24}},
      {9, &VERTICAL, {21, 22, 23}}, {1, &VERTICAL, {0, 1, 2}}, {12, &VERTICAL, {24, 24, 24}},
      {3, &HORIZONTAL, {6, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("planet " + std::to_string(c.planet) + (c.builder == &HORIZONTAL ? " horizontal" : " vertical"));
    restartSession();
    join(u"Ann");
    setPlanet(c.planet);
    const WaveRun run = buildWave(*c.builder);
    frames(3);
    const Grid grid = gridOf(run);
    int specials = 0;  // one chicken in 200 keeps the golden skin whatever it is given
    for (const Line& line : grid.lines) {
      ASSERT_EQ(c.skins.size(), line.fills.size());
      for (std::size_t set = 0; set < c.skins.size(); ++set) {
        for (std::int32_t uid : line.fills[set].chickens) {
          for (NetRole* role : machines()) {
            const std::int32_t skin = find<Chicken>(*role, uid)->skin;
            if (skin == c.skins[set]) continue;
            EXPECT_EQ(Chicken::STICKY_SKIN, skin) << "set " << set;
            if (role->isServerRole()) ++specials;
          }
        }
      }
    }
    EXPECT_LE(specials, 2);
    EXPECT_TRUE(worldsIdentical());
  }
}

// Every builder creates its objects in one fixed order, which gives every machine the same UIDs:
// its formation, then each line, set or fill and, for each chicken, the chicken (with what its
// construction makes) and then its path. The grids send no message (the wave plan announces
// them); the other formations announce themselves on two lines.
TEST_F(ClassicGridTest, EachBuilderCreatesTheSameClassesUnderTheSameUIDsOnEveryMachine) {
  // A set of chickens that each fly a path.
  auto fill = [&](std::size_t chickens) { return "D" + repeated("CB", chickens); };
  struct Case {
    const char* what;
    Builder builder;
    std::string created;   // as builtBy names the classes, after the wave group
    std::size_t messages;  // the message lines the build shows on the client
  };
  const Case cases[] = {
      {"first grid", INITIAL, "GLL" + fill(24), 0},
      {"mirrored first grid", MIRRORED, "GLL" + fill(24), 0},
      {"horizontal", HORIZONTAL, "GLL" + repeated("N" + repeated(fill(8), 2), 3), 0},
      {"vertical", VERTICAL, "GLL" + repeated("N" + repeated(fill(3), 3), 8), 0},
      // The ball and its spin, then each ring.
      {"great ball", [](GameController& gc) { return gc.createGreatBall(2, 1); },
       "GS" + ("N" + fill(8)) + ("N" + fill(12)), 2},
      {"sinusoidal sweep", [](GameController& gc) { return gc.createSinusoidalSweepX(1); },
       "NG" + repeated(fill(12), 3), 2},
      // Each row and its fall, then its chickens, which have no path: 1, 4 and 1 of them.
      {"sinusoidal descent", [](GameController& gc) { return gc.createSinusoidalDescent(3, 1.0f, 75.0f, 3.1415927f); },
       "D" + std::string("GLC") + "GLCCCC" + "GLC", 2},
      {"surround circle", [](GameController& gc) { return gc.createSurroundCircle4(2, 250.0f); },
       "N" + repeated(fill(2), 4), 2},
      {"surround knot", [](GameController& gc) { return gc.createSurroundKnot4(2, 250.0f, true, false); },
       "N" + repeated(fill(2), 4), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restartSession();
    Client& ann = join(u"Ann");
    setPlanet(2);
    const std::size_t messages = effects.messengerTexts.size();
    const WaveRun run = buildWave(c.builder);
    frames(6);
    EXPECT_TRUE(sameClassesAsServer(run, ann));
    EXPECT_EQ("D" + c.created, kindsBuilt(run, server())) << "the wave group first";
    EXPECT_EQ(messages + c.messages, effects.messengerTexts.size());
    EXPECT_TRUE(worldsIdentical());
  }
}

TEST_F(ClassicGridTest, BuildingWithoutARoleOrWhileRegistrationsAreClosedIsFatal) {
  join(u"Ann");
  GameController& gc = *controller(server());
  const Builder builders[] = {
      HORIZONTAL,
      VERTICAL,
      [](GameController& gc) { return gc.createGreatBall(1, 1); },
      [](GameController& gc) { return gc.createSinusoidalSweepX(1); },
      [](GameController& gc) { return gc.createSinusoidalDescent(2, 1.0f, 75.0f, 1.0f); },
      [](GameController& gc) { return gc.createSurroundCircle4(1, 250.0f); },
      [](GameController& gc) { return gc.createSurroundKnot4(1, 250.0f, false, false); },
  };
  for (const Builder& builder : builders) {
    SCOPED_TRACE(&builder - builders);
    EXPECT_NE(std::string::npos, fatalText([&] { builder(gc); }).find("THEROLE != NULL"));
    asRole(server(), [&] {
      server().bAllowNewObjectRegistations = false;
      EXPECT_NE(std::string::npos, fatalText([&] { builder(gc); }).find("THEROLE->bAllowNewObjectRegistations"));
      server().bAllowNewObjectRegistations = true;
    });
  }
}

}  // namespace
