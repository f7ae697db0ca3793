// The game controller's states on a server and its clients: a solo game from its opening story
// through the prologue into planet 1, the states' entry actions (charity, clean sweep, the end of
// a game lost or won), the saved games, the career medals and the game records.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/Packet.h"
#include "core/TextFormat.h"
#include "core/TextUtils.h"
#include "generated/TextKey.h"
#include "player/CollectibleAtom.h"
#include "player/PlayerObject.h"
#include "player/Weapon.h"
#include "render/Global.h"
#include "runtime/GameConfiguration.h"
#include "runtime/Xaf.h"
#include "runtime/XafInput.h"
#include "session/GameController.h"
#include "session/MyRootObject.h"
#include "session/PlayerInfo.h"
#include "support/FormationHarness.h"

namespace {

using sessiontest::Line;
using State = GameController::GameControllerState;

#define NAMED(key) \
  { key, u"" #key }
const std::pair<std::int32_t, const char16_t*> KEY_TEXTS[] = {
    NAMED(PLANETNAME0),     NAMED(PLANETNAME4),      NAMED(WAVEENROUTE),      NAMED(WAVEENCOUNTER),
    NAMED(WAVEOUTSTANDING), NAMED(WAVESYSTEMCLEAR),  NAMED(WAVESYSTEMCLEARB), NAMED(WAVEEXCELLENT),
    NAMED(GAMEOVER),        NAMED(BUBBLEFIREATWILL), NAMED(BUBBLESTAYOUT),    NAMED(TIPAUTOFIRE1),
    NAMED(TIPAUTOFIRE2),    NAMED(TIPUCO1),          NAMED(TIPUCO2),          NAMED(TIPHEN1),
    NAMED(TIPHEN2),         NAMED(TIPMYSTERY1),      NAMED(TIPMYSTERY2),      NAMED(TIPCOMETSA1),
    NAMED(TIPCOMETSA2),     NAMED(TIPCOMETSB),       NAMED(TIPCOMETSC1),      NAMED(TIPCOMETSC2),
    NAMED(TIPYOLKA1),       NAMED(TIPYOLKA2),        NAMED(TIPYOLKB1),        NAMED(TIPYOLKB2),
    NAMED(BOSSCHICKENA),
};
#undef NAMED

class ControllerStatesTest : public sessiontest::FormationHarness {
 protected:
  // A solo game: its hints, saved games and records are the point.
  ControllerStatesTest() {
    options.gameType = NetRole::GAME_LOCAL;
    bWaveFlow = true;
  }

  void SetUp() override {
    FormationHarness::SetUp();
    addWavePlanResources();
    for (const auto& [key, text] : KEY_TEXTS) texts.set(key, text);
    texts.set(WAVEX, u"WAVEX %d");
    texts.set(TIPFLYAROUND, u"TIPFLYAROUND %s %s %s %s");
    texts.set(TIPCHAT, u"TIPCHAT %s");
    const GameConfiguration& config = *global->gameConfiguration;
    const std::pair<std::int32_t, const char16_t*> names[] = {{config.keyChat, u"T"},
                                                              {config.keyUp[0], u"Up"},
                                                              {config.keyDown[0], u"Down"},
                                                              {config.keyLeft[0], u"Left"},
                                                              {config.keyRight[0], u"Right"}};
    for (const auto& [code, name] : names) engine->pXafInput->inputNames[static_cast<std::size_t>(code)] = name;
    // Still ships: in the keys input mode the ship follows the pointer's place from below.
    engine->pXafInput->inputMode = INPUT_MODE_MOUSE;
  }

  // Each machine's states, in the order it took them, from the first frame noted.
  std::map<NetRole*, std::vector<std::int32_t>> states;
  void noteStates() {
    for (NetRole* role : machines()) {
      std::vector<std::int32_t>& seen = states[role];
      const std::int32_t now = controller(*role)->state;
      if (seen.empty() || seen.back() != now) seen.push_back(now);
    }
  }
  bool runNoting(const std::function<bool()>& done, int maxFrames) {
    return runUntil(
        [&] {
          noteStates();
          return done();
        },
        maxFrames);
  }
  bool serverIn(std::int32_t state) { return controller(server())->state == state; }

  // A placeholder enemy in every machine's enemyLayer, which keeps a wave running.
  void holdWave() {
    onServer([&] {
      auto* enemy = new XafBase;
      server().registerObject(enemy, 0);
      controller(server())->enemyLayer->rpcAddChild(enemy);
    });
  }

  // The bonus notices the machine showed, as "name|line".
  std::vector<std::string> popupsOn(NetRole& role) {
    std::vector<std::string> shown;
    for (const auto& popup : effects.popups)
      if (popup.role == &role) shown.push_back(toUtf8(popup.name) + "|" + toUtf8(popup.line));
    return shown;
  }

  // A saved game as the controller and the player write it, kind 0 (with the statistics and the
  // player's counters) or kind 1.
  struct Saved {
    GameController::SavedProgress progress;
    PlayerInfo::SavedCounters counters{0, 3, 0, 0, 1000000, 1000000};
    std::int32_t weaponType = WEAPON_DEFAULT;
    std::int32_t weaponLevel = 0;
  };
  // The record of a wave, its planet and place, at a difficulty; nothing else.
  static GameController::SavedProgress progressAt(std::int32_t wave, std::int32_t planet, std::int32_t place,
                                                  std::int32_t difficulty) {
    GameController::SavedProgress progress;
    progress.wave = wave, progress.planet = planet, progress.waveInPlanet = place, progress.difficulty = difficulty;
    return progress;
  }
  static std::vector<std::uint8_t> bytesOf(std::int32_t kind, Saved saved) {
    Packet packet(PACKET_FILTER_1);
    saved.progress.serialize(kind == MyRootObject::SAVEGAME_PLANET, packet);
    if (kind == MyRootObject::SAVEGAME_WAVE) saved.counters.serialize(packet);
    packet.doInt(saved.weaponType);
    packet.doInt(saved.weaponLevel);
    return {packet.getData(), packet.getData() + packet.getLength()};
  }
};

// ---- a whole story ----

// The solo game plays its story through the prologue's boss into planet 1: every state in its
// order on both machines, the delays standing still while a story is open, and the scripted
// player clearing the boss with the weapon the prologue lends.
TEST_F(ControllerStatesTest, ASoloGameRunsFromItsStoryThroughThePrologueIntoPlanetOne) {
  bStoryStates = true;
  storySeconds = 2.0;
  restartSession();
  Client& ann = join(u"Ann");
  compareAsWave();
  int frame = 0;
  ASSERT_TRUE(runNoting([&] { return ++frame, serverIn(State::STATE_PLANET_INTRO); }, 600));
  EXPECT_GE(frame, 60 * 3) << "the second after the story counts only once it has closed";
  frames(6);
  for (NetRole* role : machines()) {
    const PlayerObject* own = ship(*role);
    ASSERT_NE(nullptr, own);
    EXPECT_EQ(WEAPON_LIGHTNING, own->weapon->weaponType) << "the prologue lends its weapon";
    EXPECT_EQ(10, own->weapon->powerLevel);
  }
  ASSERT_TRUE(runNoting([&] { return serverIn(State::STATE_BUILD_WAVE); }, 600));
  EXPECT_EQ(GameControllerInterface::MUSIC_NONE, controller(ann)->music) << "the prologue keeps the music that plays";
  WaveRun run = waveBeingBuilt();
  onWaveFrame = [&](WaveRun&) { noteStates(); };
  playWave(run);
  onWaveFrame = nullptr;
  EXPECT_EQ("", run.firstDifference);
  ASSERT_TRUE(run.bEnded) << "after " << run.frames << " frames";
  ASSERT_TRUE(
      runNoting([&] { return serverIn(State::STATE_BUILD_WAVE) && controller(server())->planet == 1; }, 60 * 30))
      << testing::PrintToString(states[&server()]);
  frames(6);
  noteStates();
  const std::vector<std::int32_t> expected = {1, 2, 3, 4, 5, 6, 7, 8, 10, 9, 11, 12, 2, 3, 4, 5};
  EXPECT_EQ(expected, states[&server()]);
  // State 9 lasts 0.001 s: the client takes it and the next in one network tick, between two looks.
  std::vector<std::int32_t> onClient = expected;
  std::erase(onClient, State::STATE_SAVE_PROGRESS);
  EXPECT_EQ(onClient, states[&ann]);
  EXPECT_TRUE(worldsIdentical());

  // The prologue's end: its title and bubble, no saved game, the autofire tip, no jump, and
  // everyone back to the default weapon at level 0.
  const std::vector<Line> lines = linesOn(ann);
  for (const Line& line : {Line{2, u"WAVEOUTSTANDING"}, Line{8, u"TIPAUTOFIRE1", 5.0}, Line{9, u"TIPAUTOFIRE2", 5.0},
                           Line{2, u"PLANETNAME0"}, Line{2, u"WAVEX 0"}, Line{2, u"WAVEX 1"}})
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), line)) << toUtf8(line.text);
  std::vector<UString> bubbles;
  for (const auto& shown : effects.bubbleTexts) bubbles.push_back(shown.text);
  EXPECT_EQ((std::vector<UString>{u"TIPFLYAROUND Up Down Left Right", u"BUBBLEFIREATWILL", u"BUBBLESTAYOUT"}), bubbles);
  EXPECT_EQ((std::array<int, 2>{0, 0}), records->savegameWrites);
  EXPECT_EQ(0, voicesOf(u"hyperspaceEngine"));
  EXPECT_EQ(0, voicesOf(u"hyperspaceEngineStop"));
  EXPECT_EQ(1, voicesOf(u"soundMinorWin"));
  for (NetRole* role : machines()) {
    EXPECT_EQ(WEAPON_DEFAULT, ship(*role)->weapon->weaponType);
    EXPECT_EQ(0, ship(*role)->weapon->powerLevel);
  }
  // The stories: the opening on the server (Ann joined while it was open) and planet 1's on both.
  std::vector<std::pair<NetRole*, std::int32_t>> stories;
  for (const auto& opened : storyOverlays) stories.emplace_back(opened.role, opened.type);
  EXPECT_EQ((std::vector<std::pair<NetRole*, std::int32_t>>{{&server(), 1}, {&server(), 2}, {&ann, 2}}), stories);
}

