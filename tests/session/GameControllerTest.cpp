// The game controller's core on a server and its clients: construction and saved games, the
// server's tick (no players, wave cleared, game over), the circle lists and the progress indicator.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>

#include "core/ObjectRefNode.h"
#include "core/Packet.h"
#include "core/TextUtils.h"
#include "platform/InputTypes.h"
#include "render/BlenderCamera.h"
#include "render/Camera.h"
#include "render/ContextBlender.h"
#include "session/GameController.h"
#include "session/MyRootObject.h"
#include "session/PlayerInfo.h"
#include "support/SessionHarness.h"

namespace {

using sessiontest::SessionHarness;

// Runs a server and its clients in one process and checks the game controller on the server
// against its copies on the clients. Tests put settings and saved games in place first, because
// the controller reads them while restartSession constructs it. They then change state on the
// server, let frames pass so that the calls reach the clients, and compare fields on both sides.
// Other tests set the controller's fields by hand and query or draw at once, so no frame can
// overwrite the values in between.
class GameControllerTest : public SessionHarness {
 protected:
  bool consoleHas(const UString& line) const {
    return std::find(console.begin(), console.end(), line) != console.end();
  }

  // A saved game as the controller and then the player's record write it.
  static void writeSavedGame(Packet& packet, bool bWithStats, bool bWithCounters) {
    std::int32_t values[] = {37, 4, 6, 1};  // wave, planet, waveInPlanet, difficulty
    for (std::int32_t& value : values) packet.doInt(value);
    // Written as raw bits through doUInt32. The restored controller must show exactly 0.25 in
    // waveProgress, so a field read out of order is noticed.
    std::uint32_t progress = 0x3e800000u;  // 0.25f
    packet.doUInt32(progress);
    std::uint32_t planetProgress = 0x3f000000u;  // 0.5f
    packet.doUInt32(planetProgress);
    std::int32_t taint = 0;
    packet.doInt(taint);
    if (bWithStats) {
      // The two records hold different coin counts, so the later check for 99 in gameStats fails
      // if the planet's record, with its 11, is read in the game's place.
      Stats planet, game;
      planet.coinsCollected = 11;
      game.coinsCollected = 99;
      game.playTime = 600.0;
      planet.serialize(packet);
      game.serialize(packet);
    }
    if (!bWithCounters) return;
    // The four lives are deliberately more than the two the profile allows in the restoring test,
    // where they must come back as 2.
    std::int32_t player[] = {123456, 4, 7, 2, 6000000, 3000000};  // score, lives, food, missiles, next, step
    for (std::int32_t& value : player) packet.doInt(value);
  }

