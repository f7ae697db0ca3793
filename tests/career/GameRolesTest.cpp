// The game's server and client roles in one process, over the in-memory link and over loopback
// UDP, with the game's own session world and a net manager double that keeps a real master-server
// link.

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "career/GameClient.h"
#include "career/GameServer.h"
#include "career/MasterServerLink.h"
#include "career/NetManagerHooks.h"
#include "core/TextUtils.h"
#include "effects/EffectsFiller.h"
#include "frontend/MessageViewer.h"
#include "generated/TextKey.h"
#include "net/NetInput.h"
#include "platform/InputTypes.h"
#include "render/Context.h"
#include "render/FontQuad.h"
#include "render/GameGlobal.h"
#include "render/NamedResources.h"
#include "render/TextAlignFlags.h"
#include "runtime/GameConfiguration.h"
#include "session/GameController.h"
#include "session/MyRootObject.h"
#include "support/NetTestSupport.h"
#include "support/SessionHarness.h"

namespace {

using nettest::Bytes;
using sessiontest::FRAME;

// The net manager as the roles reach it; its heartbeat schedule is a real link's.
class RecordingNetManager : public Context, public NetManagerHooks, public MasterServerLink::Owner {
 public:
  RecordingNetManager(const NetClock& clock, const GameConfiguration& configuration)
      : link(*this, clock, configuration, false, false) {}

  void nudgeHeartbeat(double seconds) override { link.delayHeartbeat(seconds); }
  void addLogMessage(const UString& text) override { log.push_back(text); }
  void onInGameMasterServerPacket(Packet& datagram) override {
    inGamePackets += 1;
    link.onInGameMasterServerPacket(datagram);
  }
  const NetHost* getHostedServer() const override { return server; }
  void startReplyTimeout(double) override {}

  MasterServerLink link;
  const NetHost* server = nullptr;
  std::vector<UString> log;
  int inGamePackets = 0;
};

// Keys held down, as the roles read them.
class HeldKeys : public NetInput {
 public:
  int getModifierState() const override { return 0; }
  bool isKeyDown(int keyCode) const override { return held.count(keyCode) > 0; }
  bool wasKeyDown(int keyCode) const override { return held.count(keyCode) > 0; }
  std::set<int> held;
};

// A piece of a role's world that counts how often it is drawn.
class WorldMark : public XafBase {
 public:
  void render() override { ++draws; }
  int draws = 0;
};

class GameRolesTest : public sessiontest::SessionHarness, public testing::WithParamInterface<bool> {
 protected:
  GameRolesTest() {
    options.bEmulateLocalhost = GetParam();
    bGameGlobals = true;
    texts.set(CONNECTEDTO, u"Connected to %s");
    texts.set(DISCONNECTEDFROM, u"Disconnected from %s");
    texts.set(INVITINGPLAYERS, u"Inviting more players...");
  }

  void SetUp() override {
    SessionHarness::SetUp();
    // The message logs and the statistics draw with fonts the harness has.
    FontQuad* font = findFont(u"fontSmall");
    global->fontMedium = font;
    global->fontLarge = font;
    network().setInput(&keys);
    network().setDebugLevelSource([this] { return debugLevel; });
  }

  void TearDown() override {
    clients.clear();
    server.reset();
    // The net manager's socket is on the session's network, which goes first.
    delete std::exchange(static_cast<GameGlobal*>(global)->netManager, nullptr);
    SessionHarness::TearDown();
  }

  XafNetwork& network() { return session->network; }
  double now() { return session->clock.getTime(); }

  NetConnection* newConnection() { return new NetConnection(network(), NetAddress(NetAddress::LOOPBACK, 0)); }

  GameServer& host(std::int32_t gameType) {
    server = std::make_unique<GameServer>(network(), gameType, 4, reptest::BUILD, reptest::VERSION, u"Host");
    server->connection = newConnection();
    server->bOwnsConnection = true;
    server->start();
    return *server;
  }