// In a network game both clients show the same lines and music, and the chat hint instead of
// the solo hints.
TEST_F(ControllerStatesTest, ANetworkGamesClientsShowTheSameArrival) {
  options.gameType = NetRole::GAME_LAN;
  bStoryStates = true;
  restartSession();
  Client& ann = join(u"Ann");
  Client& ben = join(u"Ben");
  ASSERT_TRUE(runNoting([&] { return serverIn(State::STATE_WAVE_INTRO); }, 60 * 20));
  frames(6);
  const std::vector<Line> lines = linesOn(ann);
  EXPECT_EQ(lines, linesOn(ben));
  EXPECT_EQ((std::vector<Line>{{9, u"TIPCHAT T", 4.0}, {2, u"PLANETNAME0"}, {2, u"WAVEX 0"}, {2, u"BOSSCHICKENA"}}),
            lines);
  EXPECT_TRUE(effects.bubbleTexts.empty());
  EXPECT_EQ(controller(server())->music, controller(ben)->music);
  EXPECT_TRUE(worldsIdentical());
}

// A resumed game skips the story and the arrival: the saved planet's title 3 s after the start.
TEST_F(ControllerStatesTest, AResumedGameSkipsTheStoryAndShowsTheSavedPlanetsTitle) {
  bStoryStates = true;
  Saved saved;
  saved.progress = progressAt(37, 4, 6, 1);
  records->savedGames[0] = bytesOf(MyRootObject::SAVEGAME_WAVE, saved);
  restartSession();
  Client& ann = join(u"Ann");
  int frame = 0;
  ASSERT_TRUE(runNoting([&] { return ++frame, serverIn(State::STATE_PLANET_TITLE); }, 600));
  EXPECT_NEAR(180, frame, 15) << "three seconds after the start";
  frames(6);
  noteStates();
  EXPECT_EQ((std::vector<std::int32_t>{0, 4}), states[&ann]);
  EXPECT_TRUE(storyOverlays.empty());
  EXPECT_EQ((std::vector<Line>{{1, u"WAVEENROUTE"}, {2, u"PLANETNAME4"}}), linesOn(ann));
  EXPECT_EQ(GameControllerInterface::MUSIC_GAME1, controller(ann)->music);
  EXPECT_TRUE(worldsIdentical());
}

