// The net manager screen on the headless engine with the real game roles and session: pushed as
// the game-settings screen pushes it, driven by engine turns of the root context on the fake clock
// (a long turn waits out a time limit). Solo, two-player and playback games, their ends by quit
// reason, the time limit of a client that never connects, the buttons, the music and the pause
// flag, and the globals going with a live screen. LAN and Internet games run over loopback UDP:
// screens beside the stack stand for other computers; a scripted socket or the master-server
// stand-in plays the master server.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "CareerTestSupport.h"
#include "career/ContextCareer.h"
#include "career/ContextNetManager.h"
#include "career/GameClient.h"
#include "career/GameServer.h"
#include "career/MasterServerCodec.h"
#include "career/ProfileManagerFile.h"
#include "career/WorldMap.h"
#include "core/CrashFiles.h"
#include "core/TextUtils.h"
#include "frontend/ContextGameSettings.h"
#include "frontend/ContextHallOfFame.h"
#include "frontend/ContextStartGame.h"
#include "frontend/MenuItemButton.h"
#include "frontend/MenuItemRadio.h"
#include "frontend/MessageViewer.h"
#include "frontend/PercentageBar.h"
#include "generated/TextKey.h"
#include "net/NetConnection.h"
#include "net/XafNetwork.h"
#include "platform/UdpSocket.h"
#include "render/ContextBlender.h"
#include "render/ContextManager.h"
#include "render/FontQuad.h"
#include "render/GameGlobal.h"
#include "render/ScreenTransition.h"
#include "runtime/GameConfiguration.h"
#include "runtime/SoundStream.h"
#include "runtime/XafAudio.h"
#include "session/GameController.h"
#include "session/MyRootObject.h"
#include "session/PlayerInfo.h"
#include "support/LogCapture.h"
#include "support/NetTestSupport.h"
#include "support/SessionHarness.h"
#include "support/ToolRunner.h"

namespace {

using State = NetManagerState;
using nettest::Bytes;

// A UDP port that nothing on this computer holds at the moment.
std::uint16_t freeUdpPort() {
  // Binding to port 0 makes the system pick a free port, which is then read back from the socket.
  // A result of 0 means that one of the calls failed; SetUp refuses to go on with it, since 0
  // would name no port that two screens could share.
  platform::UdpSocket probe;
  platform::Ipv4Endpoint bound;
  if (probe.open() != 0 || probe.bind({NetAddress::ANY, 0}) != 0 || probe.getLocalEndpoint(bound) != 0) return 0;
  return bound.port;
}

// The datagrams a game sends the master server, by kind; probes are the marker alone.
std::optional<std::int32_t> gameKindOf(const Bytes& bytes) {
  // The sender is not needed to tell the kind, so an empty address is given.
  return MasterServerCodec::readGameKind(*nettest::datagramOf(bytes, NetAddress()));
}
std::optional<MasterServerCodec::Heartbeat> heartbeatOf(const Bytes& bytes) {
  // The kind and the body are read from the same packet, the kind first. For any other kind the
  // body is left unread and nothing is returned, so callers can filter mixed traffic with it.
  auto packet = nettest::datagramOf(bytes, NetAddress());
  if (MasterServerCodec::readGameKind(*packet) != MasterServerCodec::HEARTBEAT) return std::nullopt;
  return MasterServerCodec::readHeartbeatBody(*packet);
}

// The game's own profiles, with their save-game files, in place of the harness's record.
struct ProfileFileInUse {
  // Members are initialised before this body runs, so the harness's manager is already remembered
  // and the new one already made when the global pointer is changed. The career files are removed
  // first, so that no profile of an earlier test is in the way.
  ProfileFileInUse() : recording(global->profileManager) {
    careertest::removeCareerFiles();
    global->profileManager = file.get();
  }
  // The global pointer goes back before the file manager is destroyed, so that it never points at
  // a dead object. The files go last, which also removes whatever the manager may have written
  // until then.
  ~ProfileFileInUse() {
    global->profileManager = recording;
    file.reset();
    careertest::removeCareerFiles();
  }
  // The harness's manager, kept only to be put back; it is not owned here.
  ProfileManager* recording;
  std::unique_ptr<ProfileManagerFile> file = std::make_unique<ProfileManagerFile>();
};

// The common ground of the tests below, which drive screens in two ways. A screen started by
// open() is on the context stack and advances with turn() or longTurn(). Screens from
// makeMachine() are not on the stack and advance only with step() or longStep(), which also take
// the engine turn. A test that makes machines must therefore use the step family, or they stand
// still.
class NetManagerTest : public sessiontest::SessionHarness {
 protected:
  // The flag and the texts are set in the constructor because SessionHarness::SetUp() runs after
  // it and builds the globals from then on.
  NetManagerTest() {
    bGameGlobals = true;
    // The tests compare whole lines of the message viewer with these words, so a changed text here
    // needs the same change in the expectations. Entries with %s or %d are formats that the screen
    // fills: attempt 2 gives "Attempt 2: No response."
    const std::pair<int, const char16_t*> shown[] = {
        {NETMANAGERWAITLOCALCONNECT, u"Waiting for our local client to connect..."},
        {NETMANAGERPLAY, u"Play!"},
        {STOP, u"Stop."},
        {QUITUSERQUIT, u"User requested exit."},
        {QUITGAMEOVER, u"Game over."},
        {QUITDISCONNECTED, u"Disconnected from server."},
        {QUITPLAYBACKFINISHED, u"Playback finished."},
        {XafNetwork::ERRORSERVERISFULL, u"The server is full."},
        {NETMANAGERREGISTERING, u"Registering..."},
        {NETMANAGERWAITINGFORMATCH, u"Waiting for match..."},
        {NETMANAGERWAITINGFORREMOTE, u"Waiting for remote client..."},
        {NETMANAGERCREATELOCAL, u"Creating local client..."},
        {NETMANAGERCREATESERVER, u"No replies. Creating server..."},
        {NETMANAGERRECEIVEDERROR, u"Received error: %s"},
        {NETMANAGERREGISTRATIONOK, u"Successful registration!"},
        {NETMANAGERATTEMPTNORESPONSE, u"Attempt %d: No response."},
        {NETMANAGERRUNWIZARD, u"Try running the network wizard again."},
        {NETMANAGERMATCHEDWITH, u"Matched with: %s"},
        {NETMANAGERLOCALHOST, u"Game will be hosted on this computer."},
        {NETMANAGERREMOTEHOST, u"Game is hosted remotely."},
        {NETMANAGERNOGAMES1, u"No suitable games found."},
        {NETMANAGERNOGAMES2, u"You can either wait here for another player,"},
        {NETMANAGERNOGAMES3, u"or start playing anyway and be joined later."},
    };
    for (const auto& [key, text] : shown) texts.set(key, text);
  }

