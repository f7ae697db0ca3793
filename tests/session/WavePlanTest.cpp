// The wave plan on a server and its client: each of the 121 waves built through the plan, checked
// against the builders it must call (built on their own from the same draws), the messages it
// shows, its music and the starfield's speed; the flying groups' draws; the tips; and one wave of
// each rule played to its end.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/TextFormat.h"
#include "core/TextUtils.h"
#include "enemy/Asteroid.h"
#include "enemy/Comet.h"
#include "enemy/GroupDelay.h"
#include "enemy/Present.h"
#include "enemy/boss/BossSphereship.h"
#include "enemy/boss/BossUfoA.h"
#include "enemy/boss/BossUfoB.h"
#include "enemy/boss/BossUfoC.h"
#include "enemy/boss/BossUfoD.h"
#include "enemy/boss/BossYolkA.h"
#include "generated/TextKey.h"
#include "player/Collectible.h"
#include "player/PlayerObject.h"
#include "player/Weapon.h"
#include "render/Global.h"
#include "runtime/GameConfiguration.h"
#include "runtime/Xaf.h"
#include "runtime/XafInput.h"
#include "session/HudContext.h"
#include "session/MyRootObject.h"
#include "session/StarfieldContext.h"
#include "support/BossTestSupport.h"
#include "support/BossUfoTestSupport.h"
#include "support/FormationHarness.h"
#include "support/HazardTestSupport.h"
#include "support/RegularEnemyTestSupport.h"
#include "support/ScriptedNetRandom.h"
#include "support/WaveTable.h"

namespace {

using namespace wavetable;

class WavePlanTest : public sessiontest::FormationHarness {
 protected:
  // A solo game: its tips show.
  WavePlanTest() { options.gameType = NetRole::GAME_LOCAL; }

  void SetUp() override {
    FormationHarness::SetUp();
    addWavePlanResources();
    for (const auto& [key, text] : KEY_TEXTS) texts.set(key, text);
    texts.set(WAVEX, u"WAVEX %d");
    texts.set(WAVEWARP, u"WAVEWARP %d");
    // Still ships: in the keys input mode the ship follows the pointer's place from below.
    engine->pXafInput->inputMode = INPUT_MODE_MOUSE;
  }

  // Every machine's generator becomes the one given, from the next call on.
  void drawFrom(const NetRandom& start) {
    shared([start](NetRole& role) { role.netRandom = start; });
  }