  GameClient& addClient(const UString& name, bool bSecond = false) {
    auto client = std::make_unique<GameClient>(network(), server->gameType, reptest::BUILD, reptest::VERSION, name);
    client->connection = newConnection();
    client->bOwnsConnection = true;
    client->bSecondClient = bSecond;
    client->start(server->connection->address);
    clients.push_back(std::move(client));
    return *clients.back();
  }

  // Both roles tick on the manual clock, a frame at a time.
  void tickRoles() {
    session->clock.advance(FRAME);
    server->tick(now(), FRAME);
    for (const auto& client : clients) client->tick(now(), FRAME);
  }
  bool tickUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      tickRoles();
    }
    return done();
  }
  // Every client connected and holding the world.
  bool connectAll() {
    return tickUntil([&] {
      if (server->nodes.size() != clients.size()) return false;
      return std::all_of(clients.begin(), clients.end(), [](const auto& c) { return !c->nodes.empty() && c->root; });
    });
  }
  void leave(GameClient& client) {
    const std::size_t remaining = server->nodes.size() - 1;
    std::erase_if(clients, [&](const auto& c) { return c.get() == &client; });
    ASSERT_TRUE(tickUntil([&] { return server->nodes.size() == remaining; }));
  }

  RecordingNetManager& installNetManager() {
    auto* netManager = new RecordingNetManager(network().getClock(), *global->gameConfiguration);
    static_cast<GameGlobal*>(global)->netManager = netManager;
    return *netManager;
  }

  static int countOf(const std::vector<UString>& lines, const UString& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
  static std::vector<UString> linesOf(const GameClient& client) {
    return {client.systemMessageViewer->lines.begin(), client.systemMessageViewer->lines.end()};
  }
  int connectAttemptsSeen() const {
    return static_cast<int>(std::count_if(console.begin(), console.end(), [](const UString& line) {
      return line.find(u"New Connect attempt") != UString::npos;
    }));
  }
  // Draw calls of one role's render.
  std::size_t drawsOf(NetRole& role) {
    device->clearRecords();
    role.render();
    return device->draws().size();
  }

  HeldKeys keys;
  std::int32_t debugLevel = 0;
  std::unique_ptr<GameServer> server;
  std::vector<std::unique_ptr<GameClient>> clients;
};

TEST_P(GameRolesTest, ClientsConnectOnceAndSayItOnce) {
  host(NetRole::GAME_LAN);
  GameClient& ann = addClient(u"Ann");
  GameClient& bob = addClient(u"Bob");
  ASSERT_TRUE(connectAll());
  for (int i = 0; i < 180; ++i) tickRoles();

  const UString connected = u"Connected to " + server->connection->address.toString();
  for (GameClient* client : {&ann, &bob}) {
    EXPECT_EQ(1, countOf(linesOf(*client), connected));
    // Right-aligned at the bottom right-hand corner of the 800 x 480 screen, 4 units in.
    EXPECT_EQ(Vector3f(396.0f, -240.0f, 0.0f), client->systemMessageViewer->position);
    EXPECT_EQ(TEXT_RIGHT | TEXT_BOTTOM, client->systemMessageViewer->textFlags);
    EXPECT_GT(client->nextConnectTime, 999999.0);
    EXPECT_EQ(NetRole::QUIT_NONE, client->quitReason);
  }
  EXPECT_EQ(2, connectAttemptsSeen()) << "no CONNECT after the first was accepted";
  EXPECT_EQ(2u, server->nodes.size());
}

