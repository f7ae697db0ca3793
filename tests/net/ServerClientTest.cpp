// The server and client roles: connecting, the full state for a new client, losing the server,
// the emergency exit, and their log and console lines.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "core/ErrorManager.h"
#include "core/TextFormat.h"
#include "net/NetInput.h"
#include "support/FatalText.h"
#include "support/LogCapture.h"
#include "support/ReplicationWorld.h"

namespace {

using namespace reptest;

// Keys set by the test for the current frame and the previous one.
class ScriptedKeys : public NetInput {
 public:
  int getModifierState() const override { return modifiers; }
  bool isKeyDown(int keyCode) const override { return down.contains(keyCode); }
  bool wasKeyDown(int keyCode) const override { return before.contains(keyCode); }
  // Moves to the next frame with these keys down.
  void next(int newModifiers, std::set<int> keys) {
    // before has to take the old keys first, since the next line overwrites them.
    before = down;
    down = std::move(keys);
    modifiers = newModifiers;
  }
  int modifiers = 0;
  std::set<int> down;
  std::set<int> before;
};

// A client aimed at an address where nobody answers; the CONNECTs it sends are counted there.
struct LonelyClient {
  LonelyClient() : network(clock) {
    // The sink is set before start(), whose message the first test expects as the first console
    // line.
    network.setConsoleSink([this](const UString& line) { console.push_back(line); });
    client = std::make_unique<Client>(network, NetRole::GAME_LAN, BUILD, VERSION, u"Guest", NET_TICK);
    client->connection = new NetConnection(network, NetAddress(NetAddress::LOOPBACK, 0));
    client->bOwnsConnection = true;
    client->start(nowhere);
  }
  // Ticks with the given time argument; returns the CONNECTs sent meanwhile.
  int tickAt(double time) {
    // The network clock is 100 s ahead of the time passed to tick(), so a client that mixed the
    // two up would send at the wrong moments.
    clock.set(100.0 + time);
    client->tick(time, FRAME);
    int count = 0;
    // Reads until nothing is left, so a datagram is never counted again in a later tick.
    std::uint8_t buffer[2048];
    std::int32_t length = 0;
    NetAddress from;
    while (network.receiveEmulated(nowhere, buffer, sizeof buffer, length, from)) ++count;
    return count;
  }

