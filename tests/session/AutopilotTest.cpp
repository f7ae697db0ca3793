// The whole game flown by the autopilot on the owning client of a solo game, a server and its
// client in one process: a new game from its opening story through the prologue and planet 1 into
// planet 2, then each later planet resumed from its checkpoint, to the victory and the ending. Every
// wave of the plan is flown to its end with the lines, the music and the stars of the wave table;
// the controller passes its states in their order; the worlds agree at every network tick. Also a
// game lost on planet 2, a planet flown with the program's own effects, and a flight stopped by
// one enemy held off on the pilot's machine.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/MathUtils.h"
#include "core/TextUtils.h"
#include "effects/EffectsFiller.h"
#include "effects/cutscene/ContextCutscene.h"
#include "effects/cutscene/CutsceneScript.h"
#include "enemy/MotionLine.h"
#include "generated/TextKey.h"
#include "player/GameEffects.h"
#include "render/NamedResources.h"
#include "runtime/Xaf.h"
#include "runtime/XafInput.h"
#include "session/GameController.h"
#include "session/MyRootObject.h"
#include "session/PlayerInfo.h"
#include "session/StarfieldContext.h"
#include "support/FormationHarness.h"
#include "support/ScopedSceneRow.h"
#include "support/WaveTable.h"

namespace {

using sessiontest::Line;
using sessiontest::WorldImage;
using State = GameController::GameControllerState;

// Every story is one scene longer than anyone waits for: the pilot closes it with Escape.
const CutsceneScript minuteScene(u"MinuteScene", {CutsceneScript::end(60.0)});
class StoryScene : public ContextCutscene {
 public:
  StoryScene() { script = &minuteScene; }
};
ContextCutscene* makeStoryScene(std::int32_t) { return new StoryScene; }

std::int32_t firstWaveOf(std::int32_t planet) { return planet == 0 ? 0 : 10 * (planet - 1) + 1; }

// The server's states over a planet's waves from its title on: nine waves, each saved before the
// next, then the boss, after which the game jumps to the next planet, or wins after the last one.
std::vector<std::int32_t> statesOfPlanet(std::int32_t planet) {
  std::vector<std::int32_t> states{State::STATE_PLANET_TITLE};
  if (planet == 0) {
    // The prologue is its boss alone, and its end is not saved.
    return {State::STATE_PLANET_TITLE,          State::STATE_BUILD_WAVE,   State::STATE_WAVE_INTRO,
            GameController::STATE_WAVE_RUNNING, State::STATE_WAVE_CLEARED, State::STATE_PLANET_CLEARED,
            State::STATE_SAVE_PROGRESS,         State::STATE_HYPERSPACE,   State::STATE_HYPERSPACE_END,
            State::STATE_PLANET_INTRO,          State::STATE_ARRIVAL};
  }
  for (int wave = 0; wave < 9; ++wave)
    states.insert(states.end(), {State::STATE_BUILD_WAVE, State::STATE_WAVE_INTRO, GameController::STATE_WAVE_RUNNING,
                                 State::STATE_WAVE_CLEARED, State::STATE_SAVE_PROGRESS});
  states.insert(states.end(), {State::STATE_BUILD_WAVE, State::STATE_WAVE_INTRO, GameController::STATE_WAVE_RUNNING,
                               State::STATE_WAVE_CLEARED});
  if (planet == 12)
    states.insert(states.end(),
                  {State::STATE_SAVE_PROGRESS, State::STATE_VICTORY, State::STATE_ENDING, State::STATE_LEAVE});
  else
    states.insert(states.end(), {State::STATE_PLANET_CLEARED, State::STATE_SAVE_PROGRESS, State::STATE_HYPERSPACE,
                                 State::STATE_HYPERSPACE_END, State::STATE_PLANET_INTRO});
  return states;
}

class AutopilotTest : public sessiontest::FormationHarness {
 protected:
  AutopilotTest() {
    options.gameType = NetRole::GAME_LOCAL;
    bStoryStates = true;
    bRecordingStories = false;
  }