  // A registered plain object in a layer of the server, announced to the clients.
  XafBase* addToLayer(XafBase* layer) {
    // The object is registered before rpcAddChild announces it. The raw pointer goes back to the
    // caller, who can end the object on both sides with netDelete.
    XafBase* object = nullptr;
    onServer([&] {
      object = new XafBase;
      server().registerObject(object, 0);
      layer->rpcAddChild(object);
    });
    return object;
  }
};

TEST_F(GameControllerTest, ANewGameStartsAtOnceWithTheProfilesDifficultyAndTheFixedPlayArea) {
  // Both settings have to precede restartSession, since the new controller picks its difficulty
  // and first state during construction.
  records->difficulty = 2;
  bStoryStates = true;
  restartSession();
  GameController* gc = controller(server());
  ASSERT_NE(nullptr, gc);
  EXPECT_EQ(GameController::STATE_NEW_GAME, gc->state);
  EXPECT_EQ(GameController::STATE_PLANET_INTRO, gc->stateGoto) << "once the opening story has closed";
  EXPECT_EQ(0, gc->wave);
  EXPECT_EQ(0, gc->planet);
  EXPECT_EQ(0, gc->waveInPlanet);
  EXPECT_EQ(2, gc->difficulty);
  EXPECT_EQ(-380.0f, gc->playArea.left);
  EXPECT_EQ(180.0f, gc->playArea.top);
  EXPECT_EQ(380.0f, gc->playArea.right);
  EXPECT_EQ(-170.0f, gc->playArea.bottom);
  EXPECT_EQ(1, gc->wavesPerPlanet[0]);
  // Planet 0 has a single wave, which leaves 120 for the remaining planets. The progress
  // indicator's test relies on that single wave also being the planet's last.
  EXPECT_EQ(121, std::accumulate(gc->wavesPerPlanet.begin(), gc->wavesPerPlanet.end(), 0));
  EXPECT_EQ((std::array<int, 2>{0, 0}), records->savegameReads) << "a network game reads no saved game";

  Client& ann = join(u"Ann");
  EXPECT_EQ(2, controller(ann)->difficulty) << "the client takes the server's difficulty";
  EXPECT_EQ(10000000, player(ann, 0)->extraLifeStep);
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(GameControllerTest, WithoutPlayersTheServersControllerDoesNotAdvance) {
  GameController* gc = controller(server());
  // The half-second delay is shorter than the 60 frames, one second, that follow. The change would
  // therefore happen if the server's time ran without players.
  asRole(server(), [&] { gc->rpcSetState(GameController::STATE_PLANET_TITLE, 0.5); });
  frames(60);
  EXPECT_EQ(0.0, gc->timeInState);
  EXPECT_EQ(0.0, gc->waveStats.playTime);
  EXPECT_NE(GameController::STATE_PLANET_TITLE, gc->state) << "not even a delayed state change";
  join(u"Ann");
  frames(60);
  EXPECT_EQ(GameController::STATE_PLANET_TITLE, gc->state);
  // Sixty frames make about one second of play. The bound of 0.9 leaves room for rounding and for
  // where the join falls, while still showing that time runs again.
  EXPECT_GT(gc->waveStats.playTime, 0.9);
}

TEST_F(GameControllerTest, AWaveEndsOnceTheEnemyLayerIsEmptyAndTheGameWhenEveryoneIsOut) {
  bWaveFlow = true;
  Client& ann = join(u"Ann");
  GameController* gc = controller(server());
  XafBase* enemy = addToLayer(gc->enemyLayer);
  asRole(server(), [&] { gc->rpcSetState(GameController::STATE_WAVE_RUNNING, 0.0); });
  frames(30);
  EXPECT_EQ(GameController::STATE_WAVE_RUNNING, controller(ann)->state) << "an enemy keeps the wave running";
  // Deleting the object on the server empties the enemy layer. The six frames give the server time
  // to notice, and the removal and the new state time to reach Ann.
  asRole(server(), [&] { enemy->netDelete(); });
  frames(6);
  EXPECT_EQ(GameController::STATE_WAVE_CLEARED, gc->state);
  EXPECT_EQ(GameController::STATE_WAVE_CLEARED, controller(ann)->state);
  EXPECT_TRUE(worldsIdentical());

  struct Case {
    std::int32_t state;
    std::int32_t expected;
  };
  // The others are states that stay for a while.
  const Case cases[] = {{7, 13}, {8, 13}, {10, 13}, {4, 4}, {11, 11}, {12, 12}};
  // A fresh session for each state keeps lives and enemies from the case before out of the result.
  // States 7, 8 and 10 must move to 13 once both players are out; 4, 11 and 12 must stay.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    restartSession();
    Client& ben = join(u"Ben");
    Client& cid = join(u"Cid");
    GameController* current = controller(server());
    // An occupied enemy layer rules out the cleared wave as a reason for leaving the state.
    addToLayer(current->enemyLayer);
    // The first player loses all lives in the same step that sets the state, so the check six
    // frames later proves that one remaining player is enough to go on.
    onServer([&] {
      player(server(), 0)->setLives(0);
      current->rpcSetState(c.state, 0.0);
    });
    frames(6);
    EXPECT_EQ(c.state, current->state) << "one player is still in";
    onServer([&] { player(server(), 1)->setLives(0); });
    frames(6);
    EXPECT_EQ(c.expected, current->state);
    EXPECT_EQ(c.expected, controller(ben)->state);
    EXPECT_EQ(c.expected, controller(cid)->state);
  }
}

TEST_F(GameControllerTest, SavedGamesOfASoloGameAreChosenByKindAndRestoreEverywhere) {
  struct Case {
    const char* what;
    std::int32_t gameType;
    bool bWave, bPlanet;
    // Reads counted by kind, wave progress first and planet checkpoint second. {1, 0} means the
    // first was found and the second not looked for; {1, 1} means the first was missing, so the
    // second was tried as well.
    std::array<int, 2> reads;
    const char16_t* line;
    std::int32_t wave;
    std::int32_t expectedState;  // stateGoto at once
    // The player's score, lives, missiles and next extra life once restored.
    std::array<std::int32_t, 4> counters;
  };
  // In the wave rows the saved 4 lives shrink to the profile's 2, while score, missiles and next
  // extra life return as written. The checkpoint row has the step of 3000000 that goes with the
  // saved difficulty 1, and a new game has 1000000.
  const Case cases[] = {
      {"wave progress",
       NetRole::GAME_LOCAL,
       true,
       false,
       {1, 0},
       u"Restored wave progress...",
       37,
       4,
       {123456, 2, 2, 6000000}},
      {"both kinds: the wave progress wins",
       NetRole::GAME_LOCAL,
       true,
       true,
       {1, 0},
       u"Restored wave progress...",
       37,
       4,
       {123456, 2, 2, 6000000}},
      // The checkpoint keeps no counters of the player: a new start at the saved difficulty.
      {"planet checkpoint",
       NetRole::GAME_LOCAL,
       false,
       true,
       {1, 1},
       u"Starting from planet checkpoint...",
       37,
       4,
       {0, 5, 0, 3000000}},
      // A new game: the harness parks it in state 0.
      {"none", NetRole::GAME_LOCAL, false, false, {1, 1}, nullptr, 0, 0, {0, 5, 0, 1000000}},
      {"another game type", NetRole::GAME_DOUBLE, true, true, {0, 0}, nullptr, 0, 0, {0, 5, 0, 1000000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing removes the saved games of the case before, which would otherwise be found again.
    // The profile's two lives are set afterwards so that they survive the clearing.
    records->clear();
    records->profileLives = 2;
    if (c.bWave) records->saveGame(MyRootObject::SAVEGAME_WAVE, [](Packet& p) { writeSavedGame(p, true, true); });
    if (c.bPlanet) records->saveGame(MyRootObject::SAVEGAME_PLANET, [](Packet& p) { writeSavedGame(p, false, false); });
    options.gameType = c.gameType;
    // Emptied so that a line printed in an earlier case cannot satisfy this one.
    console.clear();
    restartSession();
    EXPECT_EQ(c.reads, records->savegameReads);
    GameController* gc = controller(server());
    EXPECT_EQ(c.wave, gc->wave);
    EXPECT_EQ(c.expectedState, gc->stateGoto);
    if (c.line) {
      EXPECT_TRUE(consoleHas(u"S       GameController::local_construct |   " + UString(c.line)));
      // With both kinds saved the wave progress is used, so bWave alone decides the expected
      // number.
      const int kind = c.bWave ? 0 : 1;
      EXPECT_TRUE(consoleHas(formatString(u"S       MyRootObject::start |   Found savegame type %d. ", kind)));
      EXPECT_EQ(4, gc->planet);
      EXPECT_EQ(0.25f, gc->waveProgress);
      EXPECT_EQ(c.bWave ? 99 : 0, gc->gameStats.coinsCollected) << "the checkpoint keeps no statistics";
    }
    // The player's counters belong to a player's record, so they can be checked only after someone
    // has joined, unlike the controller's own fields above.
    Client& ann = join(u"Ann");
    frames(6);
    PlayerInfo* restored = player(ann, 0);
    ASSERT_NE(nullptr, restored);
    EXPECT_EQ(c.counters[0], restored->score);
    EXPECT_EQ(c.counters[1], restored->lives) << "a restore never gives more than the profile's lives";
    EXPECT_EQ(c.counters[2], restored->missiles);
    EXPECT_EQ(c.counters[3], restored->nextExtraLife);
    EXPECT_EQ(c.wave, controller(ann)->wave);
    if (c.line) {
      EXPECT_EQ(0, gc->state) << "the resumed game waits";
      // 190 frames are a little over three seconds, enough for the waiting game to move from state
      // 0 to the state held in stateGoto.
      frames(190);
      EXPECT_EQ(GameController::STATE_PLANET_TITLE, gc->state);
      EXPECT_EQ(GameController::STATE_PLANET_TITLE, controller(ann)->state);
    }
    EXPECT_TRUE(worldsIdentical());
  }
}

TEST_F(GameControllerTest, NodesOfDeadCirclesLeaveTheListOnTheFollowingFrame) {
  join(u"Ann");
  GameController* gc = controller(server());
  auto* circle = new XafBase;
  auto* kept = new XafBase;
  // The list holds reference nodes and not the circles themselves. Deleting a circle therefore
  // leaves its node behind, with a target that is gone, until the controller's tick clears it up.
  gc->enemyCircles.addChild(new ObjectRefNode(circle));
  gc->enemyCircles.addChild(new ObjectRefNode(kept));
  delete circle;
  // Counts the links as they stand, including nodes already marked as deleted. That is why the
  // first frame still gives 2.
  auto count = [&] {
    int n = 0;
    for (BasicLink* link = gc->enemyCircles.firstChild; link; link = link->next) ++n;
    return n;
  };
  frame();
  EXPECT_EQ(2, count()) << "marked in this frame";
  EXPECT_TRUE(static_cast<ObjectRefNode*>(gc->enemyCircles.firstChild)->bDeleted);
  frame();
  EXPECT_EQ(1, count());
  EXPECT_EQ(kept, static_cast<ObjectRefNode*>(gc->enemyCircles.firstChild)->target.get());
  delete kept;
}

TEST_F(GameControllerTest, TheProgressIndicatorShowsInARunningWaveWithHealth) {
  GameController* gc = controller(server());
  struct Case {
    const char* what;
    std::int32_t state, health, planet, waveInPlanet, gameType;
    bool bUnlocked, expected;
  };
  // The indicator needs state 7 and some spawned health. Beyond that, either the wave is the
  // planet's last, or the game is solo and the unlock is present; the unlock does nothing in a
  // network game.
  const Case cases[] = {
      {"boss wave", 7, 100, 1, 9, NetRole::GAME_LAN, false, true},
      {"not running", 8, 100, 1, 9, NetRole::GAME_LAN, false, false},
      {"no health given", 7, 0, 1, 9, NetRole::GAME_LAN, false, false},
      {"a network game's regular wave", 7, 100, 1, 3, NetRole::GAME_LAN, true, false},
      {"a solo game with the unlock", 7, 100, 1, 3, NetRole::GAME_LOCAL, true, true},
      {"a solo game without it", 7, 100, 1, 3, NetRole::GAME_LOCAL, false, false},
      {"planet 0's only wave is its last", 7, 100, 0, 0, NetRole::GAME_LAN, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gc->state = c.state;
    gc->waveStats.healthSpawned = c.health;
    gc->planet = c.planet;
    gc->waveInPlanet = c.waveInPlanet;
    server().gameType = c.gameType;
    records->bProgressIndicator = c.bUnlocked;
    bool shown = false;
    // Asked in the server's role, because the answer depends on the gameType just set there.
    asRole(server(), [&] { shown = gc->isProgressIndicatorShown(); });
    EXPECT_EQ(c.expected, shown);
  }
}

}  // namespace

namespace {

TEST_F(GameControllerTest, TheDebugBitDrawsTheStatisticsPanelOnTheServersCopyOnly) {
  Client& ann = join(u"Ann");
  // Ann's ship lists its circle, which the debug drawing outlines on both copies.
  addSkins(u"debugCircle", {{32, 32}});
  // The draws of the controller's contents, or of its HUD alone.
  auto drawsOf = [&](NetRole& role, bool bHudOnly) {
    device->clearRecords();
    asRole(role, [&] {
      if (bHudOnly)
        controller(role)->hud->render();
      else
        controller(role)->renderContents();
    });
    return device->draws().size();
  };
  // The plain counts are taken first as a baseline. The HUD is also counted alone, so that its own
  // debug lines can be subtracted from what the client draws in total.
  const std::size_t serverPlain = drawsOf(server(), false);
  const std::size_t clientPlain = drawsOf(ann, false);
  const std::size_t hudPlain = drawsOf(ann, true);
  engine->debugLevel = GameController::DEBUG_DRAW_BIT;
  const std::size_t serverDebug = drawsOf(server(), false);
  const std::size_t clientDebug = drawsOf(ann, false);
  const std::size_t hudDebug = drawsOf(ann, true);
  engine->debugLevel = 0;
  // Three time lines and fifteen rows of three values: every text draws at least one glyph.
  EXPECT_GE(serverDebug, serverPlain + 3 + 15 * 3);
  EXPECT_GT(hudDebug, hudPlain);
  EXPECT_EQ(clientPlain + 1 + (hudDebug - hudPlain), clientDebug)
      << "the client outlines the ship's circle and adds the HUD's debug lines, and draws no panel";
}

}  // namespace

namespace {

TEST_F(GameControllerTest, F1ZoomsTheCamerasOutWhileHeldBehindTheOpenDebugLock) {
  Client& ann = join(u"Ann");
  GameController* gc = controller(ann);
  // With bRelease false the debug keys work. F1 moves both the camera and the blender camera's
  // home from -400 to -800, and letting go must bring both back.
  engine->bRelease = false;
  input->keys[platform::DIK_F1] = 0x80;
  frames(2);
  EXPECT_EQ(-800.0f, gc->pCamera->position.z);
  EXPECT_EQ(-800.0f, gc->worldContext->getBlenderCamera()->home.z);
  input->keys[platform::DIK_F1] = 0;
  frames(2);
  EXPECT_EQ(-400.0f, gc->pCamera->position.z);
  EXPECT_EQ(-400.0f, gc->worldContext->getBlenderCamera()->home.z);
  // The key is pressed again with the lock closed, so an unchanged -400 shows that the lock, and
  // not a missing key press, stops the zoom.
  engine->bRelease = true;
  input->keys[platform::DIK_F1] = 0x80;
  frames(2);
  EXPECT_EQ(-400.0f, gc->pCamera->position.z) << "not behind the closed lock";
}

}  // namespace
