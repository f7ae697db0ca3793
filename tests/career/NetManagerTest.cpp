// The net manager screen on the headless engine with the real game roles and session: pushed as
// the game-settings screen pushes it, driven by engine turns of the root context on the fake clock
// (a long turn waits out a time limit). Solo, two-player and playback games, their ends by quit
// reason, the time limit of a client that never connects, the buttons, the music and the pause
// flag, and the globals going with a live screen.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../session/SessionHarness.h"
#include "../support/LogCapture.h"
#include "CareerTestSupport.h"
#include "career/ContextCareer.h"
#include "career/ContextNetManager.h"
#include "career/GameClient.h"
#include "career/GameServer.h"
#include "career/ProfileManagerFile.h"
#include "core/CrashFiles.h"
#include "core/TextUtils.h"
#include "frontend/ContextGameSettings.h"
#include "frontend/ContextHallOfFame.h"
#include "frontend/ContextStartGame.h"
#include "frontend/MenuItemRadio.h"
#include "frontend/MenuItemButton.h"
#include "frontend/MessageViewer.h"
#include "frontend/PercentageBar.h"
#include "generated/TextKey.h"
#include "net/NetConnection.h"
#include "net/XafNetwork.h"
#include "render/ContextBlender.h"
#include "render/ContextManager.h"
#include "render/FontQuad.h"
#include "render/GameGlobal.h"
#include "render/ScreenTransition.h"
#include "runtime/SoundStream.h"
#include "runtime/XafAudio.h"
#include "session/GameController.h"
#include "session/MyRootObject.h"
#include "session/PlayerInfo.h"

namespace {

using State = NetManagerState;

class NetManagerTest : public sessiontest::SessionHarness {
 protected:
  NetManagerTest() {
    bGameGlobals = true;
    const std::pair<int, const char16_t*> shown[] = {
        {NETMANAGERWAITLOCALCONNECT, u"Waiting for our local client to connect..."},
        {NETMANAGERPLAY, u"Play!"},
        {STOP, u"Stop."},
        {QUITUSERQUIT, u"User requested exit."},
        {QUITGAMEOVER, u"Game over."},
        {QUITPLAYBACKFINISHED, u"Playback finished."},
        {XafNetwork::ERRORSERVERISFULL, u"The server is full."},
    };
    for (const auto& [key, text] : shown) texts.set(key, text);
  }

  void SetUp() override {
    SessionHarness::SetUp();
    // The engine turn begins its own scenes.
    graphics->dxDevice->EndScene();
    FontQuad* Global::*fonts[] = {&Global::fontTiny, &Global::fontSmall, &Global::fontSmallOutline,
                                  &Global::fontMedium, &Global::fontLarge};
    const char16_t* names[] = {u"fontTiny", u"fontSmall", u"fontSmallOutline", u"fontMedium", u"fontLarge"};
    for (int i = 0; i < 5; ++i)
      global->*fonts[i] = static_cast<FontQuad*>(engine->pResourceManager->find(true, names[i]));
    addSkins(u"gui-game-button", {{64, 50}, {64, 50}, {64, 50}});
    addSkins(u"gui-game-editbox", {{64, 50}, {64, 50}});
    addSkins(u"percentageBar", {{100, 10}, {100, 10}});
    // The menus' background; the globals own it.
    global->backgroundContext = new ContextBlender;
    // The screen the net manager returns to.
    global->contextManager->push(&below);
    turn();
    std::filesystem::remove(recordingPath());
  }

  void TearDown() override {
    std::filesystem::remove(recordingPath());
    if (global) {
      // While the session's effects are still installed: the roles' worlds use them as they go.
      delete gameGlobal()->netManager;
      global->contextManager->removeChild(&below);
    }
    SessionHarness::TearDown();
  }

  static std::filesystem::path recordingPath() { return toUtf8(getCrashNetPath()); }

  // The net manager the game-settings screen starts, after its first turn.
  ContextNetManager& open(std::int32_t gameType) {
    ContextGameSettings::startNetManager(gameType, false, false);
    auto* made = dynamic_cast<ContextNetManager*>(gameGlobal()->netManager);
    EXPECT_NE(nullptr, made) << "the seam makes the real screen";
    turn();
    return *made;
  }