  void SetUp() override {
    FormationHarness::SetUp();
    addWavePlanResources();
    for (const auto& [key, text] : wavetable::KEY_TEXTS) texts.set(key, text);
    texts.set(WAVEX, u"WAVEX %d");
    texts.set(WAVEWARP, u"WAVEWARP %d");
    // In the keys input mode the ship would follow the pointer's place from below.
    engine->pXafInput->inputMode = INPUT_MODE_MOUSE;
    for (std::int32_t type = StoryOverlay::TYPE_NEW_GAME; type <= StoryOverlay::TYPE_ENDING; ++type)
      sceneRows.push_back(
          std::make_unique<ScopedSceneRow>(type, std::initializer_list<CutsceneTable::Maker>{&makeStoryScene}));
  }

  // A new session resumed at the planet's first wave (or the wave given) from its checkpoint (kind
  // 1), written by the game as it writes one on reaching a planet: the pilot joins it (with the
  // random sources seeded when a seed is given).
  Client& resumeAt(std::int32_t planet, std::uint32_t seed = 0, std::int32_t wave = -1) {
    join(u"Pilot");
    setWave(wave < 0 ? firstWaveOf(planet) : wave);
    onServer([&] {
      GameController* gc = controller(server());
      gc->waveProgress = static_cast<float>(gc->wave) / 120.0f;
      gc->planetProgress = inverseLerpClamped(1.0f, 12.0f, static_cast<float>(planet));
      gc->saveProgress(true);
    });
    EXPECT_FALSE(records->savedGames[MyRootObject::SAVEGAME_PLANET].empty());
    records->savedGames[MyRootObject::SAVEGAME_WAVE].clear();
    restartSession();
    if (seed) seedRandomSources(seed);
    return join(u"Pilot");
  }

  // Checks each wave of the plan as it starts running: its lines since the last wave's (the
  // row's, in order, after "Wave %d"; the builders' own are not known here), its music and stars.
  void watchWaveTable(Client& pilot) {
    onWaveFrame = [this, &pilot](WaveRun& run) {
      if (run.wave < 0 || checkedWaves.count(run.wave) ||
          controller(server())->state != GameController::STATE_WAVE_RUNNING)
        return;
      checkedWaves.insert(run.wave);
      const wavetable::Row& row = wavetable::ROWS[static_cast<std::size_t>(run.wave)];
      SCOPED_TRACE("wave " + std::to_string(run.wave));
      const std::vector<Line> all = linesOn(pilot);
      const std::vector<Line> shown(all.begin() + static_cast<std::ptrdiff_t>(std::min(linesSeen, all.size())),
                                    all.end());
      linesSeen = all.size();
      std::vector<Line> expected = {{2, formatString(u"WAVEX %d", row.wave)}};
      for (const Line& line : row.lines)
        if (!(line == wavetable::OWN)) expected.push_back(line);
      auto at = shown.begin();
      for (const Line& line : expected) {
        at = std::find(at, shown.end(), line);
        EXPECT_NE(shown.end(), at) << toUtf8(line.text) << " on " << line.messenger << " in order";
        if (at == shown.end()) break;
        ++at;
      }
      EXPECT_EQ(row.music, controller(pilot)->music);
      const std::int32_t place = wavetable::placeInPlanet(row.wave);
      const std::int32_t planet = wavetable::planetOf(row.wave);
      const float starSpeed = row.wave % 10 == 0 ? 0.0f : planet == 5 ? 350.0f : 25.0f * static_cast<float>(place + 1);
      const auto* stars = xafCast<StarfieldContext>(controller(pilot)->starfield);
      EXPECT_EQ(Vector3f(0.0f, starSpeed, 0.0f), stars->velocity.to);
    };
  }

  // The run's waves each ended, its numbers those given, with every help printed for the report.
  void expectWavesFlown(const GameRun& game, std::int32_t first, std::int32_t last) {
    std::vector<std::int32_t> flown, expected;
    for (const WaveRun& run : game.waves) {
      flown.push_back(run.wave);
      EXPECT_TRUE(run.bEnded) << "wave " << run.wave;
      EXPECT_EQ("", run.firstDifference) << "wave " << run.wave;
    }
    for (std::int32_t wave = first; wave <= last; ++wave) expected.push_back(wave);
    EXPECT_EQ(expected, flown);
    for (std::int32_t wave = first; wave <= last; ++wave) EXPECT_TRUE(checkedWaves.count(wave)) << wave;
    std::printf("autopilot: waves %d to %d in %d frames, %zu helps, %d missiles\n", first, last, game.frames,
                game.helps.size(), game.missiles);
  }