  // The row's wave through the plan, then its builders on their own from the same generator: the
  // same objects with the same fields, the messages and rings of both, the music and the stars.
  void checkRow(const Row& row) {
    SCOPED_TRACE("wave " + std::to_string(row.wave));
    Client& ann = client(0);
    setWave(row.wave);
    const std::int32_t planet = planetOf(row.wave);
    // Arrival at a planet sets its music.
    if (placeInPlanet(row.wave) == 0 && GameController::planetMusic[planet] != MUSIC_NONE)
      onServer([&] { controller(server())->setMusic(GameController::planetMusic[planet]); });
    const NetRandom start = server().netRandom;
    clearShown();
    drawFrom(start);
    const WaveRun planned = buildWave(row.wave);
    const WorldImage plan = WorldImage::ofBuild(server(), planned.firstUID, planned.endUID, planned.firstUID);
    frames(4);
    EXPECT_TRUE(worldsIdentical());
    const std::vector<Line> shown = linesOn(ann);
    const std::vector<Ring> rings = ringsOn(ann);
    EXPECT_EQ(row.music, controller(server())->music);
    EXPECT_EQ(row.music, controller(ann)->music);
    const float starSpeed = placeInPlanet(row.wave) == controller(ann)->wavesPerPlanet[planet] - 1 ? 0.0f
                            : planet == 5                                                          ? 350.0f
                                          : 25.0f * static_cast<float>(placeInPlanet(row.wave) + 1);
    const auto* stars = xafCast<StarfieldContext>(controller(ann)->starfield);
    EXPECT_EQ(Vector3f(0.0f, starSpeed, 0.0f), stars->velocity.to);
    EXPECT_EQ(0.0f, stars->hyperspaceAmount.to);

    setWave(row.wave);
    clearShown();
    drawFrom(start);
    const WaveRun alone = buildWave(row.built);
    const WorldImage expected = WorldImage::ofBuild(server(), alone.firstUID, alone.endUID, planned.firstUID);
    EXPECT_EQ("", plan.firstDifferenceFrom(expected, row.tolerance, row.tolerance))
        << "the builders on their own stand for the server, the plan for the client";
    frames(4);
    EXPECT_TRUE(worldsIdentical());
    std::vector<Line> lines = {{2, formatString(u"WAVEX %d", row.wave)}};
    for (const Line& line : row.lines) {
      if (line == OWN) {
        for (const Line& own : linesOn(ann)) lines.push_back(own);
      } else {
        lines.push_back(line);
      }
    }
    EXPECT_EQ(lines, shown);
    std::vector<Ring> expectedRings = row.rings;
    for (const Ring& own : ringsOn(ann)) expectedRings.push_back(own);
    EXPECT_EQ(expectedRings, rings);
  }
};

// ---- the whole plan, by planet ----

class WavePlanTableTest : public WavePlanTest, public testing::WithParamInterface<std::int32_t> {};

TEST_P(WavePlanTableTest, EveryWaveOfThePlanetBuildsWhatItsRowSaysAndShowsItsMessagesMusicAndStars) {
  join(u"Ann");
  // A ship at full power gets no charity atoms, which would draw before the plan does.
  onServer([&] { ship(server())->weapon->setPowerLevel(Collectible::MAX_POWER_LEVEL); });
  frames(3);
  int checked = 0;
  for (const Row& row : ROWS) {
    if (planetOf(row.wave) != GetParam()) continue;
    checkRow(row);
    checked += 1;
  }
  EXPECT_EQ(GetParam() == 0 ? 1 : 10, checked);
}

INSTANTIATE_TEST_SUITE_P(Planets, WavePlanTableTest, testing::Range(0, 13));

// ---- the flying groups' draws ----

// Straight down, as the presents and the showers fall.
constexpr float DOWN = 4.712389f;

// An asteroid's size is medium only above a draw of 0.6 and large only above 0.9; each size flies
// in its own band of the speed range, the large ones beyond the maximum. A rock entering from the
// middle of the line across its flight goes back to the top of the spawn rectangle.
TEST_F(WavePlanTest, AsteroidSizesTakeTheirBoundsStrictlyAndTheLargeOnesFlyBeyondTheMaximum) {
  using nettest::outputForF;
  join(u"Ann");
  const std::uint32_t centre = outputForF(2.0f, 1.0f);  // an entry offset of 0
  std::vector<std::int32_t> sizes;
  std::vector<float> speeds;
  std::vector<Vector3f> entries;
  shared([&](NetRole& role) {
    nettest::scriptOutputs(role.netRandom, {outputForF(1.0f, 0.6f), centre, outputForF(0.5f, 0.25f),     // small
                                            outputForF(1.0f, 0.9f), centre, outputForF(0.5f, 0.25f),     // medium
                                            outputForF(1.0f, 0.95f), centre, outputForF(0.5f, 0.49f)});  // large
    GroupDelay* group = controller(role)->createAsteroidGroup(0, DOWN, 100.0f, 200.0f, 15.0);
    controller(role)->enemyLayer->rpcAddChild(group);
    if (!role.isServerRole()) return;
    int index = 0;
    for (BasicLink* link = group->waiting.get()->firstChild; link && index < 3; link = link->next, ++index) {
      const auto* rock = static_cast<Asteroid*>(link);
      sizes.push_back(rock->size);
      speeds.push_back(std::hypot(rock->velocity.x, rock->velocity.y));
      entries.push_back(rock->position);
    }
  });
  EXPECT_EQ((std::vector<std::int32_t>{0, 1, 2}), sizes);
  ASSERT_EQ(3u, speeds.size());
  EXPECT_NEAR(125.0f, speeds[0], 0.01f);
  EXPECT_NEAR(175.0f, speeds[1], 0.01f);
  EXPECT_NEAR(249.0f, speeds[2], 0.01f);
  for (const Vector3f& entry : entries) EXPECT_TRUE(sessiontest::near(Vector3f(0.0f, 290.0f, 0.0f), entry, 0.01f));
  frames(4);
  EXPECT_TRUE(worldsIdentical());
}

// A present falling straight down enters where the drawn offset puts it across the screen: beyond
// the spawn rectangle (|d| of 450 or more on the right, more than 450 on the left) it stays beside
// the screen and falls past it; inside, it goes back up to the rectangle's top.
TEST_F(WavePlanTest, APresentEntersBesideTheScreenBeyondTheSpawnRectangleAndAtItsTopInside) {
  struct Case {
    float offset;
    Vector3f entry;
  };
  const Case cases[] = {
      {0.0f, Vector3f(0.0f, 290.0f, 0.0f)},       {449.0f, Vector3f(449.0f, 290.0f, 0.0f)},
      {450.0f, Vector3f(450.0f, 0.0f, 0.0f)},     {460.0f, Vector3f(460.0f, 0.0f, 0.0f)},
      {-449.0f, Vector3f(-449.0f, 290.0f, 0.0f)}, {-460.0f, Vector3f(-460.0f, 0.0f, 0.0f)},
  };
  join(u"Ann");
  std::vector<std::uint32_t> outputs;
  for (const Case& c : cases) {
    outputs.push_back(nettest::outputForF(0.65f, 0.3f));    // scale
    outputs.push_back(nettest::outputForF(100.0f, 50.0f));  // speed
    outputs.push_back(nettest::outputForF(2.0f, c.offset / 500.0f + 1.0f));
  }
  std::vector<Vector3f> entries;
  shared([&](NetRole& role) {
    nettest::scriptOutputs(role.netRandom, outputs);
    GroupDelay* group = controller(role)->createPresentGroup(DOWN, 100.0f, 200.0f, 15.0);
    controller(role)->enemyLayer->rpcAddChild(group);
    if (!role.isServerRole()) return;
    for (BasicLink* link = group->waiting.get()->firstChild; link && entries.size() < std::size(cases);
         link = link->next)
      entries.push_back(static_cast<Present*>(link)->position);
  });
  ASSERT_EQ(std::size(cases), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i)
    EXPECT_TRUE(sessiontest::near(cases[i].entry, entries[i], 0.05f)) << "offset " << cases[i].offset;
  frames(4);
  EXPECT_TRUE(worldsIdentical());
}

// The comet builder divides its time by the count: no comets (never asked for by the plan) make an
// empty group, without a draw or a division by nothing.
TEST_F(WavePlanTest, NoCometsMakeAnEmptyGroupWithoutADraw) {
  join(u"Ann");
  for (const std::int32_t count : {0, -3}) {
    SCOPED_TRACE(count);
    const NetRandom before = server().netRandom;
    double interval = 0.0;
    bool bEmpty = false;
    shared([&](NetRole& role) {
      GroupDelay* group = controller(role)->createCometGroup(count, 150.0f, 0.4f, 1.0f, 12.0);
      controller(role)->enemyLayer->rpcAddChild(group);
      if (!role.isServerRole()) return;
      interval = group->intervalMin;
      bEmpty = group->isEmpty();
    });
    EXPECT_TRUE(bEmpty);
    EXPECT_TRUE(before == server().netRandom);
    EXPECT_TRUE(std::isfinite(interval));
    frames(4);
    EXPECT_TRUE(worldsIdentical());
  }
}

// ---- tips ----

// A tip shows its first line on messenger 8 and its second on messenger 9, each the key's text or
// the text given; the second line is left alone only when it has neither. With the in-game help
// off nothing shows; the plan's control-method tip needs the keys input mode as well.
TEST_F(WavePlanTest, ATipShowsItsLinesInASoloGameWithTheHelpOn) {
  struct Case {
    const char* name;
    std::int32_t firstKey, secondKey;
    UString firstText, secondText;
    bool bHelp;
    std::vector<Line> lines;
  };
  const std::vector<Case> cases = {
      {"two keys", WAVEBONUS, WAVEWOOHOO, u"", u"", true, {{8, u"WAVEBONUS", 5.0}, {9, u"WAVEWOOHOO", 5.0}}},
      {"two texts", 0, 0, u"First", u"Second", true, {{8, u"First", 5.0}, {9, u"Second", 5.0}}},
      {"the second line without key or text", WAVEBONUS, 0, u"", u"", true, {{8, u"WAVEBONUS", 5.0}}},
      {"the first line empty", 0, WAVEWOOHOO, u"", u"", true, {{8, u"", 5.0}, {9, u"WAVEWOOHOO", 5.0}}},
      {"the help off", WAVEBONUS, WAVEWOOHOO, u"", u"", false, {}},
  };
  Client& ann = join(u"Ann");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    global->gameConfiguration->bInGameHelp = c.bHelp;
    clearShown();
    shared([&c](NetRole& role) {
      GameController* gc = dynamic_cast<MyRootObject*>(role.root)->gameController;
      gc->showTip(c.firstKey, c.secondKey, c.firstText, c.secondText, 5.0);
    });
    frames(4);
    EXPECT_EQ(c.lines, linesOn(ann));
  }
  // The first boss wave adds the tip that the controls are changed in the options, in the keys
  // input mode only.
  global->gameConfiguration->bInGameHelp = true;
  const std::vector<Line> title = {{2, u"WAVEX 0"}, {2, u"BOSSCHICKENA"}};
  std::vector<Line> tipped = title;
  tipped.push_back({8, u"", 5.0});
  tipped.push_back({9, u"CONTROLMETHODCHANGE", 5.0});
  for (const auto& [mode, lines] : {std::pair{INPUT_MODE_KEYS, tipped}, std::pair{INPUT_MODE_MOUSE, title}}) {
    SCOPED_TRACE(mode);
    engine->pXafInput->inputMode = mode;
    clearShown();
    buildWave(0);
    frames(4);
    EXPECT_EQ(lines, linesOn(ann));
  }
  EXPECT_TRUE(worldsIdentical());
}