  ManualNetClock clock{100.0};
  XafNetwork network;
  std::vector<UString> console;
  NetAddress nowhere{NetAddress::LOOPBACK, 4999};
  // Declared last so that it is destroyed first, while the console, network and clock it uses
  // still exist.
  std::unique_ptr<Client> client;
};

TEST(ClientRole, AsksToConnectOnceASecondOfTheCallersTime) {
  LonelyClient lonely;
  std::vector<double> sentAt;
  for (int frame = 0; frame <= 210; ++frame) {
    const double time = frame * FRAME;
    // Frame 0 passes time 0 and sends nothing. The first request goes out in frame 1, and three
    // more follow within the 210 frames.
    if (lonely.tickAt(time) > 0) sentAt.push_back(time);
  }
  ASSERT_EQ(4u, sentAt.size());
  EXPECT_DOUBLE_EQ(FRAME, sentAt[0]) << "the first tick whose time exceeds 0";
  for (std::size_t i = 1; i < sentAt.size(); ++i) {
    EXPECT_GT(sentAt[i] - sentAt[i - 1], 1.0);
    // A request can only leave on a tick, so it goes out in the first frame after the second is
    // over; the half frame on top allows for rounding.
    EXPECT_LT(sentAt[i] - sentAt[i - 1], 1.0 + 1.5 * FRAME);
  }
  EXPECT_EQ(formatString(u"     C  Client::start |   Connecting to %s", lonely.nowhere.toString()),
            lonely.console.front());
}

TEST(ClientRole, APlaybackNeverConnects) {
  LonelyClient lonely;
  // Nothing else differs from the test before, where about as many frames led to four requests.
  lonely.client->gameType = NetRole::GAME_PLAYBACK;
  int sent = 0;
  for (int frame = 1; frame <= 200; ++frame) sent += lonely.tickAt(frame * FRAME);
  EXPECT_EQ(0, sent);
}

TEST(ClientRole, ControlAltXPressedInThisFrameIsAnEmergencyExit) {
  const int X = NetInput::KEY_X;
  struct Case {
    const char* what;
    // Each pair is one frame: the modifier value and the keys held down.
    std::vector<std::pair<int, std::set<int>>> frames;
    bool bQuits;
  } cases[] = {
      {"pressed with Control and Alt", {{4, {}}, {4, {X}}}, true},
      {"pressed with Control and Alt and held", {{4, {X}}, {4, {X}}, {4, {X}}}, true},
      {"held first, Control and Alt later", {{0, {X}}, {4, {X}}, {4, {X}}}, false},
      {"with Shift too", {{7, {}}, {7, {X}}}, false},
      {"with Control only", {{2, {}}, {2, {X}}}, false},
  };
  // X must be down now and up in the frame before, with the modifiers already right in that same
  // frame. In the second row the first frame does this, as no keys were down before it. In the
  // third row X was already down when the modifiers came. 7 must fail although it contains the bit
  // of 4, so the modifiers are compared as a whole.
  for (const Case& c : cases) {
    LonelyClient lonely;
    ScriptedKeys keys;
    lonely.network.setInput(&keys);
    double time = 0.0;
    for (const auto& [modifiers, down] : c.frames) {
      keys.next(modifiers, down);
      lonely.tickAt(time += FRAME);
    }
    EXPECT_EQ(c.bQuits ? NetRole::QUIT_EMERGENCY : NetRole::QUIT_NONE, lonely.client->quitReason) << c.what;
  }
}

TEST(ClientRole, LosingTheServerEndsTheSessionWithoutReconnecting) {
  Session session;
  Client& client = session.addClient(u"Guest");
  ASSERT_TRUE(session.connectAll());
  // Copied while the server still exists; the loop below reads in its place whatever is sent to
  // this address.
  const NetAddress serverAddress = session.server->connection->address;
  session.server.reset();

  int connects = 0;
  // Far longer than the one second between requests, so a client that tried to connect again would
  // be caught.
  for (int frame = 0; frame < 200; ++frame) {
    // With the server gone, the test moves the clock and ticks the client itself.
    session.clock.advance(FRAME);
    client.tick(session.clock.getTime(), FRAME);
    std::uint8_t buffer[2048];
    std::int32_t length = 0;
    NetAddress from;
    while (session.network.receiveEmulated(serverAddress, buffer, sizeof buffer, length, from)) ++connects;
  }
  EXPECT_TRUE(client.nodes.empty());
  EXPECT_EQ(NetRole::QUIT_DISCONNECTED, client.quitReason);
  EXPECT_EQ(0, connects) << "a client never reconnects by itself";
}

TEST(ServerRole, SendsANewClientTheWorldAndLogsItsSize) {
  LogCapture log;
  {
    // The inner block destroys both roles while the log capture is still alive, so the lines from
    // their destructors can be checked afterwards.
    Session session;
    session.addClient(u"Guest");
    ASSERT_TRUE(session.connectAll());
    // The size is measured after the join but was logged during it, so the two agree only if
    // joining leaves the length of the world's bytes unchanged.
    const std::string expected =
        "Server::onConnect(): Sending initial client state: " + std::to_string(worldBytes(*session.server).size()) +
        " bytes";
    EXPECT_THAT(log.texts(), testing::Contains(expected));
  }
  EXPECT_THAT(log.texts(), testing::Contains("Client::~Client(): CLIENT stop"));
  EXPECT_THAT(log.texts(), testing::Contains("Server::~Server(): SERVER stop"));
}

TEST(ServerRole, RolesStartOnlyWithAConnection) {
  ManualNetClock clock;
  XafNetwork network(clock);
  TestServer server(network);
  // The failed condition is part of the fatal text, so this also shows that start() stopped at the
  // missing connection and not at something later.
  EXPECT_THAT(fatalText([&] { server.start(); }), testing::HasSubstr("Statement: connection != NULL"));
  Client client(network, NetRole::GAME_LAN, BUILD, VERSION, u"Guest", NET_TICK);
  EXPECT_THAT(fatalText([&] { client.start(NetAddress(NetAddress::LOOPBACK, 1)); }),
              testing::HasSubstr("Statement: connection != NULL"));
  // hostUID is set by the constructor, so it can be checked although start() did not succeed.
  EXPECT_NE(NetHost::SPECIAL_MARKER, server.hostUID);
}

TEST(ServerRole, RefusesClientsBeyondItsLimit) {
  // An in-memory link and room for one client.
  Session session(true, 1);
  Client& first = session.addClient(u"First");
  ASSERT_TRUE(session.connectAll());
  Client& second = session.addClient(u"Second");
  // connectAll() would wait for a connection that must not come about, so a fixed number of frames
  // gives the second client time to try.
  session.settle(120);
  EXPECT_EQ(1u, session.server->nodes.size());
  EXPECT_TRUE(second.nodes.empty());
  // Turning the second client away must not disturb the one that is already in.
  EXPECT_EQ(NetRole::QUIT_NONE, first.quitReason);
  EXPECT_EQ(std::vector<UString>{u"First"}, static_cast<TestRoot*>(session.server->root)->joined);
}

}  // namespace