TEST_P(GameRolesTest, LeavingPlayerInvitesMoreOnlyInInternetGames) {
  for (const std::int32_t gameType : {NetRole::GAME_LAN, NetRole::GAME_INTERNET}) {
    SCOPED_TRACE(gameType);
    RecordingNetManager& netManager = installNetManager();
    host(gameType);
    netManager.server = server.get();
    GameClient& ann = addClient(u"Ann");
    GameClient& bob = addClient(u"Bob");
    const double start = now();
    ASSERT_TRUE(connectAll());
    // Each arrival made a heartbeat due a second later.
    EXPECT_GT(netManager.link.nextHeartbeatTime, start + 1.0);
    EXPECT_LE(netManager.link.nextHeartbeatTime, now() + 1.0);

    netManager.link.nextHeartbeatTime = 5000.0;
    effects.messages.clear();
    leave(bob);
    ASSERT_TRUE(tickUntil([&] { return !effects.messagesOf(ann).empty(); }, 30));
    const std::vector<UString> shown = effects.messagesOf(ann);
    const bool bInternet = gameType == NetRole::GAME_INTERNET;
    EXPECT_EQ(bInternet ? 1 : 0, countOf(shown, u"Inviting more players..."));
    EXPECT_EQ(1, countOf(shown, u"Bob left the game."));
    if (bInternet)
      EXPECT_NEAR(now() + 1.0, netManager.link.nextHeartbeatTime, 30 * FRAME);
    else
      EXPECT_EQ(5000.0, netManager.link.nextHeartbeatTime);

    clients.clear();
    server.reset();
    delete std::exchange(static_cast<GameGlobal*>(global)->netManager, nullptr);
  }
}

TEST_P(GameRolesTest, HostingHeartbeatCountsTheLocalClient) {
  RecordingNetManager& netManager = installNetManager();
  netManager.link.masterConnection.reset(newConnection());
  NetConnection master(network(), NetAddress(NetAddress::LOOPBACK, 0));
  global->gameConfiguration->masterServer = master.address;
  host(NetRole::GAME_INTERNET);
  netManager.server = server.get();
  addClient(u"Host");
  ASSERT_TRUE(connectAll());
  Bytes sent;
  ASSERT_TRUE(tickUntil(
      [&] {
        netManager.link.tickHostingHeartbeat();
        ReceivedDatagram datagram = master.receive();
        if (datagram) sent.assign(datagram->getData(), datagram->getData() + datagram->getLength());
        return static_cast<bool>(datagram);
      },
      120))
      << "the arrival makes a heartbeat due within a second";
  auto datagram = nettest::datagramOf(sent, NetAddress());
  ASSERT_EQ(MasterServerCodec::HEARTBEAT, MasterServerCodec::readGameKind(*datagram));
  const auto heartbeat = MasterServerCodec::readHeartbeatBody(*datagram);
  ASSERT_TRUE(heartbeat);
  EXPECT_TRUE(heartbeat->bServer);
  EXPECT_EQ(1, heartbeat->players);
}

TEST_P(GameRolesTest, MasterServerDatagramsGoToTheNetManagerOrNowhere) {
  host(NetRole::GAME_INTERNET);
  GameClient& ann = addClient(u"Ann");
  ASSERT_TRUE(connectAll());

  // A CONNECT from the master server's address is dropped before the handshake while no net
  // manager exists; the same from another address is a new player.
  NetConnection* masterSocket = newConnection();
  nettest::RecordingHost stranger(network(), false);
  stranger.connection = masterSocket;
  stranger.bOwnsConnection = true;
  global->gameConfiguration->masterServer = masterSocket->address;
  stranger.sendConnect(server->connection->address);
  for (int i = 0; i < 10; ++i) tickRoles();
  EXPECT_EQ(1u, server->nodes.size());
  EXPECT_EQ(1, connectAttemptsSeen());

  // With a net manager, a match notice for this host is probed during the game.
  RecordingNetManager& netManager = installNetManager();
  netManager.link.masterConnection.reset(newConnection());
  NetConnection peer(network(), NetAddress(NetAddress::LOOPBACK, 0));
  Bytes notice = {0x03, 0x01, 0x01, 0x00, 0x00, 0x7F, 0x00, 0x00, 0x00, 0x38, 0x00, 0x00, 0x00, 0xBC};
  notice[6] = static_cast<std::uint8_t>(peer.address.getPort());
  notice[7] = static_cast<std::uint8_t>(peer.address.getPort() >> 8);
  masterSocket->sendRaw(*nettest::packetOf(notice), server->connection->address);
  masterSocket->sendRaw(*nettest::packetOf(notice), ann.connection->address);
  EXPECT_TRUE(tickUntil([&] { return netManager.inGamePackets == 2; }, 10)) << "both roles hand it over";
  int probes = 0;
  while (ReceivedDatagram datagram = peer.receive()) probes += datagram->getLength() == 4;
  EXPECT_EQ(2, probes);
  EXPECT_NEAR(now() + 5.0, netManager.link.nextHeartbeatTime, 4 * FRAME);

  global->gameConfiguration->masterServer = NetAddress(0x0a000001, 23010);
  stranger.sendConnect(server->connection->address);
  ASSERT_TRUE(tickUntil(
      [&] {
        // Accepted, the stranger completes its handshake with a datagram (over sockets it is in
        // only then).
        stranger.serviceIncoming();
        if (!stranger.nodes.empty()) stranger.sendToAllNodes(*nettest::packetOf({}));
        return server->nodes.size() == 2;
      },
      60));
  stranger.disconnectAll();
}