// The solo player's ship says a line in its bubble; in a network game or a two-player game on one
// computer neither a bubble nor a tip shows.
TEST_F(WavePlanTest, TheSoloPlayerSaysALineAndOtherGamesShowNoBubbleAndNoTip) {
  struct Case {
    const char* name;
    std::int32_t gameType;
    bool bShown;
  };
  const Case cases[] = {
      {"a solo game", NetRole::GAME_LOCAL, true},
      {"a network game", NetRole::GAME_LAN, false},
      {"a two-player game", NetRole::GAME_DOUBLE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    options.gameType = c.gameType;
    restartSession();
    Client& ann = join(u"Ann");
    if (c.gameType == NetRole::GAME_DOUBLE) joinSecondLocal(u"Ben");
    clearShown();
    effects.bubbleTexts.clear();
    shared([](NetRole& role) {
      GameController* gc = dynamic_cast<MyRootObject*>(role.root)->gameController;
      gc->soloPlayerSay(u"Fire at will!", 4.0);
      gc->showTip(WAVEBONUS, WAVEWOOHOO, u"", u"", 5.0);
    });
    frames(4);
    std::vector<std::pair<UString, double>> bubbles;
    for (const auto& shown : effects.bubbleTexts) {
      EXPECT_EQ(&ann, shown.role);
      bubbles.emplace_back(shown.text, shown.seconds);
    }
    if (c.bShown) {
      EXPECT_EQ((std::vector<std::pair<UString, double>>{{u"Fire at will!", 4.0}}), bubbles);
      EXPECT_EQ(2u, linesOn(ann).size());
    } else {
      EXPECT_TRUE(bubbles.empty());
      EXPECT_TRUE(linesOn(ann).empty());
    }
    EXPECT_TRUE(worldsIdentical());
  }
}

// ---- one wave of each rule, to its end ----

struct RunCase {
  const char* name;
  std::int32_t wave;
  std::int32_t enemies;  // the wave's enemies
};
void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class WavePlanRunTest : public WavePlanTest, public testing::WithParamInterface<RunCase> {};

// Built by the plan and played by the scripted player on the client, the wave ends on both
// machines with the same worlds throughout. The comets of planet 5's first wave are let in one
// every 0.6 s, the last 19 intervals after the first.
TEST_P(WavePlanRunTest, TheWaveRunsToItsEndAlikeOnBothMachines) {
  const RunCase& c = GetParam();
  join(u"Ann");
  // The boss lasts minutes against a new ship's pellets.
  if (c.wave == 0) {
    onServer([&] { ship(server())->weapon->setPowerLevel(20); });
    frames(3);
  }
  WaveRun run = buildWave(c.wave);
  std::vector<std::int32_t> comets;
  std::int32_t cometGroup = 0;
  for (std::int32_t uid = run.firstUID; uid < run.endUID; ++uid) {
    XafBase* object = server().findObjectOrNull(uid);
    if (dynamic_cast<Comet*>(object)) comets.push_back(uid);
    if (!cometGroup && uid != run.waveGroup && dynamic_cast<GroupDelay*>(object)) cometGroup = uid;
  }
  std::vector<int> released(comets.size(), -1);
  onWaveFrame = [&](WaveRun& now) {
    for (std::size_t i = 0; i < comets.size(); ++i)
      if (released[i] < 0 && whereIs(comets[i], cometGroup) != WAITING) released[i] = now.frames;
  };
  playWave(run);
  onWaveFrame = nullptr;
  expectWaveEndedAlike(run, c.enemies);
  if (c.wave == 16) {
    EXPECT_GE(2, run.emptyFrame) << "nothing was built: the wave ends at once";
  }
  if (comets.empty()) return;
  ASSERT_EQ(20u, comets.size());
  const int interval = 36;  // 0.6 s; a release waits for the frame its countdown runs out in
  for (std::size_t i = 1; i < released.size(); ++i) {
    EXPECT_LE(interval, released[i] - released[i - 1]) << "comet " << i;
    EXPECT_GE(interval + 1, released[i] - released[i - 1]) << "comet " << i;
  }
  EXPECT_NEAR(11.4 * 60.0, released.back() - released.front(), 19.0);
}

INSTANTIATE_TEST_SUITE_P(Rules, WavePlanRunTest,
                         testing::Values(RunCase{"Boss", 0, 1}, RunCase{"Comets", 41, 20}, RunCase{"Asteroids", 91, 60},
                                         RunCase{"Presents", 9, 60}, RunCase{"Shower", 6, 60}, RunCase{"Table", 2, 64},
                                         RunCase{"Closed", 16, 0}),
                         [](const testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

}  // namespace