  // The first enemy of the class in play in the server's enemyLayer, at any depth of formations;
  // 0 when there is none.
  template <typename T>
  std::int32_t firstInPlay() {
    std::function<std::int32_t(const XafBase*)> under = [&](const XafBase* object) {
      for (BasicLink* link = object->firstChild; link; link = link->next) {
        const auto* child = static_cast<const XafBase*>(link);
        if (const auto* found = dynamic_cast<const T*>(child); found && !link->bDeleted && found->health > 0)
          return found->objectUID;
        if (const std::int32_t deeper = under(child)) return deeper;
      }
      return 0;
    };
    return under(controller(server())->enemyLayer);
  }

  // The enemy is held dx units to the right on that machine alone, as a client that placed it
  // wrongly would hold it: its current path and its Navigator's place are moved there, until the
  // server sends its next step.
  static void shiftOn(NetRole& machine, std::int32_t uid, float dx) {
    auto* enemy = find<Enemy>(machine, uid);
    ASSERT_NE(nullptr, enemy) << "UID " << uid;
    Navigator* own = enemy->navigator.get();
    own->position.x += dx;
    if (auto* bezier = dynamic_cast<MotionBezier*>(own->getCurrentStep())) {
      bezier->path.startPoint.x += dx;
      for (BasicLink* link = bezier->path.segments.firstChild; link; link = link->next) {
        auto* segment = static_cast<BezierSegment*>(link);
        segment->start.x += dx;
        segment->end.x += dx;
      }
    } else if (auto* line = dynamic_cast<MotionLine*>(own->getCurrentStep())) {
      line->start.x += dx;
      line->target.x += dx;
    }
  }

  bool serverAt(std::int32_t state, std::int32_t planet) {
    const GameController* gc = controller(server());
    return gc->state == state && gc->planet == planet;
  }