TEST_P(GameRolesTest, FailuresReachBothLogs) {
  RecordingNetManager& netManager = installNetManager();
  host(NetRole::GAME_LAN);
  GameClient& ann = addClient(u"Ann");
  server->onFailure(u"refused");
  ann.onFailure(u"Server is full.");
  EXPECT_EQ((std::vector<UString>{u"SERVER failure: refused", u"CLIENT failure: Server is full."}), netManager.log);
  EXPECT_EQ(1, countOf(linesOf(ann), u"Server is full."));

  // Without a net manager only the client's own log hears of it.
  delete std::exchange(static_cast<GameGlobal*>(global)->netManager, nullptr);
  ann.onFailure(u"Too old.");
  server->onFailure(u"ignored");
  EXPECT_EQ(1, countOf(linesOf(ann), u"Too old."));
}

TEST_P(GameRolesTest, DisconnectEndsTheGameWithItsReason) {
  host(NetRole::GAME_LAN);
  GameClient& ann = addClient(u"Ann");
  ASSERT_TRUE(connectAll());
  const UString serverAddress = server->connection->address.toString();
  server->disconnectAll();
  ASSERT_TRUE(tickUntil([&] { return ann.quitReason != NetRole::QUIT_NONE; }, 60));
  EXPECT_EQ(NetRole::QUIT_DISCONNECTED, ann.quitReason);
  EXPECT_EQ(1, countOf(linesOf(ann), u"Disconnected from " + serverAddress));
}

// A server that ends the game and goes: each client keeps the first reason it recorded. The host
// may go at once, its DISCONNECT reaching the clients in the network tick that brings the game
// over, or a tick later.
TEST_P(GameRolesTest, TheGameOverStandsWhenTheServerGoesRightAfterIt) {
  for (const int framesBetween : {0, 6}) {
    SCOPED_TRACE(testing::Message() << framesBetween << " frames between the game over and the disconnect");
    host(NetRole::GAME_LAN);
    addClient(u"Ann");
    addClient(u"Bob");
    ASSERT_TRUE(connectAll());
    reptest::asRole(*server, [&] { controller(*server)->rpcSetState(GameController::STATE_LEAVE, 0.0); });
    EXPECT_EQ(NetRole::QUIT_GAME_OVER, server->quitReason);
    server->flushOutgoing();
    for (int i = 0; i < framesBetween; ++i) tickRoles();
    server->disconnectAll();
    for (int i = 0; i < 30; ++i) tickRoles();
    for (const auto& client : clients) {
      EXPECT_TRUE(client->nodes.empty());
      EXPECT_EQ(GameController::STATE_LEAVE, controller(*client)->state) << "the last packet ran";
      EXPECT_EQ(NetRole::QUIT_GAME_OVER, client->quitReason);
    }
    clients.clear();
    server.reset();
  }
}