// ---- the entry actions ----

// Clean sweep: at least ten enemies, every one killed, gives every player 50 points a kill.
TEST_F(ControllerStatesTest, ACleanSweepNeedsTenEnemiesAllKilled) {
  options.gameType = NetRole::GAME_LAN;
  struct Case {
    std::int32_t spawned, killed, points;
  };
  for (const Case& c : {Case{10, 10, 500}, Case{9, 9, 0}, Case{11, 10, 0}, Case{40, 40, 2000}}) {
    SCOPED_TRACE(c.spawned);
    restartSession();
    Client& ann = join(u"Ann");
    Client& ben = join(u"Ben");
    shared([c](NetRole& role) {
      Stats& stats = dynamic_cast<MyRootObject*>(role.root)->gameController->waveStats;
      stats.enemiesSpawned = c.spawned;
      stats.enemiesKilled = c.killed;
    });
    onServer([&] { controller(server())->rpcSetState(State::STATE_WAVE_CLEARED, 0.0); });
    frames(6);
    for (Client* each : {&ann, &ben})
      for (std::int32_t id : {0, 1}) EXPECT_EQ(c.points, player(*each, id)->score);
    EXPECT_TRUE(worldsIdentical());
  }
}

// Charity before a wave: atoms up to the wave's minimum level, each reserved for its player, and
// the charity bonus; a player without a ship is passed over.
TEST_F(ControllerStatesTest, CharityRaisesWeakWeaponsToTheWavesMinimum) {
  options.gameType = NetRole::GAME_LAN;
  struct Case {
    const char* what;
    std::int32_t wave;
    std::int32_t levels[2];
    bool bBenShipless;
    std::int32_t atoms[2];
  };
  const Case cases[] = {
      {"planet 6's boss wants 6 / 2 - 1 + 3", 60, {2, 5}, false, {3, 0}},
      {"an ordinary wave of planet 3 wants nothing", 25, {0, 0}, false, {0, 0}},
      {"planet 12 wants 5", 111, {0, 4}, false, {5, 1}},
      {"a player without a ship", 111, {2, 0}, true, {3, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restartSession();
    Client& ann = join(u"Ann");
    Client& ben = join(u"Ben");
    onServer([&] {
      for (std::int32_t id : {0, 1}) ship(server(), id)->weapon->setPowerLevel(c.levels[id]);
    });
    frames(6);
    // Ben's record loses its ship on every machine (the ship itself stays where it is).
    if (c.bBenShipless)
      for (NetRole* role : machines()) player(*role, 1)->ship.set(nullptr);
    effects.popups.clear();
    buildWave(c.wave);
    frames(3);
    for (NetRole* role : machines()) {
      std::int32_t atoms[2] = {0, 0};
      for (BasicLink* link = controller(*role)->pickupLayer->firstChild; link; link = link->next) {
        auto* atom = dynamic_cast<CollectibleAtom*>(static_cast<XafBase*>(link));
        ASSERT_NE(nullptr, atom);
        const auto* owner = dynamic_cast<const PlayerInfo*>(atom->reservedFor.get());
        ASSERT_NE(nullptr, owner);
        atoms[owner->playerID] += 1;
        EXPECT_GT(atom->position.y, 240.0f) << "above the top of the screen";
      }
      EXPECT_EQ(c.atoms[0], atoms[0]);
      EXPECT_EQ(c.atoms[1], atoms[1]);
    }
    EXPECT_EQ(c.atoms[0] > 0 ? std::vector<std::string>{"Charity|"} : std::vector<std::string>{}, popupsOn(ann));
    EXPECT_EQ(c.atoms[1] > 0 ? std::vector<std::string>{"Charity|"} : std::vector<std::string>{}, popupsOn(ben));
    if (!c.bBenShipless) {
      EXPECT_TRUE(worldsIdentical());
    }
  }
}

// Losing: GAMEOVER and a hint about what beat the player, the comet hint drawn alike everywhere;
// the game is recorded once.
TEST_F(ControllerStatesTest, GameOverShowsAHintByWhatBeatThePlayer) {
  struct Case {
    std::int32_t wave;
    std::vector<std::vector<Line>> hints;  // any one of them
  };
  const Line none{0, u""};
  const Case cases[] = {
      {10, {{{8, u"TIPUCO1", 5.0}, {9, u"TIPUCO2", 5.0}}}},
      {20, {{{8, u"TIPHEN1", 5.0}, {9, u"TIPHEN2", 5.0}}}},
      {50, {{{8, u"TIPMYSTERY1", 5.0}, {9, u"TIPMYSTERY2", 5.0}}}},
      {45,
       {{{8, u"TIPCOMETSA1", 5.0}, {9, u"TIPCOMETSA2", 5.0}},
        {{8, u"TIPCOMETSB", 5.0}},
        {{8, u"TIPCOMETSC1", 5.0}, {9, u"TIPCOMETSC2", 5.0}}}},
      {120, {{{8, u"TIPYOLKA1", 5.0}, {9, u"TIPYOLKA2", 5.0}}, {{8, u"TIPYOLKB1", 5.0}, {9, u"TIPYOLKB2", 5.0}}}},
      {33, {{}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wave);
    records->clear();
    configuration->highScores.clear();
    restartSession();
    Client& ann = join(u"Ann");
    setWave(c.wave);
    holdWave();
    onServer([&] { controller(server())->rpcSetState(GameControllerInterface::STATE_WAVE_RUNNING, 0.0); });
    frames(3);
    effects.messengerTexts.clear();
    const int voices = voicesOf(u"soundGameOver");
    onServer([&] { player(server(), 0)->setLives(0); });
    ASSERT_TRUE(runNoting([&] { return serverIn(State::STATE_GAME_OVER); }, 400));
    frames(6);
    std::vector<Line> lines = linesOn(ann);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ((Line{2, u"GAMEOVER", 7.0}), lines.front());
    lines.erase(lines.begin());
    EXPECT_NE(c.hints.end(), std::find(c.hints.begin(), c.hints.end(), lines));
    EXPECT_EQ(voices + 1, voicesOf(u"soundGameOver")) << "on the client";
    EXPECT_TRUE(worldsIdentical()) << "the same draw on both machines";
    ASSERT_EQ(1u, configuration->highScores.size());
    EXPECT_EQ(c.wave, configuration->highScores[0].wave);
    EXPECT_EQ((std::array<int, 2>{1, 0}), records->savegameClears) << "the checkpoint stays";
    EXPECT_EQ(1, records->careerStats().missionsFlown);
    EXPECT_EQ(0, records->careerStats().missionsCompleted);
    ASSERT_TRUE(runNoting([&] { return serverIn(State::STATE_LEAVE); }, 60 * 13));
    frames(3);
    for (NetRole* role : machines()) EXPECT_EQ(NetRole::QUIT_GAME_OVER, role->quitReason);
  }
}

// Winning: every life and missile in points, the victory recorded, the ending's story, then the
// game leaves with quit reason 3.
TEST_F(ControllerStatesTest, ClearingTheLastWaveWinsTheGame) {
  Client& ann = join(u"Ann");
  setWave(120);
  onServer([&] {
    player(server(), 0)->setLives(3);
    player(server(), 0)->setMissiles(2);
  });
  frames(3);
  onServer([&] { controller(server())->rpcSetState(GameControllerInterface::STATE_WAVE_RUNNING, 0.0); });
  ASSERT_TRUE(runNoting([&] { return serverIn(State::STATE_WAVE_CLEARED); }, 10));
  frames(3);
  for (NetRole* role : machines()) {
    EXPECT_EQ(3 * 25000 + 2 * 10000, player(*role, 0)->score);
    EXPECT_EQ(13, controller(*role)->planet) << "past the last planet";
    EXPECT_EQ(121, controller(*role)->wave);
  }
  EXPECT_TRUE(worldsIdentical());
  ASSERT_TRUE(runNoting([&] { return serverIn(State::STATE_VICTORY); }, 400));
  frames(6);
  EXPECT_EQ((std::vector<Line>{{2, u"WAVEEXCELLENT", 6.0}}), linesOn(ann));
  EXPECT_EQ((std::array<int, 2>{0, 0}), records->savegameWrites) << "a won game saves nothing";
  EXPECT_EQ((std::array<int, 2>{1, 1}), records->savegameClears);
  ASSERT_EQ(1u, configuration->highScores.size());
  EXPECT_EQ(95000, configuration->highScores[0].score);
  EXPECT_EQ(121, configuration->highScores[0].wave);
  EXPECT_TRUE(configuration->highScores[0].bSigned);
  EXPECT_EQ(u"Pilot", configuration->highScores[0].name);
  EXPECT_EQ(configuration->entryIndex, global->highlightedHighScore);
  EXPECT_EQ(1, records->careerStats().missionsCompleted);
  EXPECT_EQ(1, records->careerStats().wavesFlown) << "the last wave counted once";
  ASSERT_TRUE(runNoting([&] { return serverIn(State::STATE_ENDING); }, 700));
  frames(6);
  std::vector<std::pair<NetRole*, std::int32_t>> stories;
  for (const auto& opened : storyOverlays) stories.emplace_back(opened.role, opened.type);
  EXPECT_EQ((std::vector<std::pair<NetRole*, std::int32_t>>{{&server(), 14}, {&ann, 14}}), stories);
  EXPECT_EQ(NetRole::QUIT_NONE, server().quitReason) << "the ending plays first";
  ASSERT_TRUE(runNoting([&] { return serverIn(State::STATE_LEAVE); }, 300));
  frames(3);
  for (NetRole* role : machines()) EXPECT_EQ(NetRole::QUIT_GAME_OVER, role->quitReason);
  noteStates();
  for (NetRole* role : machines())
    std::erase_if(states[role], [](std::int32_t state) { return state < State::STATE_WAVE_CLEARED; });
  EXPECT_EQ((std::vector<std::int32_t>{8, 9, 15, 16, 18}), states[&server()]);
  EXPECT_EQ((std::vector<std::int32_t>{8, 15, 16, 18}), states[&ann]) << "9 and 15 come in one network tick";
}

// ---- saved games ----

// Solo games save after every wave (kind 0) and at each new planet (kind 1); the records, the
// ship's part included, come back in a new session, the lives capped by the profile's.
TEST_F(ControllerStatesTest, SavedGamesAreWrittenAfterWavesAndRoundTrip) {
  Client& ann = join(u"Ann");
  setWave(8);
  shared([](NetRole& role) {
    GameController& gc = *dynamic_cast<MyRootObject*>(role.root)->gameController;
    gc.waveStats.coinsCollected = 7;
    gc.gameStats.coinsCollected = 30;
  });
  onServer([&] {
    player(server(), 0)->setScore(4321);
    player(server(), 0)->setLives(4);
    player(server(), 0)->setMissiles(3);
    ship(server())->installWeapon(WEAPON_NEUTRON, 6);
    controller(server())->rpcSetState(GameControllerInterface::STATE_WAVE_RUNNING, 0.0);
  });
  ASSERT_TRUE(runUntil([&] { return serverIn(State::STATE_BUILD_WAVE); }, 300));
  EXPECT_EQ((std::array<int, 2>{1, 0}), records->savegameWrites);
  EXPECT_TRUE(std::find(console.begin(), console.end(),
                        u"S       GameController::local_onStateChange |   Saving progress: WAVE (9)") != console.end());
  (void)ann;

  records->profileLives = 2;
  restartSession();
  Client& again = join(u"Again");
  frames(6);
  for (NetRole* role : {static_cast<NetRole*>(&server()), static_cast<NetRole*>(&again)}) {
    const GameController* gc = controller(*role);
    EXPECT_EQ(9, gc->wave);
    EXPECT_EQ(1, gc->planet);
    EXPECT_EQ(8, gc->waveInPlanet);
    EXPECT_EQ(4321, player(*role, 0)->score);
    EXPECT_EQ(2, player(*role, 0)->lives) << "never more than the profile's";
    EXPECT_EQ(3, player(*role, 0)->missiles);
    EXPECT_EQ(WEAPON_NEUTRON, ship(*role)->weapon->weaponType);
    EXPECT_EQ(6, ship(*role)->weapon->powerLevel);
  }
  EXPECT_EQ(37, controller(server())->gameStats.coinsCollected) << "the wave merged into the game";
  EXPECT_TRUE(worldsIdentical());

  // Clearing a planet's boss also writes the checkpoint: the new planet, no statistics.
  records->clear();
  restartSession();
  join(u"Ann");
  setWave(10);
  onServer([&] { controller(server())->rpcSetState(GameControllerInterface::STATE_WAVE_RUNNING, 0.0); });
  ASSERT_TRUE(runUntil([&] { return serverIn(State::STATE_HYPERSPACE); }, 600));
  EXPECT_EQ((std::array<int, 2>{1, 1}), records->savegameWrites);
  records->savedGames[0].clear();
  restartSession();
  join(u"Ann");
  frames(6);
  EXPECT_EQ(11, controller(server())->wave);
  EXPECT_EQ(2, controller(server())->planet);
  EXPECT_EQ(0, controller(server())->gameStats.wavesFlown);

  // A network game saves nothing.
  options.gameType = NetRole::GAME_LAN;
  records->clear();
  restartSession();
  join(u"Ann");
  setWave(8);
  onServer([&] { controller(server())->rpcSetState(GameControllerInterface::STATE_WAVE_RUNNING, 0.0); });
  ASSERT_TRUE(runUntil([&] { return serverIn(State::STATE_BUILD_WAVE); }, 300));
  EXPECT_EQ((std::array<int, 2>{0, 0}), records->savegameWrites);
}

// An edited or damaged saved game is discarded with a line, and a new game starts.
TEST_F(ControllerStatesTest, AnInvalidSavedGameIsDiscardedAndANewGameStarts) {
  bStoryStates = true;
  struct Case {
    const char* what;
    GameController::SavedProgress progress;
    std::int32_t lives;
    std::size_t cut;  // bytes taken off the end
  };
  const Case cases[] = {
      {"a planet past the last", progressAt(37, 13, 6, 1), 3, 0},
      {"a wave past the plan", progressAt(121, 12, 10, 1), 3, 0},
      {"a wave of another planet", progressAt(37, 3, 6, 1), 3, 0},
      {"a place the planet lacks", progressAt(37, 4, 7, 1), 3, 0},
      {"difficulty 3", progressAt(37, 4, 6, 3), 3, 0},
      {"no life left", progressAt(37, 4, 6, 1), 0, 0},
      {"cut short", progressAt(37, 4, 6, 1), 3, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    records->clear();
    Saved saved;
    saved.progress = c.progress;
    saved.counters.lives = c.lives;
    records->savedGames[0] = bytesOf(MyRootObject::SAVEGAME_WAVE, saved);
    records->savedGames[0].resize(records->savedGames[0].size() - c.cut);
    console.clear();
    restartSession();
    EXPECT_TRUE(std::find(console.begin(), console.end(),
                          u"S       MyRootObject::start |   Discarded an invalid savegame of type 0.") !=
                console.end());
    EXPECT_EQ(1, records->savegameClears[0]);
    EXPECT_EQ(State::STATE_NEW_GAME, controller(server())->state);
    EXPECT_EQ(0, controller(server())->wave);
  }
  // A valid one is taken, as the control case.
  records->clear();
  Saved valid;
  valid.progress = progressAt(37, 4, 6, 1);
  records->savedGames[0] = bytesOf(MyRootObject::SAVEGAME_WAVE, valid);
  restartSession();
  EXPECT_EQ(37, controller(server())->wave);
  EXPECT_EQ(0, records->savegameClears[0]);
}

// ---- career medals and records ----

TEST_F(ControllerStatesTest, MedalsNeedTenItemsAndNinetyPercentAndComeAsOneBonus) {
  struct Case {
    const char* what;
    Stats wave;
    Stats planet;
    bool bPlanetFinished;
    std::int32_t planetBegun;
    std::vector<std::int32_t> medals;
  };
  auto waveOf = [](auto set) {
    Stats stats;
    set(stats);
    return stats;
  };
  // A planet with nothing to hold against it but power-ups not taken.
  const Stats cleanPlanet =
      waveOf([](Stats& s) { s.enemiesSpawned = 20, s.enemiesKilled = 18, s.powerupsSpawned = 2; });
  const Case cases[] = {
      {"a multikill of 30", waveOf([](Stats& s) { s.largestMultikill = 30; }), {}, false, 3, {0}},
      {"a multikill of 29", waveOf([](Stats& s) { s.largestMultikill = 29; }), {}, false, 3, {}},
      {"9 of 10 coins", waveOf([](Stats& s) { s.coinsSpawned = 10, s.coinsCollected = 9; }), {}, false, 3, {1}},
      {"9 of 9 coins: too few", waveOf([](Stats& s) { s.coinsSpawned = 9, s.coinsCollected = 9; }), {}, false, 3, {}},
      {"17 of 19 shots: below 0.9",
       waveOf([](Stats& s) { s.shotsFired = 19, s.shotsImpacted = 17; }),
       {},
       false,
       3,
       {}},
      {"27 of 30 shots", waveOf([](Stats& s) { s.shotsFired = 30, s.shotsImpacted = 27; }), {}, false, 3, {2}},
      {"all the food", waveOf([](Stats& s) { s.foodSpawned = 12, s.foodCollected = 12; }), {}, false, 3, {3}},
      {"a clean planet", {}, cleanPlanet, true, 3, {4, 5, 6, 7}},
      {"a planet's stats, but no planet ended", {}, cleanPlanet, false, 3, {}},
      {"planet 1 begins: the prologue earns none", {}, cleanPlanet, true, 1, {}},
      {"no power-up came", {}, waveOf([](Stats& s) { s.livesLost = 1, s.missilesUsed = 1; }), true, 4, {}},
      {"9 of 9 enemies",
       {},
       waveOf([](Stats& s) { s.enemiesSpawned = 9, s.enemiesKilled = 9, s.livesLost = 1, s.missilesUsed = 2; }),
       true,
       4,
       {}},
      {"several at once",
       waveOf([](Stats& s) { s.largestMultikill = 31, s.coinsSpawned = 10, s.coinsCollected = 10; }),
       waveOf([](Stats& s) { s.missilesUsed = 1; }),
       true,
       4,
       {0, 1, 5}},
  };
  Client& ann = join(u"Ann");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    records->medals = {};
    effects.popups.clear();
    GameController* gc = controller(server());
    gc->waveStats = c.wave;
    gc->planetStats = c.planet;
    gc->planet = c.planetBegun;
    onServer([&] { gc->awardMedals(c.bPlanetFinished); });
    frames(6);
    std::array<std::int32_t, MEDAL_COUNT> expected{};
    for (std::int32_t medal : c.medals) expected[static_cast<std::size_t>(medal)] = 1;
    EXPECT_EQ(expected, records->medals);
    const std::vector<std::string> bonus = {"Career medals awarded|(\f" + std::to_string(c.medals.size()) + ")"};
    EXPECT_EQ(c.medals.empty() ? std::vector<std::string>{} : bonus, popupsOn(ann));
  }

  // Nothing in a network or a two-player game.
  for (std::int32_t gameType : {NetRole::GAME_LAN, NetRole::GAME_DOUBLE}) {
    SCOPED_TRACE(gameType);
    options.gameType = gameType;
    restartSession();
    join(u"Ann");
    if (gameType == NetRole::GAME_DOUBLE) joinSecondLocal(u"Ben");
    records->medals = {};
    effects.popups.clear();
    GameController* gc = controller(server());
    gc->waveStats = waveOf([](Stats& s) { s.largestMultikill = 40; });
    onServer([&] {
      gc->awardMedals(true);
      gc->recordGameEnd(true);
    });
    frames(6);
    EXPECT_EQ((std::array<std::int32_t, MEDAL_COUNT>{}), records->medals);
    EXPECT_TRUE(effects.popups.empty());
    EXPECT_TRUE(configuration->highScores.empty());
    EXPECT_EQ(0, records->careerWrites);
    EXPECT_EQ((std::array<int, 2>{0, 0}), records->savegameClears);
  }
}

// The game's end: the mission counted and merged into the career unless tainted, the high score
// entered (unsigned when tainted) and highlighted, the saved games cleared.
TEST_F(ControllerStatesTest, TheGamesEndIsRecordedInTheCareerAndTheHighScores) {
  struct Case {
    bool bWon;
    std::int32_t taint;
    std::int32_t completed;  // in the career; -1: the career untouched
    std::array<int, 2> clears;
  };
  for (const Case& c : {Case{true, 0, 1, {1, 1}}, Case{false, 0, 0, {1, 0}}, Case{true, 2, -1, {1, 1}}}) {
    SCOPED_TRACE(std::to_string(c.bWon) + " " + std::to_string(c.taint));
    records->clear();
    configuration->highScores.clear();
    global->highlightedHighScore = -1;
    restartSession();
    join(u"Ann");
    onServer([&] { player(server(), 0)->setScore(777); });
    frames(3);
    GameController* gc = controller(server());
    gc->taintCount = c.taint;
    gc->wave = 57;
    gc->difficulty = 1;
    gc->gameStats.coinsCollected = 40;
    gc->waveStats.coinsCollected = 2;
    onServer([&] { gc->recordGameEnd(c.bWon); });
    if (c.completed < 0) {
      EXPECT_EQ(0, records->careerWrites);
    } else {
      const Stats career = records->careerStats();
      EXPECT_EQ(1, career.missionsFlown);
      EXPECT_EQ(c.completed, career.missionsCompleted);
      EXPECT_EQ(42, career.coinsCollected);
    }
    ASSERT_EQ(1u, configuration->highScores.size());
    const sessiontest::RecordingConfiguration::Entry& entry = configuration->highScores[0];
    EXPECT_EQ(777, entry.score);
    EXPECT_EQ(57, entry.wave);
    EXPECT_EQ(1, entry.difficulty);
    EXPECT_EQ(c.taint == 0, entry.bSigned);
    EXPECT_EQ(configuration->entryIndex, global->highlightedHighScore);
    EXPECT_EQ(c.clears, records->savegameClears);
  }
}

}  // namespace