  // The order matters: the base class makes the globals and the graphics, which the rest uses, and
  // the network addresses must stand before any test makes a screen, as the screens take them from
  // there.
  void SetUp() override {
    SessionHarness::SetUp();
    // The engine turn begins its own scenes.
    graphics->dxDevice->EndScene();
    // The harness gives the fonts and the button and edit-box frames; the screen needs these too.
    addSkins(u"percentageBar", {{100, 10}, {100, 10}});
    addSkins(u"worldmap", {{256, 128}});
    addSkins(u"pushpin", {{8, 8}, {8, 8}});
    // Every network game of these tests stays on this computer: the LAN on a free port and the
    // loopback broadcast, the master server a scripted socket on 127.0.0.1.
    ContextNetManager::lanDefaults = {freeUdpPort(), 0x7fffffff};
    // Port 0 means that freeUdpPort() failed.
    ASSERT_NE(0, ContextNetManager::lanDefaults.port);
    ASSERT_EQ(0, master.open());
    ASSERT_EQ(0, master.bind({NetAddress::LOOPBACK, 0}));
    // drain() reads until nothing is left, so on a blocking socket its last read would hang the
    // test.
    ASSERT_EQ(0, master.setNonBlocking());
    platform::Ipv4Endpoint bound;
    ASSERT_EQ(0, master.getLocalEndpoint(bound));
    // The port was chosen by the system at bind(), so it can only be known and handed to the
    // configuration now.
    global->gameConfiguration->masterServer = NetAddress(bound.address, bound.port);
    // The menus' background; the globals own it.
    global->backgroundContext = new ContextBlender;
    // The screen the net manager returns to.
    global->contextManager->push(&below);
    turn();
    // A recording left by an earlier run would otherwise be played by the test that expects none.
    std::filesystem::remove(recordingPath());
  }

  void TearDown() override {
    // The defaults are static and outlive the fixture, so they are put back for whatever runs next
    // in this process.
    ContextNetManager::lanDefaults = {};
    std::filesystem::remove(recordingPath());
    // The globals may be gone already: one test deletes them itself. Otherwise a screen that is
    // still live is deleted here, and deleting a null pointer does nothing when none is. The
    // context below is a member of the fixture and must leave the stack before the fixture is
    // destroyed.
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
    // Goes through the same entry point as the settings screen and then finds the screen in the
    // game globals. The turn means that callers see the state after one tick, not the state
    // straight after construction; tests that must change something before the first tick call
    // startNetManager() themselves.
    ContextGameSettings::startNetManager(gameType, false, false);
    auto* made = dynamic_cast<ContextNetManager*>(gameGlobal()->netManager);
    EXPECT_NE(nullptr, made) << "the seam makes the real screen";
    turn();
    return *made;
  }