  void turn() { engine->frame(global->contextManager); }
  bool turnUntil(const std::function<bool()>& done, int maxTurns = 600) {
    for (int i = 0; i < maxTurns; ++i) {
      if (done()) return true;
      turn();
    }
    return done();
  }
  // One turn whose step is the given seconds.
  void longTurn(double seconds) {
    engine->maxFrameStep = seconds + 1.0;
    clock.advanceSeconds(seconds);
    turn();  // its wait takes the jump as the next step
    turn();
    engine->maxFrameStep = 0.5;
  }

  static State stateOf(const ContextNetManager& screen) { return static_cast<State>(screen.state); }
  static std::vector<UString> linesOf(const ContextNetManager& screen) {
    return {screen.messageViewer->lines.begin(), screen.messageViewer->lines.end()};
  }
  static bool shows(const ContextNetManager& screen, const UString& line) {
    const std::vector<UString> lines = linesOf(screen);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  static bool logged(const LogCapture& log, const std::string& text) {
    const std::vector<std::string> texts = log.texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  static bool isShown(const MenuItemButton& button) { return !button.bHidden && !button.bDisabled; }
  bool isLive(const ContextNetManager& screen) const { return gameGlobal()->netManager == &screen; }

  // Plays a solo game for the given turns with its client recording what it receives, then quits.
  void recordSoloGame(int turns) {
    ContextGameSettings::startNetManager(NetRole::GAME_LOCAL, false, false);
    auto& screen = *static_cast<ContextNetManager*>(gameGlobal()->netManager);
    screen.client->startRecording(getCrashNetPath());
    ASSERT_TRUE(turnUntil([&] { return stateOf(screen) == State::PLAY; }));
    for (int i = 0; i < turns; ++i) turn();
    ASSERT_NE(nullptr, screen.client->root);
    screen.client->quitReason = NetRole::QUIT_USER;
    turn();
    turn();
    ASSERT_EQ(nullptr, gameGlobal()->netManager);
  }

  // Draw calls of the screen.
  std::size_t drawsOf(ContextNetManager& screen) {
    graphics->dxDevice->BeginScene();
    device->clearRecords();
    screen.render();
    const std::size_t draws = device->draws().size();
    graphics->dxDevice->EndScene();
    return draws;
  }

  Context below;
};

TEST_F(NetManagerTest, LocalGamesReachPlayAndEndByTheirQuitReason) {
  struct Case {
    std::int32_t gameType;
    std::int32_t quitReason;
    const char16_t* reasonText;
    bool bHallOfFame;
  };
  const Case cases[] = {
      {NetRole::GAME_LOCAL, NetRole::QUIT_GAME_OVER, u"Game over.", true},
      {NetRole::GAME_LOCAL, NetRole::QUIT_USER, u"User requested exit.", false},
      {NetRole::GAME_DOUBLE, NetRole::QUIT_GAME_OVER, u"Game over.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "game type " << c.gameType << ", quit reason " << c.quitReason);
    global->highlightedHighScore = 4;
    LogCapture log;
    ContextNetManager& screen = open(c.gameType);
    EXPECT_TRUE(logged(log, "ContextNetManager::ContextNetManager(): Starting net manager for gametype " +
                                std::to_string(c.gameType) + ", bFriendsGame=0, bDoNotMatch=0"));
    EXPECT_EQ(-1, global->highlightedHighScore);
    EXPECT_FALSE(screen.bClosable);
    EXPECT_EQ(State::WAITING_FOR_LOCAL_CLIENT, stateOf(screen));
    EXPECT_TRUE(shows(screen, u"Waiting for our local client to connect..."));
    EXPECT_FALSE(screen.percentageBar->bHidden) << "the five seconds run";
    EXPECT_EQ(global->backgroundContext, screen.underlay);

    ASSERT_TRUE(turnUntil([&] { return stateOf(screen) == State::PLAY; }));
    EXPECT_TRUE(shows(screen, u"Play!"));
    const std::size_t players = c.gameType == NetRole::GAME_DOUBLE ? 2 : 1;
    EXPECT_EQ(players, screen.server->nodes.size());
    EXPECT_EQ(static_cast<std::int32_t>(players), screen.server->maxNodes);
    EXPECT_EQ(c.gameType == NetRole::GAME_DOUBLE, screen.secondClient != nullptr);
    if (screen.secondClient) {
      EXPECT_TRUE(screen.secondClient->bSecondClient);
      EXPECT_TRUE(turnUntil([&] { return !screen.secondClient->nodes.empty(); }));
    }
    ASSERT_TRUE(turnUntil([&] { return screen.client->root != nullptr; })) << "the world reached the client";
    turn();
    EXPECT_FALSE(screen.bShowPointer);
    EXPECT_FALSE(screen.bNavigation);
    EXPECT_EQ(nullptr, screen.underlay) << "no menu background in play";

    global->contextManager->transitionOverlay->target = 1.0f;
    screen.client->quitReason = c.quitReason;
    turn();
    EXPECT_TRUE(shows(screen, c.reasonText));
    EXPECT_TRUE(shows(screen, u"Stop."));
    EXPECT_TRUE(screen.bFinished) << "games on this computer close at the end";
    EXPECT_FALSE(screen.client);
    EXPECT_FALSE(screen.server);
    EXPECT_EQ(0.0f, global->contextManager->transitionOverlay->target);
    EXPECT_TRUE(logged(log, "ContextNetManager::reset(): Reset OK."));

    turn();
    if (c.bHallOfFame) {
      EXPECT_NE(nullptr, dynamic_cast<ContextHallOfFame*>(global->contextManager->getTop()));
      global->contextManager->getTop()->bFinished = true;
      turn();
    }
    EXPECT_EQ(&below, global->contextManager->getTop());
    EXPECT_EQ(nullptr, gameGlobal()->netManager);
  }
}

TEST_F(NetManagerTest, LocalGamesRunOverLoopbackSocketsToo) {
  engine->pXafNetwork->bEmulateLocalhost = false;
  ContextNetManager& screen = open(NetRole::GAME_DOUBLE);
  EXPECT_FALSE(screen.server->connection->bEmulated);
  ASSERT_TRUE(turnUntil([&] { return stateOf(screen) == State::PLAY && !screen.secondClient->nodes.empty(); }));
  EXPECT_EQ(2u, screen.server->nodes.size());
}

TEST_F(NetManagerTest, AClientThatNeverConnectsStopsTheScreenAfterFiveSeconds) {
  for (const std::int32_t gameType : {NetRole::GAME_LOCAL, NetRole::GAME_DOUBLE}) {
    SCOPED_TRACE(gameType);
    ContextGameSettings::startNetManager(gameType, false, false);
    auto& screen = *static_cast<ContextNetManager*>(gameGlobal()->netManager);
    // A full server refuses the players.
    screen.server->maxNodes = 0;
    for (int i = 0; i < 120; ++i) turn();
    EXPECT_EQ(State::WAITING_FOR_LOCAL_CLIENT, stateOf(screen));
    EXPECT_TRUE(shows(screen, u"CLIENT failure: The server is full."));
    EXPECT_FALSE(screen.percentageBar->bHidden);
    EXPECT_NEAR(5.0 - screen.time, screen.timeoutLeft, 1e-9) << "the limit runs on the screen's clock";
    EXPECT_NEAR(screen.timeoutLeft / 5.0, screen.percentageBar->getValue(), 1e-6);
    EXPECT_GT(screen.percentageBar->getValue(), 0.0f);
    EXPECT_LT(screen.percentageBar->getValue(), 1.0f);

    longTurn(screen.timeoutLeft + 0.1);
    EXPECT_TRUE(shows(screen, u"Stop."));
    EXPECT_FALSE(shows(screen, u"Game over."));
    EXPECT_TRUE(screen.bFinished);
    turn();
    EXPECT_EQ(&below, global->contextManager->getTop()) << "no hall of fame";
    EXPECT_EQ(nullptr, gameGlobal()->netManager);
  }
}

TEST_F(NetManagerTest, ARecordingPlaysBackUntilItEndsAndTryAgainReplaysIt) {
  recordSoloGame(90);
  ASSERT_TRUE(std::filesystem::exists(recordingPath()));

  ContextNetManager& screen = open(NetRole::GAME_PLAYBACK);
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    EXPECT_EQ(State::PLAY, stateOf(screen)) << "straight to play";
    EXPECT_EQ((std::vector<UString>{u"Play!"}), linesOf(screen));
    EXPECT_FALSE(screen.server);
    ASSERT_TRUE(turnUntil([&] { return screen.client->root != nullptr; })) << "the recorded world comes back";
    ASSERT_TRUE(turnUntil([&] { return stateOf(screen) == State::STOP; }));
    EXPECT_TRUE(shows(screen, u"Playback finished."));
    EXPECT_FALSE(screen.bFinished) << "a playback keeps the screen";
    EXPECT_TRUE(isShown(*screen.tryAgainButton));
    EXPECT_TRUE(screen.percentageBar->bHidden);
    turn();
    EXPECT_TRUE(isLive(screen));
    EXPECT_TRUE(screen.bShowPointer);
    EXPECT_GT(drawsOf(screen), 0u) << "the menu";
    screen.tryAgainButton->bClicked = true;
    turn();
  }
}

TEST_F(NetManagerTest, AMissingRecordingEndsThePlaybackAtOnce) {
  ContextNetManager& screen = open(NetRole::GAME_PLAYBACK);
  ASSERT_TRUE(turnUntil([&] { return stateOf(screen) == State::STOP; }, 10));
  EXPECT_EQ((std::vector<UString>{u"Play!", u"Playback finished.", u"Stop."}), linesOf(screen));
  EXPECT_TRUE(isShown(*screen.tryAgainButton));
  EXPECT_FALSE(screen.bFinished);
  screen.cancelButton->bClicked = true;
  turn();
  turn();
  EXPECT_EQ(&below, global->contextManager->getTop());
}

TEST_F(NetManagerTest, ButtonsAreNotReadWhileTheLocalClientPlays) {
  recordSoloGame(30);
  for (const std::int32_t gameType : {NetRole::GAME_LOCAL, NetRole::GAME_PLAYBACK}) {
    SCOPED_TRACE(gameType);
    ContextNetManager& screen = open(gameType);
    ASSERT_TRUE(turnUntil([&] { return stateOf(screen) == State::PLAY && screen.client->root; }));
    GameClient* playing = screen.client.get();
    screen.cancelButton->bClicked = true;
    screen.tryAgainButton->bClicked = true;
    turn();
    EXPECT_FALSE(screen.bFinished);
    EXPECT_EQ(playing, screen.client.get()) << "no new start";
    EXPECT_TRUE(screen.cancelButton->bClicked && screen.tryAgainButton->bClicked) << "left unread";

    // A screen that is finished draws neither the roles nor the menu.
    EXPECT_GT(drawsOf(screen), 0u);
    screen.bFinished = true;
    EXPECT_EQ(0u, drawsOf(screen));
    turn();
    EXPECT_EQ(nullptr, gameGlobal()->netManager);
  }
}

TEST_F(NetManagerTest, MusicAndTickingWhilePausedFollowTheGameType) {
  XafAudio& audio = *engine->pXafAudio;
  for (const std::int32_t gameType : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(gameType);
    const bool bNetworkGame = gameType == NetRole::GAME_LAN || gameType == NetRole::GAME_INTERNET;
    audio.setCurrentMusic(musicOf(u"musicGame1"));
    engine->bTickWhilePaused = !bNetworkGame;
    ContextNetManager& screen = open(gameType);
    EXPECT_EQ(nullptr, audio.pCurrentMusic) << "the music fades out and is no longer current";
    EXPECT_EQ(bNetworkGame, engine->bTickWhilePaused);

    // Covered and shown again: a later activation leaves the music alone.
    auto* cover = new Context;
    cover->bAutoDelete = true;
    global->contextManager->push(cover);
    turn();
    audio.setCurrentMusic(musicOf(u"musicGame2"));
    engine->bTickWhilePaused = !bNetworkGame;
    cover->bFinished = true;
    turn();
    EXPECT_EQ(musicOf(u"musicGame2"), audio.pCurrentMusic);
    EXPECT_EQ(bNetworkGame, engine->bTickWhilePaused);

    screen.bFinished = true;
    turn();
    EXPECT_EQ(nullptr, gameGlobal()->netManager);
    EXPECT_EQ(musicOf(u"musicMenu"), audio.pCurrentMusic) << "the menu music on removal";
    EXPECT_EQ(bNetworkGame, engine->bTickWhilePaused) << "unchanged on removal";
  }
}

TEST_F(NetManagerTest, FlySoloGoesThroughTheCareerMenuIntoPlayForANewOrAContinuedMission) {
  // The game's own profiles, with their save-game files, in place of the harness's record.
  struct ProfileFileInUse {
    ProfileFileInUse() : recording(global->profileManager) {
      careertest::removeCareerFiles();
      global->profileManager = file.get();
    }
    ~ProfileFileInUse() {
      global->profileManager = recording;
      file.reset();
      careertest::removeCareerFiles();
    }
    ProfileManager* recording;
    std::unique_ptr<ProfileManagerFile> file = std::make_unique<ProfileManagerFile>();
  } inUse;
  ProfileManager& profiles = *global->profileManager;
  while (profiles.getProfileCount() > 0) profiles.deleteProfile(0);
  profiles.addProfile(u"Ann");
  auto* modes = new ContextStartGame;
  global->contextManager->push(modes);
  turn();
  // Next on the game modes with "Fly solo" chosen, then Next on the career menu.
  auto flySolo = [&]() -> ContextCareer& {
    modes->nextButton->bClicked = true;
    turn();
    auto* career = dynamic_cast<ContextCareer*>(global->contextManager->getTop());
    EXPECT_NE(nullptr, career) << "the career menu answers Fly solo";
    turn();
    return *career;
  };
  auto startMission = [&](ContextCareer& career) -> ContextNetManager& {
    career.nextButton->bClicked = true;
    turn();
    auto* screen = dynamic_cast<ContextNetManager*>(gameGlobal()->netManager);
    EXPECT_NE(nullptr, screen);
    EXPECT_EQ(NetRole::GAME_LOCAL, screen->gameType);
    EXPECT_TRUE(turnUntil([&] { return stateOf(*screen) == State::PLAY && screen->client->root; }));
    turn();
    return *screen;
  };
  auto serverRoot = [](ContextNetManager& screen) { return dynamic_cast<MyRootObject*>(screen.server->root); };

  // A new player: a new mission is the only choice.
  ContextCareer& first = flySolo();
  EXPECT_EQ(ContextCareer::NEW_MISSION, first.selection);
  ContextNetManager& newGame = startMission(first);
  MyRootObject* root = serverRoot(newGame);
  ASSERT_NE(nullptr, root);
  EXPECT_FALSE(root->savedGames[SAVEGAME_WAVE]) << "nothing to load";

  // The game writes its wave save as the end of a wave does, then the player quits.
  GameController& controller = *root->gameController;
  auto soloPlayer = [](MyRootObject& world) { return dynamic_cast<PlayerInfo*>(world.playerInfoList->firstChild); };
  PlayerInfo* player = soloPlayer(*root);
  ASSERT_NE(nullptr, player);
  controller.wave = 2;
  ASSERT_TRUE(GameController::locateWave(controller.wave, controller.planet, controller.waveInPlanet));
  player->score = 4321;
  Packet save(PACKET_FILTER_1);
  controller.serializeSavegame(false, save);
  player->serializeSavegame(SAVEGAME_WAVE, save);
  profiles.saveSavegamePacket(SAVEGAME_WAVE, save);
  newGame.client->quitReason = NetRole::QUIT_USER;
  turn();
  turn();
  ASSERT_EQ(modes, global->contextManager->getTop()) << "back on the game modes";

  // Fly solo again: Continue is chosen and Next loads the wave save.
  ContextCareer& second = flySolo();
  EXPECT_EQ(ContextCareer::CONTINUE_MISSION, second.selection);
  EXPECT_FALSE(second.continueRadio->bDisabled);
  ContextNetManager& continued = startMission(second);
  root = serverRoot(continued);
  ASSERT_NE(nullptr, root);
  ASSERT_TRUE(root->savedGames[SAVEGAME_WAVE]) << "the session took the wave save";
  EXPECT_EQ(2, root->gameController->wave) << "restored";
  ASSERT_TRUE(turnUntil([&] { return soloPlayer(*root) && soloPlayer(*root)->score == 4321; }));
  EXPECT_TRUE(profiles.hasSavegame(SAVEGAME_WAVE)) << "kept for the next Continue";
  continued.client->quitReason = NetRole::QUIT_USER;
  turn();
  turn();
  modes->bFinished = true;
  turn();
}

TEST_F(NetManagerTest, TheGlobalsTakeALiveScreenWithThem) {
  ContextNetManager& screen = open(NetRole::GAME_DOUBLE);
  ASSERT_TRUE(turnUntil([&] { return stateOf(screen) == State::PLAY && screen.client->root; }));
  LogCapture log;
  global->contextManager->removeChild(&below);
  deleteGlobals();
  EXPECT_EQ(nullptr, global);
  EXPECT_TRUE(logged(log, "ContextNetManager::reset(): Reset OK."));
}

}  // namespace