  std::vector<std::unique_ptr<ScopedSceneRow>> sceneRows;
  std::set<std::int32_t> checkedWaves;
  std::size_t linesSeen = 0;
};

// A new game: the opening story closed with Escape, the prologue's boss, planet 1's ten waves, and
// the jump into planet 2, whose checkpoint is written.
TEST_F(AutopilotTest, ANewGameFliesThroughThePrologueAndPlanetOneIntoPlanetTwo) {
  Client& pilot = join(u"Pilot");
  watchWaveTable(pilot);
  const GameRun game = playGame(
      pilot, [&](const GameRun&) { return serverAt(State::STATE_PLANET_INTRO, 2); }, 60 * 60 * 40);
  ASSERT_EQ("", game.failure);
  expectWavesFlown(game, 0, 10);
  std::vector<std::int32_t> expected = {State::STATE_NEW_GAME, State::STATE_PLANET_INTRO, State::STATE_ARRIVAL};
  for (std::int32_t planet : {0, 1}) {
    const std::vector<std::int32_t> states = statesOfPlanet(planet);
    expected.insert(expected.end(), states.begin(), states.end());
  }
  EXPECT_EQ(expected, game.states);
  EXPECT_EQ((std::vector<std::int32_t>{StoryOverlay::TYPE_NEW_GAME, 2}), game.stories);
  EXPECT_FALSE(records->savedGames[MyRootObject::SAVEGAME_PLANET].empty()) << "planet 2's checkpoint";
  frames(12);
  EXPECT_TRUE(worldsIdentical());
}

// Each later planet from its checkpoint: its ten waves, then the jump to the next planet, or after
// the last the victory, the ending closed with Escape and quit reason 3.
class AutopilotPlanetTest : public AutopilotTest, public testing::WithParamInterface<std::int32_t> {};

TEST_P(AutopilotPlanetTest, ThePlanetsWavesAreFlownFromItsCheckpoint) {
  const std::int32_t planet = GetParam();
  Client& pilot = resumeAt(planet);
  watchWaveTable(pilot);
  const bool bLast = planet == 12;
  const int writes = records->savegameWrites[MyRootObject::SAVEGAME_PLANET];
  const GameRun game = playGame(
      pilot,
      [&](const GameRun&) {
        return bLast ? server().quitReason == NetRole::QUIT_GAME_OVER : serverAt(State::STATE_PLANET_INTRO, planet + 1);
      },
      60 * 60 * 40);
  ASSERT_EQ("", game.failure);
  expectWavesFlown(game, firstWaveOf(planet), firstWaveOf(planet) + 9);
  std::vector<std::int32_t> expected = {0};
  const std::vector<std::int32_t> states = statesOfPlanet(planet);
  expected.insert(expected.end(), states.begin(), states.end());
  EXPECT_EQ(expected, game.states);
  frames(12);
  EXPECT_TRUE(worldsIdentical());
  if (!bLast) {
    EXPECT_EQ(writes + 1, records->savegameWrites[MyRootObject::SAVEGAME_PLANET]) << "the next planet's checkpoint";
    EXPECT_TRUE(game.stories.empty());
    return;
  }
  EXPECT_EQ(std::vector<std::int32_t>{StoryOverlay::TYPE_ENDING}, game.stories) << "the ending, closed with Escape";
  for (NetRole* role : machines()) EXPECT_EQ(NetRole::QUIT_GAME_OVER, role->quitReason);
  ASSERT_EQ(1u, configuration->highScores.size());
  EXPECT_EQ(121, configuration->highScores[0].wave);
  EXPECT_EQ(1, records->careerStats().missionsCompleted);
}

INSTANTIATE_TEST_SUITE_P(Planets, AutopilotPlanetTest, testing::Range(2, 13),
                         [](const testing::TestParamInfo<std::int32_t>& info) {
                           return "Planet" + std::to_string(info.param);
                         });

// The pilot stops playing on planet 2 (it steers but never fires, and nobody helps): every life is
// lost, the game ends through its states and is recorded once.
TEST_F(AutopilotTest, AGameLostOnPlanetTwoEndsThroughItsStatesAndIsRecordedOnce) {
  Client& pilot = resumeAt(2);
  bAutopilotFires = false;
  bAutopilotHelps = false;
  const GameRun game = playGame(
      pilot, [&](const GameRun&) { return server().quitReason == NetRole::QUIT_GAME_OVER; }, 60 * 60 * 20);
  ASSERT_EQ("", game.failure);
  EXPECT_TRUE(game.helps.empty());
  std::vector<std::int32_t> ending = game.states;
  std::erase_if(ending, [](std::int32_t state) { return state < State::STATE_ALL_OUT; });
  EXPECT_EQ((std::vector<std::int32_t>{State::STATE_ALL_OUT, State::STATE_GAME_OVER, State::STATE_LEAVE_FADE,
                                       State::STATE_LEAVE}),
            ending);
  EXPECT_EQ(1u, configuration->highScores.size());
  EXPECT_EQ(1, records->careerStats().missionsFlown);
  EXPECT_EQ(0, records->careerStats().missionsCompleted);
  frames(12);
  EXPECT_TRUE(worldsIdentical());
}

// The same seeds give the same planet twice, byte for byte, on every machine.
TEST_F(AutopilotTest, TheSameSeedsFlyAPlanetToByteIdenticalWorlds) {
  constexpr std::uint32_t SEED = 1234;
  auto fly = [&] {
    records->clear();
    restartSession();
    Client& pilot = resumeAt(5, SEED);
    GameRun game = playGame(
        pilot, [&](const GameRun&) { return serverAt(State::STATE_PLANET_INTRO, 6); }, 60 * 60 * 40);
    numberHostsByPlayer();
    return game;
  };
  const GameRun first = fly();
  ASSERT_EQ("", first.failure);
  std::vector<WorldImage> images;
  for (NetRole* role : machines()) images.push_back(WorldImage::of(*role));
  const reptest::Bytes serverBytes = reptest::worldBytes(server());
  const GameRun second = fly();
  ASSERT_EQ("", second.failure);
  EXPECT_EQ(first.frames, second.frames);
  EXPECT_EQ(first.helps, second.helps);
  EXPECT_EQ(first.states, second.states);
  EXPECT_TRUE(reptest::worldBytes(server()) == serverBytes) << "the server's full state differs";
  const std::vector<NetRole*> roles = machines();
  ASSERT_EQ(images.size(), roles.size());
  for (std::size_t i = 0; i < roles.size(); ++i)
    EXPECT_EQ("", images[i].firstByteDifferenceFrom(WorldImage::of(*roles[i]))) << "machine " << i;
}

// A knot chicken of planet 4's wave 35 held 60 units off on the pilot's machine (twice the waves'
// bound of what flies, an eighth of the screen's height): the flight stops at the next check,
// naming the wave and the chicken.
TEST_F(AutopilotTest, AnEnemyHeldOffOnThePilotsMachineStopsTheFlightNamingTheWaveAndTheEnemy) {
  Client& pilot = resumeAt(4, 0, 35);
  std::int32_t shifted = 0;
  onWaveFrame = [&](WaveRun& run) {
    if (shifted || run.wave != 35 || run.frames < 5 * 60) return;
    shifted = firstInPlay<Chicken>();
    if (shifted) shiftOn(pilot, shifted, 60.0f);
  };
  const GameRun game = playGame(
      pilot, [&](const GameRun& flown) { return !flown.waves.empty() && flown.waves.back().bEnded; }, 60 * 60 * 3);
  ASSERT_NE(0, shifted) << "no knot chicken came into play";
  EXPECT_EQ(0u, game.failure.find("wave 35: Pilot after the server's tick ")) << game.failure;
  const std::string chicken = "UID " + std::to_string(shifted) + " (" + toUtf8(Chicken::staticClass().getName()) + ")";
  EXPECT_NE(std::string::npos, game.failure.find(chicken)) << game.failure;
}

// A planet with the program's effects in the seam instead of the recording double: every entry the
// waves use is filled.
TEST_F(AutopilotTest, APlanetFliesWithTheProgramsEffects) {
  // The skins and sounds the program's effects draw and play, where the fixture has none.
  const std::pair<const char16_t*, int> skins[] = {{u"gui-game-speechBubble", 2},
                                                   {u"eggBreak", 4},
                                                   {u"eggSplat", 4},
                                                   {u"feather", 4},
                                                   {u"splatWhite", 1},
                                                   {u"splatYolk", 1},
                                                   {u"exhaust", 4},
                                                   {u"laser", 4},
                                                   {u"laserGreen", 4},
                                                   {u"lightning", 4},
                                                   {u"plasmaNoise", 4},
                                                   {u"plasmaSmooth", 4},
                                                   {u"warningStrip", 1},
                                                   {u"explosionMedium", 4},
                                                   {u"explosionBoss", 4},
                                                   {u"chickenWings", 4},
                                                   {u"ring2", 4},
                                                   {u"particle1", 1}};
  for (const auto& [name, count] : skins)
    if (!isResourceRegistered(name) && !isResourceRegistered(UString(name) + u":0"))
      addSkins(name, std::vector<GlyphBox>(static_cast<std::size_t>(count), GlyphBox{32, 32}));
  addSounds({u"bonk", u"glassSqueak", u"skid", u"needleScratch", u"saucerEngine", u"yolkBeamCharge"});
  EffectsFiller filler;
  GameEffectsSeam::fill(&filler);
  Client& pilot = resumeAt(4);
  const GameRun game = playGame(
      pilot, [&](const GameRun&) { return serverAt(State::STATE_PLANET_INTRO, 5); }, 60 * 60 * 40);
  EXPECT_EQ("", game.failure);
  GameEffectsSeam::fill(&effects);
  std::vector<std::int32_t> flown;
  for (const WaveRun& run : game.waves) flown.push_back(run.wave);
  EXPECT_EQ((std::vector<std::int32_t>{31, 32, 33, 34, 35, 36, 37, 38, 39, 40}), flown);
}

}  // namespace