TEST_P(GameRolesTest, WhatEachRoleDraws) {
  host(NetRole::GAME_DOUBLE);
  GameClient& first = addClient(u"Ann");
  GameClient& second = addClient(u"Bob", true);
  ASSERT_TRUE(connectAll());
  // The second client keeps no log of its own; a line put in its viewer shows whether it is drawn.
  second.systemMessageViewer->addMessage(u"a line of the second client's viewer");
  // The opening story is an overlay drawn in place of the world: closed, every world shows.
  asRole(*server, [&] { root(*server)->closeContextOverlay(); });
  for (int i = 0; i < 10; ++i) tickRoles();
  auto* serverWorld = new WorldMark;
  server->root->addChild(serverWorld);
  auto* secondWorld = new WorldMark;
  second.root->addChild(secondWorld);

  // Release mode: the debug lock closed, no debug bits.
  engine->bRelease = true;
  EXPECT_EQ(0u, drawsOf(*server));
  EXPECT_EQ(0, serverWorld->draws) << "release mode never draws the server's world";
  const std::size_t secondPlain = drawsOf(second);
  EXPECT_EQ(1, secondWorld->draws);
  const std::size_t firstWithLog = drawsOf(first);

  // A debug build shows the game's starfield as a plain fill, so the first client's count is taken
  // again before the statistics are switched on.
  engine->bRelease = false;
  const std::size_t firstDebugBuild = drawsOf(first);
  EXPECT_LE(firstDebugBuild, firstWithLog);
  debugLevel = 0x200;
  EXPECT_EQ(secondPlain, drawsOf(second)) << "the second client draws no statistics and no log";
  EXPECT_GT(drawsOf(first), firstDebugBuild) << "the statistics";
  const std::size_t serverWithStatistics = drawsOf(*server);
  EXPECT_EQ(1, serverWorld->draws);
  debugLevel = 0;
  EXPECT_LT(drawsOf(*server), serverWithStatistics);
  EXPECT_EQ(firstDebugBuild, drawsOf(first));

  keys.held = {platform::DIK_F2, platform::DIK_F3};
  EXPECT_EQ(0u, drawsOf(*server));
  EXPECT_EQ(0u, drawsOf(first));
  EXPECT_EQ(0u, drawsOf(second));
  EXPECT_EQ(2, serverWorld->draws);
  EXPECT_EQ(2, secondWorld->draws);
  engine->bRelease = true;
  EXPECT_EQ(firstWithLog, drawsOf(first)) << "F2 hides nothing behind the closed debug lock";

  first.systemMessageViewer->lines.clear();
  EXPECT_LT(drawsOf(first), firstWithLog) << "the log";
}

// A line reaches every client; of the two on one computer, the first one's log, which the screen
// shows, takes it, and the second keeps none.
TEST_P(GameRolesTest, SystemMessagesOfTheEffectsSeamReachTheClientsLog) {
  for (const std::int32_t gameType : {NetRole::GAME_LAN, NetRole::GAME_DOUBLE}) {
    SCOPED_TRACE(gameType);
    clients.clear();
    host(gameType);
    GameClient& ann = addClient(u"Ann");
    GameClient& bob = addClient(u"Bob", gameType == NetRole::GAME_DOUBLE);
    EffectsFiller filler;
    for (NetRole* role : std::initializer_list<NetRole*>{&ann, &bob, server.get()})
      filler.addSystemMessage(*role, u"Player 'Bob' joined.");
    EXPECT_EQ(std::vector<UString>{u"Player 'Bob' joined."}, linesOf(ann));
    EXPECT_EQ(gameType == NetRole::GAME_DOUBLE ? std::vector<UString>{} : std::vector<UString>{u"Player 'Bob' joined."},
              linesOf(bob));
  }
}

INSTANTIATE_TEST_SUITE_P(Links, GameRolesTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Emulated" : "Udp"; });

}  // namespace