  void turn() { engine->frame(global->contextManager); }
  // The condition is tested before each turn and once more after the last, so one that holds
  // already costs no turn. False means that it still did not hold after maxTurns turns.
  bool turnUntil(const std::function<bool()>& done, int maxTurns = 600) {
    for (int i = 0; i < maxTurns; ++i) {
      if (done()) return true;
      turn();
    }
    return done();
  }
  // One turn whose step is the given seconds.
  void longTurn(double seconds) {
    // The engine cuts a step to maxFrameStep, so the cap is raised above the jump first: for 5.1
    // seconds it becomes 6.1. Without that the time limits under test would see a much shorter
    // step. The normal cap of 0.5 comes back afterwards.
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
  // Compares whole lines: a line that merely contains the text does not count.
  static bool shows(const ContextNetManager& screen, const UString& line) {
    const std::vector<UString> lines = linesOf(screen);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // Compares the whole logged text, so callers give it with its function prefix.
  static bool logged(const LogCapture& log, const std::string& text) {
    const std::vector<std::string> texts = log.texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  // The screen can take a button away by hiding or by disabling it; it counts as offered only when
  // neither is set.
  static bool isShown(const MenuItemButton& button) { return !button.bHidden && !button.bDisabled; }
  bool isLive(const ContextNetManager& screen) const { return gameGlobal()->netManager == &screen; }

  // The host UID of the client recorded last.
  std::uint32_t recordedHostUID = 0;
  // Plays a solo game for the given turns, which the screen records, then quits, or ends it in a
  // game over that the recording carries.
  void recordSoloGame(int turns, bool bGameOver = false) {
    // Starts the game, waits for play, lets it run for the turns and then ends it in one of two
    // ways. It returns only once the screen is gone, so a following open() finds the place in the
    // game globals empty.
    ContextGameSettings::startNetManager(NetRole::GAME_LOCAL, false, false);
    auto& screen = *static_cast<ContextNetManager*>(gameGlobal()->netManager);
    ASSERT_TRUE(turnUntil([&] { return stateOf(screen) == State::PLAY; }));
    ASSERT_NE(nullptr, screen.client->netRecorder) << "every game but a playback is recorded";
    // Read while the client lives, because the screen drops its client when the game ends. The
    // playback test compares it with the UID that the recording brings back.
    recordedHostUID = screen.client->hostUID;
    for (int i = 0; i < turns; ++i) turn();
    ASSERT_NE(nullptr, screen.client->root);
    if (bGameOver) {
      // The state change is sent by the server's controller and travels to the client like any
      // other call, so it ends up in the recording. Setting quitReason on the client, as the other
      // branch does, leaves no such trace. asRole makes the server the acting role for the call.
      reptest::asRole(*screen.server,
                      [&] { controller(*screen.server)->rpcSetState(GameController::STATE_LEAVE, 0.0); });
      ASSERT_TRUE(turnUntil([&] { return stateOf(screen) == State::STOP; }));
      ASSERT_TRUE(shows(screen, u"Game over."));
    } else {
      screen.client->quitReason = NetRole::QUIT_USER;
    }
    // In the first turn the screen notices the quit reason and finishes; in the second it is taken
    // off the stack, and a hall of fame may take its place.
    turn();
    turn();
    // A solo game over opens the hall of fame, which would stay on top for good; it is closed by
    // hand. After a user quit the cast gives null and nothing is done.
    if (auto* hallOfFame = dynamic_cast<ContextHallOfFame*>(global->contextManager->getTop())) {
      hallOfFame->bFinished = true;
      turn();
    }
    ASSERT_EQ(nullptr, gameGlobal()->netManager);
  }

  // Draw calls of the screen.
  std::size_t drawsOf(ContextNetManager& screen) {
    // The call comes from outside an engine turn, so the scene that a turn would begin has to be
    // begun and ended here. The records are cleared just before, so that only the draws of this
    // one render() are counted.
    graphics->dxDevice->BeginScene();
    device->clearRecords();
    screen.render();
    const std::size_t draws = device->draws().size();
    graphics->dxDevice->EndScene();
    return draws;
  }

  // --- other computers: screens beside the stack, each ticked after every engine turn with the
  // game globals pointing at it, so that its roles' hooks reach it.
  std::unique_ptr<ContextNetManager> makeMachine(std::int32_t gameType, bool bDoNotMatch = false) {
    // The pointer to the live screen is taken out while the new one is constructed and put back
    // afterwards, so a second screen can exist without displacing the first. The caller owns the
    // result, while the list keeps a bare pointer: call forget() before destroying a machine if
    // more steps follow.
    Context* live = std::exchange(gameGlobal()->netManager, nullptr);
    auto made = std::make_unique<ContextNetManager>(gameType, false, bDoNotMatch);
    gameGlobal()->netManager = live;
    machines.push_back(made.get());
    return made;
  }
  // Only takes the machine off the list and does not destroy it. A machine that is forgotten but
  // kept alive is no longer ticked, which serves as a player who stands still.
  void forget(const ContextNetManager& machine) { std::erase(machines, &machine); }
  // The engine turn comes first and moves the clock on; then each machine is ticked with the game
  // globals pointing at it, and the former pointer is restored after each. The ticks are given
  // zeros, yet the machines' time limits run out, since those follow the clock.
  void step() {
    turn();
    for (ContextNetManager* machine : machines) {
      Context* live = std::exchange(gameGlobal()->netManager, machine);
      machine->tick(0.0, 0.0);
      gameGlobal()->netManager = live;
    }
    // The fake clock does not wait for anybody, so without the pause the steps could run out
    // before another process had answered.
    if (bRealTime) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The counterpart of turnUntil() for tests with machines, with the same rule: test first, then
  // step.
  bool stepUntil(const std::function<bool()>& done, int maxSteps = 900) {
    for (int i = 0; i < maxSteps; ++i) {
      if (done()) return true;
      step();
    }
    return done();
  }
  // One step whose length is the given seconds.
  void longStep(double seconds) {
    // Works like longTurn(), but with steps, so the machines see the jump as well: the first
    // step's wait takes it in and the second has it as its length.
    engine->maxFrameStep = seconds + 1.0;
    clock.advanceSeconds(seconds);
    step();
    step();
    engine->maxFrameStep = 0.5;
  }

  // --- the scripted master server
  struct Datagram {
    Bytes bytes;
    platform::Ipv4Endpoint from;
  };
  // What reached it since the last call, oldest first.
  std::vector<Datagram> drainMaster() { return drain(master); }
  // Reads until receiveFrom() gives a negative result, which on a non-blocking socket is how an
  // empty queue shows. An empty datagram has length 0 and is still kept. The socket must have been
  // made non-blocking.
  static std::vector<Datagram> drain(platform::UdpSocket& socket) {
    std::vector<Datagram> found;
    std::uint8_t buffer[2048];
    platform::Ipv4Endpoint from;
    for (long got; (got = socket.receiveFrom(buffer, sizeof buffer, from)) >= 0;)
      found.push_back({Bytes(buffer, buffer + got), from});
    return found;
  }
  // The heartbeats among them.
  std::vector<MasterServerCodec::Heartbeat> heartbeatsAtMaster() {
    // Empties the socket and drops the datagrams of other kinds. Each call therefore counts only
    // what came since the one before, and a test that cares about probes or unregistering must use
    // drainMaster() instead.
    std::vector<MasterServerCodec::Heartbeat> found;
    for (const Datagram& datagram : drainMaster())
      if (auto heartbeat = heartbeatOf(datagram.bytes)) found.push_back(*heartbeat);
    return found;
  }
  void sendFromMaster(const Packet& packet, const NetAddress& to) {
    // Only the port is taken from the given address; the datagram goes to loopback, because the
    // screen's socket need not be bound to an address that can be sent to.
    ASSERT_EQ(0, master.sendTo(packet.getData(), static_cast<std::size_t>(packet.getLength()),
                               {NetAddress::LOOPBACK, to.getPort()}));
  }
  // The screen's heartbeat, answered with a registration reply of the interval.
  void registerMachine(ContextNetManager& screen, double interval) {
    // Takes the heartbeat off the socket as well, so later counts start from nothing. A test that
    // has already read the first heartbeat must send its reply itself, or this check fails.
    ASSERT_FALSE(heartbeatsAtMaster().empty());
    Packet reply(PACKET_FILTER_1, 64);
    MasterServerCodec::writeRegistrationReply(reply, interval);
    sendFromMaster(reply, screen.link.masterConnection->address);
    // Any state after registering will do, since the next one depends on how the machine was made.
    ASSERT_TRUE(stepUntil([&] { return stateOf(screen) != State::REGISTERING; }));
  }

  Context below;
  // Not owned; the tests hold the machines.
  std::vector<ContextNetManager*> machines;
  platform::UdpSocket master;
  // Steps leave the other processes a moment.
  bool bRealTime = false;
};

// Runs each game on this computer from its start to its end and checks the state, the texts and
// the objects at each stage. Of the three cases only the solo game over leads to the hall of fame:
// a user quit does not, nor does a game over with two players.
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
    // Any value but -1 will do, so that the reset by the new screen can be seen.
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
    // The server's limit equals the number of local players, so nobody else can get in: 1 for a
    // solo game, 2 for two players.
    const std::size_t players = c.gameType == NetRole::GAME_DOUBLE ? 2 : 1;
    EXPECT_EQ(players, screen.server->nodes.size());
    EXPECT_EQ(static_cast<std::int32_t>(players), screen.server->maxNodes);
    EXPECT_EQ(c.gameType == NetRole::GAME_DOUBLE, screen.secondClient != nullptr);
    if (screen.secondClient) {
      EXPECT_TRUE(screen.secondClient->bSecondClient);
      // The second client may connect later than the moment when the screen goes to play, so it is
      // waited for.
      EXPECT_TRUE(turnUntil([&] { return !screen.secondClient->nodes.empty(); }));
    }
    ASSERT_TRUE(turnUntil([&] { return screen.client->root != nullptr; })) << "the world reached the client";
    turn();
    EXPECT_FALSE(screen.bShowPointer);
    EXPECT_FALSE(screen.bNavigation);
    EXPECT_EQ(nullptr, screen.underlay) << "no menu background in play";

    // Set away from zero, so that the zero expected after the end must have come from the screen.
    global->contextManager->transitionOverlay->target = 1.0f;
    // The screen reads the reason at its next tick, writes its text, drops the roles and finishes,
    // all within the one turn that follows.
    screen.client->quitReason = c.quitReason;
    turn();
    EXPECT_TRUE(shows(screen, c.reasonText));
    EXPECT_TRUE(shows(screen, u"Stop."));
    EXPECT_TRUE(screen.bFinished) << "games on this computer close at the end";
    EXPECT_FALSE(screen.client);
    EXPECT_FALSE(screen.server);
    EXPECT_EQ(0.0f, global->contextManager->transitionOverlay->target);
    EXPECT_TRUE(logged(log, "ContextNetManager::reset(): Reset OK."));

    // A finished screen is still on the stack after the turn in which it finished; this turn
    // removes it.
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

// Player 2 of a game on this computer is the next player of the players screen, or the current
// player's name numbered 2 when nobody else is listed: never a double the server has to number.
TEST_F(NetManagerTest, TheSecondPlayerOnThisComputerIsTheNextListedPlayer) {
  // Profiles with real names are needed here, so the file manager takes the place of the harness's
  // one until the end of the test.
  ProfileFileInUse inUse;
  ProfileManager& profiles = *global->profileManager;
  while (profiles.getProfileCount() > 0) profiles.deleteProfile(0);
  struct Case {
    std::vector<const char16_t*> listed;
    std::int32_t current;
    std::set<UString> players;
  };
  // The second player is the one after the current index, and the list wraps round. With three
  // listed and index 2 current, the next is index 0, so Cy plays with Ann. With only Ann listed
  // the next would be Ann herself, so the second is called "Ann 2".
  const Case cases[] = {
      {{u"Ann"}, 0, {u"Ann", u"Ann 2"}},
      {{u"Ann", u"Bea", u"Cy"}, 0, {u"Ann", u"Bea"}},
      {{u"Ann", u"Bea", u"Cy"}, 2, {u"Cy", u"Ann"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.listed.front()) + " and " + std::to_string(c.listed.size() - 1) + " more");
    while (profiles.getProfileCount() > 0) profiles.deleteProfile(0);
    for (const char16_t* name : c.listed) profiles.addProfile(name);
    // Set after the profiles are added, as the index must point into the finished list.
    profiles.currentProfile = c.current;
    ContextNetManager& screen = open(NetRole::GAME_DOUBLE);
    ASSERT_TRUE(turnUntil([&] { return stateOf(screen) == State::PLAY && screen.server->nodes.size() == 2; }));
    // A set, because the order in which the two clients reach the server does not matter here.
    std::set<UString> players;
    for (const auto& node : screen.server->nodes) players.insert(node->playerName);
    EXPECT_EQ(c.players, players);
    screen.client->quitReason = NetRole::QUIT_USER;
    turn();
    turn();
  }
}

TEST_F(NetManagerTest, LocalGamesRunOverLoopbackSocketsToo) {
  // Must be set before the screen is opened, since the connections are made with it.
  engine->pXafNetwork->bEmulateLocalhost = false;
  ContextNetManager& screen = open(NetRole::GAME_DOUBLE);
  EXPECT_FALSE(screen.server->connection->bEmulated);
  // The server takes each client once the client's first datagram has come.
  ASSERT_TRUE(turnUntil([&] {
    // Over sockets the connections take several turns, so the state alone is not enough: the
    // second client must have its node and the server must know both players.
    return stateOf(screen) == State::PLAY && !screen.secondClient->nodes.empty() && screen.server->nodes.size() == 2;
  }));
}

// Holds the clients off by a full server and follows the time limit from its run to its end, for
// one player and for two. An end by the limit is neither a game over nor a way to the hall of
// fame.
TEST_F(NetManagerTest, AClientThatNeverConnectsStopsTheScreenAfterFiveSeconds) {
  for (const std::int32_t gameType : {NetRole::GAME_LOCAL, NetRole::GAME_DOUBLE}) {
    SCOPED_TRACE(gameType);
    // open() is avoided because its turn could already let the client in; the server must be full
    // before the first tick.
    ContextGameSettings::startNetManager(gameType, false, false);
    auto& screen = *static_cast<ContextNetManager*>(gameGlobal()->netManager);
    // A full server refuses the players.
    screen.server->maxNodes = 0;
    // These turns take less than five seconds together, so the limit must still be running
    // afterwards.
    for (int i = 0; i < 120; ++i) turn();
    EXPECT_EQ(State::WAITING_FOR_LOCAL_CLIENT, stateOf(screen));
    EXPECT_TRUE(shows(screen, u"CLIENT failure: The server is full."));
    EXPECT_FALSE(screen.percentageBar->bHidden);
    EXPECT_NEAR(5.0 - screen.time, screen.timeoutLeft, 1e-9) << "the limit runs on the screen's clock";
    // The bar shows the share of the limit that is left: after 2 seconds 3 are left, and 3 / 5
    // gives 0.6.
    EXPECT_NEAR(screen.timeoutLeft / 5.0, screen.percentageBar->getValue(), 1e-6);
    EXPECT_GT(screen.percentageBar->getValue(), 0.0f);
    EXPECT_LT(screen.percentageBar->getValue(), 1.0f);

    // The extra tenth of a second puts the step clearly past the limit.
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
  // The second round starts from the Try again click at the end of the first, and must go through
  // the same stages.
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    EXPECT_EQ(State::PLAY, stateOf(screen)) << "straight to play";
    // The whole list is compared, which in the second round also proves that the lines of the
    // first are gone.
    EXPECT_EQ((std::vector<UString>{u"Play!"}), linesOf(screen));
    EXPECT_FALSE(screen.server);
    EXPECT_EQ(nullptr, screen.client->netRecorder) << "a playback records nothing over what it plays";
    ASSERT_TRUE(turnUntil([&] { return screen.client->root != nullptr; })) << "the recorded world comes back";
    EXPECT_EQ(recordedHostUID, screen.client->hostUID) << "the recorded player's view, with his HUD";
    ASSERT_TRUE(turnUntil([&] { return stateOf(screen) == State::STOP; }));
    EXPECT_TRUE(shows(screen, u"Playback finished."));
    EXPECT_FALSE(screen.bFinished) << "a playback keeps the screen";
    EXPECT_TRUE(isShown(*screen.tryAgainButton));
    EXPECT_TRUE(screen.percentageBar->bHidden);
    turn();
    EXPECT_TRUE(isLive(screen));
    EXPECT_TRUE(screen.bShowPointer);
    EXPECT_GT(drawsOf(screen), 0u) << "the menu";
    // Stands for a mouse click: the screen looks at the flag in its next tick and starts anew.
    screen.tryAgainButton->bClicked = true;
    turn();
  }
}

// The recording of a game that ended in a game over carries it to its last packet; played back,
// it ends as a playback all the same.
TEST_F(NetManagerTest, ARecordedGameOverPlaysBackToThePlaybacksEnd) {
  // With true the recording holds the call that ends the game, which the client executes again
  // during playback.
  recordSoloGame(90, true);
  ContextNetManager& screen = open(NetRole::GAME_PLAYBACK);
  ASSERT_TRUE(turnUntil([&] { return stateOf(screen) == State::STOP; }));
  // The full list shows that "Game over." does not appear, although the recorded call is played.
  EXPECT_EQ((std::vector<UString>{u"Play!", u"Playback finished.", u"Stop."}), linesOf(screen));
  EXPECT_FALSE(screen.bFinished) << "a playback keeps the screen";
}

TEST_F(NetManagerTest, AMissingRecordingEndsThePlaybackAtOnce) {
  ContextNetManager& screen = open(NetRole::GAME_PLAYBACK);
  // SetUp removed the recording, so there is nothing to play. The small limit of ten turns tells
  // an immediate end from one that waits out a time limit.
  ASSERT_TRUE(turnUntil([&] { return stateOf(screen) == State::STOP; }, 10));
  EXPECT_EQ((std::vector<UString>{u"Play!", u"Playback finished.", u"Stop."}), linesOf(screen));
  EXPECT_TRUE(isShown(*screen.tryAgainButton));
  EXPECT_FALSE(screen.bFinished);
  screen.cancelButton->bClicked = true;
  // One turn for the screen to read the button and finish, one more to take it off the stack.
  turn();
  turn();
  EXPECT_EQ(&below, global->contextManager->getTop());
}

TEST_F(NetManagerTest, ButtonsAreNotReadWhileTheLocalClientPlays) {
  // Leaves a recording behind, without which the playback round would end before it reached play.
  recordSoloGame(30);
  for (const std::int32_t gameType : {NetRole::GAME_LOCAL, NetRole::GAME_PLAYBACK}) {
    SCOPED_TRACE(gameType);
    ContextNetManager& screen = open(gameType);
    ASSERT_TRUE(turnUntil([&] { return stateOf(screen) == State::PLAY && screen.client->root; }));
    // Kept only for comparison: a restart would make another client, so the same pointer after the
    // turn means that Try again was not acted on.
    GameClient* playing = screen.client.get();
    screen.cancelButton->bClicked = true;
    screen.tryAgainButton->bClicked = true;
    turn();
    EXPECT_FALSE(screen.bFinished);
    EXPECT_EQ(playing, screen.client.get()) << "no new start";
    // The screen clears a click that it reads; flags that are still set show that it did not look
    // at the buttons at all.
    EXPECT_TRUE(screen.cancelButton->bClicked && screen.tryAgainButton->bClicked) << "left unread";

    // A screen that is finished draws neither the roles nor the menu.
    EXPECT_GT(drawsOf(screen), 0u);
    // Set directly and rendered before the next turn, as the screen is removed in that turn.
    screen.bFinished = true;
    EXPECT_EQ(0u, drawsOf(screen));
    turn();
    EXPECT_EQ(nullptr, gameGlobal()->netManager);
  }
}

// Goes through the game types and checks what the screen does to the music and to the pause flag
// when it is activated, when it is activated again after being covered, and when it is removed.
// Only the network games go on ticking while paused.
TEST_F(NetManagerTest, MusicAndTickingWhilePausedFollowTheGameType) {
  XafAudio& audio = *engine->pXafAudio;
  for (const std::int32_t gameType : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(gameType);
    const bool bNetworkGame = gameType == NetRole::GAME_LAN || gameType == NetRole::GAME_INTERNET;
    audio.setCurrentMusic(musicOf(u"musicGame1"));
    // Set to the opposite of what is expected, so that the right value afterwards must come from
    // the screen.
    engine->bTickWhilePaused = !bNetworkGame;
    ContextNetManager& screen = open(gameType);
    EXPECT_EQ(nullptr, audio.pCurrentMusic) << "the music fades out and is no longer current";
    EXPECT_EQ(bNetworkGame, engine->bTickWhilePaused);

    // Covered and shown again: a later activation leaves the music alone.
    auto* cover = new Context;
    // The manager deletes the cover once it is finished, so the test does not.
    cover->bAutoDelete = true;
    global->contextManager->push(cover);
    turn();
    // Another music and the opposite flag are put in while the screen is covered. On its return
    // the flag must be set again but the music left as it is, so the two are seen to follow
    // different rules.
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

// Walks the whole path from the game modes over the career menu into play twice: first for a
// player with no save, then for the same player with one. The save is what changes the choice in
// the menu and the start of the session.
TEST_F(NetManagerTest, FlySoloGoesThroughTheCareerMenuIntoPlayForANewOrAContinuedMission) {
  ProfileFileInUse inUse;
  ProfileManager& profiles = *global->profileManager;
  while (profiles.getProfileCount() > 0) profiles.deleteProfile(0);
  profiles.addProfile(u"Ann");
  auto* modes = new ContextStartGame;
  global->contextManager->push(modes);
  turn();
  // Next on the game modes with "Fly solo" chosen, then Next on the career menu.
  auto flySolo = [&]() -> ContextCareer& {
    // The first turn reads the click and opens the career menu; the second, further down, gives
    // that menu its own first tick before the test looks at its choices.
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
    // Play alone does not mean that the world has arrived, so the client's root is waited for as
    // well.
    EXPECT_TRUE(turnUntil([&] { return stateOf(*screen) == State::PLAY && screen->client->root; }));
    turn();
    return *screen;
  };
  // The server's root belongs to the running session and goes with it. It must be fetched again
  // for each game, and nothing reached through it may be used once the game has ended.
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
  // Works out the planet and the wave within it from the wave number, so that all three agree in
  // the save.
  ASSERT_TRUE(GameController::locateWave(controller.wave, controller.planet, controller.waveInPlanet));
  // An unlikely score, so that finding it again later can only come from the save.
  player->score = 4321;
  Packet save(PACKET_FILTER_1);
  // The controller writes first and the player second into one packet. The parts follow one
  // another without names here, so the order is part of the format.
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
  // The former root died with the first game; this is the new session's.
  root = serverRoot(continued);
  ASSERT_NE(nullptr, root);
  ASSERT_TRUE(root->savedGames[SAVEGAME_WAVE]) << "the session took the wave save";
  EXPECT_EQ(2, root->gameController->wave) << "restored";
  // The player joins after the world is there, so he may still be missing at this point; the
  // condition checks for him before reading the score.
  ASSERT_TRUE(turnUntil([&] { return soloPlayer(*root) && soloPlayer(*root)->score == 4321; }));
  EXPECT_TRUE(profiles.hasSavegame(SAVEGAME_WAVE)) << "kept for the next Continue";
  continued.client->quitReason = NetRole::QUIT_USER;
  turn();
  turn();
  modes->bFinished = true;
  turn();
}

// Deletes the globals while a two-player game is running and checks that the screen goes with them
// and still resets its roles.
TEST_F(NetManagerTest, TheGlobalsTakeALiveScreenWithThem) {
  ContextNetManager& screen = open(NetRole::GAME_DOUBLE);
  ASSERT_TRUE(turnUntil([&] { return stateOf(screen) == State::PLAY && screen.client->root; }));
  LogCapture log;
  // The context below is part of the fixture and not made with new, so it must be out of the stack
  // before the globals are deleted.
  global->contextManager->removeChild(&below);
  deleteGlobals();
  // TearDown relies on this null to skip its own clean-up of the stack.
  EXPECT_EQ(nullptr, global);
  EXPECT_TRUE(logged(log, "ContextNetManager::reset(): Reset OK."));
}

// Follows one LAN game from the search for a server to hosting, then lets a second one find it.
// The same game type serves both sides: which one hosts is decided by whether anybody answers the
// broadcast.
TEST_F(NetManagerTest, ALanGameWithoutAServerServesItAndTheNextOneJoinsIt) {
  const std::uint16_t port = ContextNetManager::lanDefaults.port;
  auto first = makeMachine(NetRole::GAME_LAN);
  EXPECT_EQ(State::WAITING_FOR_LOCAL_CLIENT, stateOf(*first));
  EXPECT_EQ(NetAddress(0x7fffffff, port), first->peerAddress);
  EXPECT_EQ(first->link.masterConnection.get(), first->client->connection) << "the client broadcasts from it";
  EXPECT_FALSE(first->server);

  // Nobody answers within five seconds.
  longStep(4.9);
  EXPECT_EQ(State::WAITING_FOR_LOCAL_CLIENT, stateOf(*first));
  // 4.9 and 0.2 seconds make 5.1, just past the five second limit, after the check above has shown
  // that it does not end early.
  longStep(0.2);
  ASSERT_EQ(State::WAITING_FOR_REMOTE_CLIENT, stateOf(*first));
  EXPECT_TRUE(shows(*first, u"No replies. Creating server..."));
  EXPECT_TRUE(shows(*first, u"Waiting for remote client..."));
  EXPECT_TRUE(first->bHostHere);
  ASSERT_TRUE(first->server);
  // The server takes the known LAN port on every local address, which is where the broadcast of a
  // later game arrives.
  EXPECT_EQ(NetAddress(NetAddress::ANY, port), first->server->connection->address);
  EXPECT_EQ(4, first->server->maxNodes);
  EXPECT_TRUE(isShown(*first->tryAgainButton));
  EXPECT_TRUE(first->percentageBar->bHidden) << "no limit on a LAN";
  longStep(60.0);
  EXPECT_EQ(State::WAITING_FOR_REMOTE_CLIENT, stateOf(*first)) << "it waits as long as it takes";
  EXPECT_FALSE(first->client) << "the local client comes after the remote one";

  // A second game finds it by the broadcast; the first game's own client follows.
  auto second = makeMachine(NetRole::GAME_LAN);
  // Both states and the node count are needed: the second game can be in play before the host's
  // own client has joined the server.
  ASSERT_TRUE(stepUntil([&] {
    return stateOf(*first) == State::PLAY && stateOf(*second) == State::PLAY && first->server->nodes.size() == 2;
  }));
  EXPECT_FALSE(second->server);
  // The client began with the broadcast address and now has the address of the server that
  // answered.
  EXPECT_EQ(NetAddress(NetAddress::LOOPBACK, port), second->client->getConnectAddress()) << "the answering server";
  ASSERT_EQ(2u, first->server->nodes.size());
  // Nodes are listed in the order in which they joined, so the first must carry the port of the
  // second game's socket.
  EXPECT_EQ(second->link.masterConnection->address.getPort(), first->server->nodes[0]->address.getPort())
      << "the remote client came first";
  EXPECT_NE(first->link.masterConnection.get(), first->client->connection) << "the host's client has its own";
  EXPECT_TRUE(shows(*first, u"Play!"));
}

// A LAN game over: the host's own client hears of it first, and the host's server stays until the
// other player has executed it too and left, so both are told "Game over."; a player who never
// leaves holds the server five seconds at most.
TEST_F(NetManagerTest, ALanGameOverReachesEveryPlayerBeforeTheHostsServerGoes) {
  // Both rounds use the same LAN port, so host and guest are local to the loop body and are gone
  // before the next round starts.
  for (const bool bGuestLeaves : {true, false}) {
    SCOPED_TRACE(bGuestLeaves ? "the guest leaves" : "the guest stands still");
    auto host = makeMachine(NetRole::GAME_LAN);
    // Past the five second search, so this machine hosts and the guest finds it.
    longStep(5.1);
    ASSERT_EQ(State::WAITING_FOR_REMOTE_CLIENT, stateOf(*host));
    auto guest = makeMachine(NetRole::GAME_LAN);
    ASSERT_TRUE(stepUntil([&] {
      return stateOf(*host) == State::PLAY && stateOf(*guest) == State::PLAY && host->server->countNodes() == 2 &&
             host->client->root && guest->client->root;
    }));
    // From here on the guest is not ticked, so it neither executes the game over nor leaves.
    if (!bGuestLeaves) forget(*guest);

    // Called on the server, so the state change goes out to both clients.
    reptest::asRole(*host->server, [&] { controller(*host->server)->rpcSetState(GameController::STATE_LEAVE, 0.0); });
    ASSERT_TRUE(stepUntil([&] { return stateOf(*host) == State::STOP; }));
    EXPECT_TRUE(shows(*host, u"Game over."));
    EXPECT_FALSE(host->client);
    ASSERT_TRUE(host->server) << "the server outlasts the host's own game over";
    if (bGuestLeaves) {
      int steps = 0;
      // The count rises only while the server is alive, and the wait gives up at 121. As 120 steps
      // are shorter than the five seconds, a server that went by the time limit would fail the
      // check below.
      ASSERT_TRUE(stepUntil([&] { return !host->server || ++steps > 120; }));
      EXPECT_LE(steps, 120) << "the server went once the guest had left, not at the time limit";
      EXPECT_EQ(State::STOP, stateOf(*guest));
      EXPECT_TRUE(shows(*guest, u"Game over."));
      EXPECT_FALSE(shows(*guest, u"Disconnected from server."));
      forget(*guest);
    } else {
      // One second before the limit and then 1.1 seconds more, which ends a tenth past it; the
      // server must be there at the first point and gone at the second.
      longStep(ContextNetManager::SERVER_LINGER_SECONDS - 1.0);
      EXPECT_TRUE(host->server);
      longStep(1.1);
      EXPECT_FALSE(host->server) << "nobody holds the server longer";
    }
    // The remaining time is back at zero in both cases, also when the server went early.
    EXPECT_EQ(0.0, host->serverLingerLeft);
    // The host is destroyed at the end of the loop body, so its pointer must leave the list before
    // the next round steps.
    forget(*host);
  }
}

TEST_F(NetManagerTest, ALanServerOnATakenPortStopsWithItsFailure) {
  const std::uint16_t port = ContextNetManager::lanDefaults.port;
  // Another program holds the port and answers nothing.
  platform::UdpSocket holder;
  // Bound to the same address and port that the screen's server will ask for, which makes its
  // bind() fail.
  ASSERT_EQ(0, holder.open());
  ASSERT_EQ(0, holder.bind({NetAddress::ANY, port}));
  LogCapture log;
  auto screen = makeMachine(NetRole::GAME_LAN);
  longStep(5.1);
  EXPECT_TRUE(shows(*screen, u"No replies. Creating server..."));
  const std::string failure = "bind() to 0.0.0.0:" + std::to_string(port) + " failed with error WSAEADDRINUSE.";
  EXPECT_TRUE(shows(*screen, fromUtf8("SERVER failure: " + failure)));
  const std::vector<std::string> lines = log.texts();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    // Only the end is compared, because the log puts its own prefix before the warning.
    return line.ends_with("WARNING: " + failure);
  })) << "the reason in the log";
  EXPECT_EQ(State::STOP, stateOf(*screen));
  EXPECT_TRUE(isShown(*screen->tryAgainButton));
  EXPECT_FALSE(screen->bFinished) << "a LAN game keeps the screen";
  // After the failure both the server and the screen's own socket are released, so that Try again
  // can start from nothing.
  EXPECT_FALSE(screen->server);
  EXPECT_FALSE(screen->link.masterConnection);

  // The program runs on: once the port is free, Try again serves it.
  holder.close();
  // Starts the whole search again: the client broadcasts first, and only after another five silent
  // seconds does the server try the port.
  screen->tryAgainButton->bClicked = true;
  step();
  EXPECT_EQ(State::WAITING_FOR_LOCAL_CLIENT, stateOf(*screen));
  longStep(5.1);
  EXPECT_EQ(State::WAITING_FOR_REMOTE_CLIENT, stateOf(*screen));
}

// The master server hears the heartbeats but never answers. Each attempt lasts three seconds, and
// the end of the first and of the second sends the next heartbeat.
TEST_F(NetManagerTest, RegistrationGivesUpAfterThreeSilentAttempts) {
  auto screen = makeMachine(NetRole::GAME_INTERNET);
  EXPECT_EQ(State::REGISTERING, stateOf(*screen));
  EXPECT_TRUE(shows(*screen, u"Registering..."));
  EXPECT_FALSE(screen->percentageBar->bHidden);
  // Making the machine has already sent the first heartbeat, which the first round of the loop
  // checks.
  std::vector<MasterServerCodec::Heartbeat> sent = heartbeatsAtMaster();
  for (int attempt = 1; attempt <= 3; ++attempt) {
    SCOPED_TRACE(attempt);
    ASSERT_EQ(1u, sent.size()) << "one heartbeat for each attempt";
    EXPECT_TRUE(sent[0].bReplyRequested);
    EXPECT_FALSE(sent[0].bServer);
    // 2.9 seconds are within the attempt and 0.2 more pass its end, so each round proves both that
    // it does not end early and that it does end.
    longStep(2.9);
    EXPECT_TRUE(heartbeatsAtMaster().empty());
    EXPECT_FALSE(shows(*screen, formatString(u"Attempt %d: No response.", attempt)));
    longStep(0.2);
    EXPECT_TRUE(shows(*screen, formatString(u"Attempt %d: No response.", attempt)));
    // What the end of this attempt sent, for the next round to check; after the third it must be
    // empty.
    sent = heartbeatsAtMaster();
    if (attempt < 3) {
      EXPECT_EQ(State::REGISTERING, stateOf(*screen));
    }
  }
  EXPECT_TRUE(sent.empty()) << "three heartbeats in all, over nine seconds";
  EXPECT_TRUE(shows(*screen, u"Try running the network wizard again."));
  EXPECT_EQ(State::STOP, stateOf(*screen));
  EXPECT_TRUE(isShown(*screen->tryAgainButton));
  EXPECT_FALSE(screen->bFinished);
  // Far longer than an attempt, to show that a stopped screen sends nothing more.
  longStep(20.0);
  EXPECT_TRUE(heartbeatsAtMaster().empty());
}

TEST_F(NetManagerTest, AnErrorReplyShowsItsTextAndStops) {
  auto screen = makeMachine(NetRole::GAME_INTERNET);
  // Proves that the screen has registered and empties the socket.
  ASSERT_FALSE(heartbeatsAtMaster().empty());
  // A stranger's datagram is not the master server's.
  platform::UdpSocket stranger;
  ASSERT_EQ(0, stranger.open());
  ASSERT_EQ(0, stranger.bind({NetAddress::LOOPBACK, 0}));
  Packet error(PACKET_FILTER_1, 64);
  // The %s belongs to the reply's text. It must come out unchanged, which shows that the text is
  // put into the message as it is and not used as a format itself.
  MasterServerCodec::writeErrorReply(error, u"Old version 100%s");
  ASSERT_EQ(0, stranger.sendTo(error.getData(), static_cast<std::size_t>(error.getLength()),
                               {NetAddress::LOOPBACK, screen->link.masterConnection->address.getPort()}));
  // A few steps in which the screen can read the datagram and drop it for its wrong sender.
  for (int i = 0; i < 5; ++i) step();
  EXPECT_EQ(State::REGISTERING, stateOf(*screen));

  // The very same bytes, now from the right address, so the sender alone makes the difference.
  sendFromMaster(error, screen->link.masterConnection->address);
  ASSERT_TRUE(stepUntil([&] { return stateOf(*screen) == State::STOP; }, 50));
  EXPECT_TRUE(shows(*screen, u"Received error: Old version 100%s"));
  EXPECT_TRUE(isShown(*screen->tryAgainButton));
  EXPECT_FALSE(shows(*screen, u"Successful registration!"));
}

// Follows a registered game through its wait: the offer to start anyway after ten seconds, the
// regular heartbeat after the interval, and a match that comes later still. The steps add up on
// one clock, so changing one shifts the checks after it.
TEST_F(NetManagerTest, WaitingForAMatchOffersStartAnywayAndStillTakesALaterMatch) {
  auto screen = makeMachine(NetRole::GAME_INTERNET);
  registerMachine(*screen, 20.0);
  EXPECT_TRUE(shows(*screen, u"Successful registration!"));
  ASSERT_EQ(State::WAITING_FOR_MATCH, stateOf(*screen));
  EXPECT_TRUE(shows(*screen, u"Waiting for match..."));
  EXPECT_EQ(20.0, screen->link.heartbeatInterval);

  // 9.9 and 0.2 seconds make 10.1, just past the ten seconds after which the offer appears.
  longStep(9.9);
  EXPECT_FALSE(shows(*screen, u"No suitable games found."));
  EXPECT_FALSE(isShown(*screen->startAnywayButton));
  longStep(0.2);
  EXPECT_EQ((std::vector<UString>{u"Registering...", u"Successful registration!", u"Waiting for match...",
                                  u"No suitable games found.", u"You can either wait here for another player,",
                                  u"or start playing anyway and be joined later."}),
            linesOf(*screen));
  EXPECT_TRUE(isShown(*screen->startAnywayButton));
  EXPECT_EQ(State::WAITING_FOR_MATCH, stateOf(*screen)) << "waiting goes on";

  // The interval passes: a heartbeat without flags.
  EXPECT_TRUE(heartbeatsAtMaster().empty());
  // With the 10.1 seconds before, this makes 20.1, just past the 20 second interval from the
  // reply, so exactly one heartbeat is due.
  longStep(10.0);
  const std::vector<MasterServerCodec::Heartbeat> waiting = heartbeatsAtMaster();
  ASSERT_EQ(1u, waiting.size());
  EXPECT_FALSE(waiting[0].bReplyRequested);
  EXPECT_FALSE(waiting[0].bServer);

  // A match with a host elsewhere.
  platform::UdpSocket host;
  ASSERT_EQ(0, host.open());
  ASSERT_EQ(0, host.bind({NetAddress::LOOPBACK, 0}));
  ASSERT_EQ(0, host.setNonBlocking());
  platform::Ipv4Endpoint hostEnd;
  ASSERT_EQ(0, host.getLocalEndpoint(hostEnd));
  // The socket's real address, which the screen must show, probe and finally join.
  const NetAddress hostAddress(hostEnd.address, hostEnd.port);
  Packet notice(PACKET_FILTER_1, 64);
  // False says that this screen is not the host. The direction has length 1, as 0.36 and 0.64 add
  // up to 1, and it points away from the map's centre so that the pin has to move.
  MasterServerCodec::writeMatchNotice(notice, false, hostAddress, Vector3f(0.0f, 0.6f, 0.8f));
  sendFromMaster(notice, screen->link.masterConnection->address);
  ASSERT_TRUE(stepUntil([&] { return stateOf(*screen) == State::WAITING_FOR_HOST; }, 50));
  EXPECT_TRUE(shows(*screen, u"Matched with: " + hostAddress.toString()));
  EXPECT_TRUE(shows(*screen, u"Game is hosted remotely."));
  EXPECT_FALSE(isShown(*screen->startAnywayButton));
  ASSERT_NE(nullptr, screen->worldMap);
  EXPECT_EQ(Vector3f(0.0f, -140.0f, 0.0f), screen->worldMap->position);
  EXPECT_EQ(0.25f, screen->worldMap->scale.x);
  EXPECT_FALSE(screen->worldMap->pushpin->position == screen->worldMap->position) << "the pin left the centre";
  // One probe has been sent to the host on the match, before any client exists.
  const std::vector<Datagram> probes = drain(host);
  ASSERT_EQ(1u, probes.size());
  EXPECT_EQ((Bytes{0xFB, 0xFC, 0xFD, 0xFE}), probes[0].bytes);

  // Three seconds later the client joins the host through the screen's socket.
  longStep(3.1);
  EXPECT_EQ(State::WAITING_FOR_LOCAL_CLIENT, stateOf(*screen));
  ASSERT_TRUE(screen->client);
  // The client uses the socket that the master server knows and that sent the probe, so the host
  // sees one and the same port throughout.
  EXPECT_EQ(screen->link.masterConnection.get(), screen->client->connection);
  EXPECT_EQ(hostAddress, screen->client->getConnectAddress());
  EXPECT_FALSE(screen->server);
}

TEST_F(NetManagerTest, IgnoringOngoingGamesHostsOnceRegisteredAndUnregistersOnClosing) {
  auto screen = makeMachine(NetRole::GAME_INTERNET, true);
  // Read here to check the flag, which is why the reply is written out below: registerMachine()
  // would find no heartbeat waiting.
  const std::vector<MasterServerCodec::Heartbeat> entry = heartbeatsAtMaster();
  ASSERT_EQ(1u, entry.size());
  EXPECT_TRUE(entry[0].bDoNotMatch);
  Packet reply(PACKET_FILTER_1, 64);
  MasterServerCodec::writeRegistrationReply(reply, 20.0);
  sendFromMaster(reply, screen->link.masterConnection->address);
  // With ongoing games ignored there is no wait for a match, and the screen goes from its
  // registration to hosting and into play with its own client.
  ASSERT_TRUE(
      stepUntil([&] { return stateOf(*screen) == State::PLAY && screen->server && !screen->server->nodes.empty(); }));
  EXPECT_FALSE(shows(*screen, u"Waiting for match..."));
  ASSERT_TRUE(screen->server);
  EXPECT_TRUE(screen->bHostHere);
  EXPECT_EQ(screen->link.masterConnection.get(), screen->server->connection);
  // The server borrows the screen's socket. It must not close it, since the screen still sends its
  // heartbeats and its unregistering through it.
  EXPECT_FALSE(screen->server->bOwnsConnection);

  // Its own client connected: the master server hears of the player a second later.
  longStep(1.1);
  const std::vector<MasterServerCodec::Heartbeat> hosting = heartbeatsAtMaster();
  ASSERT_EQ(1u, hosting.size());
  EXPECT_TRUE(hosting[0].bServer);
  EXPECT_FALSE(hosting[0].bReplyRequested);
  EXPECT_EQ(1, hosting[0].players);

  // Noted before the screen is destroyed, for the comparison with the last sender.
  const std::uint16_t port = screen->link.masterConnection->address.getPort();
  // Off the list first, as the list would otherwise keep a pointer to a dead screen.
  forget(*screen);
  screen.reset();
  const std::vector<Datagram> last = drainMaster();
  // Other datagrams may come before it, so only the last one is looked at.
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(MasterServerCodec::UNREGISTER, gameKindOf(last.back().bytes));
  EXPECT_EQ(port, last.back().from.port);
}

// Uses a real master server process in place of the scripted socket. Two games are matched, a
// third is sent to the running one, and the full host then falls silent. The games run in one
// process and on the fake clock, while the tool answers in real time.
TEST_F(NetManagerTest, GamesMatchedByTheStandInPlayAndALaterOneJoinsTheHost) {
  testsupport::RunningTool tool{"masterserver", {"--listen", "127.0.0.1:0", "--interval", "30"}};
  ASSERT_TRUE(tool.isStarted());
  // The tool was given port 0 and prints the port that it got, so its first line has to be
  // complete before it is searched.
  ASSERT_TRUE(tool.waitForOutput("\n")) << tool.getOutput();
  const std::size_t at = tool.getOutput().find("Listening on 127.0.0.1:");
  ASSERT_NE(std::string::npos, at) << tool.getOutput();
  global->gameConfiguration->masterServer =
      NetAddress(NetAddress::LOOPBACK, static_cast<std::uint16_t>(std::stoi(tool.getOutput().substr(at + 23))));
  // Room for exactly the three games of this test, so that the third fills the host.
  global->gameConfiguration->maxPlayers = 3;
  bRealTime = true;
  LogCapture log;

  // The first registers earlier, so it hosts the match.
  auto host = makeMachine(NetRole::GAME_INTERNET);
  // The joiner is made only after this, as the order of registration decides who hosts.
  ASSERT_TRUE(stepUntil([&] { return stateOf(*host) == State::WAITING_FOR_MATCH; }));
  auto joiner = makeMachine(NetRole::GAME_INTERNET);
  ASSERT_TRUE(stepUntil([&] {
    return stateOf(*host) == State::PLAY && stateOf(*joiner) == State::PLAY && host->server->countNodes() == 2;
  })) << "host "
      << static_cast<int>(stateOf(*host)) << ", joiner " << static_cast<int>(stateOf(*joiner));
  EXPECT_TRUE(shows(*host, u"Game will be hosted on this computer."));
  EXPECT_TRUE(shows(*joiner, u"Game is hosted remotely."));
  EXPECT_NE(nullptr, host->worldMap);
  EXPECT_EQ(host->link.masterConnection->address.getPort(), joiner->client->getConnectAddress().getPort());
  EXPECT_EQ(2, host->server->countNodes());

  // The host tells the master server of its players, so a third game is sent its way.
  ASSERT_TRUE(stepUntil([&] { return host->link.nextHeartbeatTime - host->link.getRunningTime() > 20.0; }));
  auto third = makeMachine(NetRole::GAME_INTERNET);
  ASSERT_TRUE(stepUntil([&] { return stateOf(*third) == State::PLAY && host->server->countNodes() == 3; }, 1200));
  const std::string thirdAddress = "127.0.0.1:" + std::to_string(third->link.masterConnection->address.getPort());
  EXPECT_TRUE(logged(log, "ContextNetManager::sendProbe(): Sent probe to " + thirdAddress + "."))
      << "the host probes the newcomer";
  EXPECT_EQ(host->link.masterConnection->address.getPort(), third->client->getConnectAddress().getPort());
  EXPECT_EQ(3, host->server->countNodes());

  // Full: no heartbeat however long it has been due.
  ASSERT_TRUE(host->server->isFull());
  // The due time moves on whenever a heartbeat is sent. If it is the same after 40 seconds, longer
  // than the interval of 30, none has been sent.
  const double due = host->link.nextHeartbeatTime;
  longStep(40.0);
  EXPECT_EQ(due, host->link.nextHeartbeatTime);
  EXPECT_EQ(State::PLAY, stateOf(*host));

  // Closing a screen unregisters it.
  forget(*third);
  third.reset();
  EXPECT_TRUE(tool.waitForOutput("Unregistered " + thirdAddress)) << tool.getOutput();
  forget(*joiner);
  joiner.reset();
  forget(*host);
  host.reset();
}

}  // namespace
