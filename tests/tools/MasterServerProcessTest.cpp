// The master-server stand-in as a process on 127.0.0.1: its command line, two games on the game's
// own master-server link registering and receiving complementary notices, bad datagrams that get
// no answer and are counted, and SIGTERM.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "career/MasterServerCodec.h"
#include "career/MasterServerLink.h"
#include "core/Packet.h"
#include "master/MasterServerOptions.h"
#include "net/NetClock.h"
#include "net/NetConnection.h"
#include "net/XafNetwork.h"
#include "platform/UdpSocket.h"
#include "runtime/GameConfiguration.h"
#include "support/ToolRunner.h"

namespace {

// Each accepted row lists the whole resulting configuration, so the first row pins the defaults
// and the "localhost" row shows that setting one option leaves the others at theirs. The rejected
// rows include values one past a limit, such as port 65536 and octet 256.
TEST(MasterServerOptionsTest, ReadsTheCommandLine) {
  struct Case {
    std::vector<std::string> arguments;
    bool bValid;
    NetAddress listen;
    double interval;
    double minVersion;
    std::int32_t maxGames;
  };
  // The default listen address. Rejected rows carry it, and zeros, only to fill the struct: the
  // loop moves on before comparing them.
  const NetAddress any(NetAddress::ANY, 23010);
  const Case cases[] = {
      {{}, true, any, 30.0, 3.83, 4096},
      {{"--listen", "127.0.0.1:0", "--interval", "5", "--min-version", "3.85", "--max-games", "10"},
       true,
       NetAddress(NetAddress::LOOPBACK, 0),
       5.0,
       3.85,
       10},
      {{"--listen", "localhost:23011"}, true, NetAddress(NetAddress::LOOPBACK, 23011), 30.0, 3.83, 4096},
      {{"--listen", "127.0.0.1"}, false, any, 0, 0, 0},
      {{"--listen", "127.0.0.1:65536"}, false, any, 0, 0, 0},
      {{"--listen", "example.org:23010"}, false, any, 0, 0, 0},
      {{"--listen", "1.2.3.256:1"}, false, any, 0, 0, 0},
      {{"--interval", "0"}, false, any, 0, 0, 0},
      {{"--interval", "nan"}, false, any, 0, 0, 0},
      {{"--interval"}, false, any, 0, 0, 0},
      {{"--min-version", "new"}, false, any, 0, 0, 0},
      {{"--max-games", "1.5"}, false, any, 0, 0, 0},
      {{"--max-games", "0"}, false, any, 0, 0, 0},
      {{"--port", "1"}, false, any, 0, 0, 0},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto options = MasterServerOptions::parse(c.arguments, error);
    // Only the first two arguments are traced; the size checks cover the row with none and the row
    // where "--interval" lacks its value.
    SCOPED_TRACE(c.arguments.empty() ? "(none)"
                                     : c.arguments[0] + " " + (c.arguments.size() > 1 ? c.arguments[1] : ""));
    ASSERT_EQ(c.bValid, options.has_value()) << error;
    if (!options) {
      // A rejected command line must also explain itself.
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(c.listen, options->listen);
    EXPECT_EQ(c.interval, options->settings.interval);
    EXPECT_EQ(c.minVersion, options->settings.minVersion);
    EXPECT_EQ(c.maxGames, options->settings.maxGames);
  }
}

// A game's master-server link on real loopback UDP, as the net manager holds it.
class Game : public MasterServerLink::Owner {
 public:
  // Port 0 lets the system choose a port, so two games in one process get different ones. The
  // tests later read the chosen port back from masterConnection->address.
  Game(XafNetwork& network, const NetClock& clock, const GameConfiguration& configuration)
      : link(*this, clock, configuration, false, false) {
    link.masterConnection = std::make_unique<NetConnection>(network, NetAddress(NetAddress::LOOPBACK, 0));
  }
  const NetHost* getHostedServer() const override { return nullptr; }
  void startReplyTimeout(double) override {}

  // Takes datagrams in the state until one comes to something; the wait is bounded only against a
  // broken run.
  MasterServerLink::Received await(NetManagerState state) {
    // At most 2000 rounds with 5 ms sleeps, so at least 10 s before giving up. The default result
    // returned then is left for the caller's check of the outcome to reject.
    for (int i = 0; i < 2000; ++i) {
      const MasterServerLink::Received received = link.receiveMasterServerPacket(state);
      if (received.outcome != MasterServerLink::Received::NOTHING) return received;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return {};
  }

  MasterServerLink link;
};

// GoogleTest builds a new fixture for each test, so each gets its own server process and the
// counts in its output start from nothing.
class MasterServerProcessTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tool.isStarted());
    // Waiting for the end of the line ensures that the port number has been printed in full before
    // it is parsed.
    ASSERT_TRUE(tool.waitForOutput("\n")) << tool.getOutput();
    const std::string& output = tool.getOutput();
    const std::size_t at = output.find("Listening on 127.0.0.1:");
    ASSERT_NE(std::string::npos, at) << output;
    port = static_cast<std::uint16_t>(std::stoi(output.substr(at + 23)));
    ASSERT_NE(0, port);
    configuration.masterServer = NetAddress(NetAddress::LOOPBACK, port);
  }

  // Port 0 keeps parallel runs from colliding. The interval of 12 differs from the default 30, so
  // a game that reads 12 back shows that the option reached the registration reply.
  testsupport::RunningTool tool{"masterserver", {"--listen", "127.0.0.1:0", "--interval", "12"}};
  std::uint16_t port = 0;
  // No test here advances this clock; await sleeps in real time, because the server is a separate
  // process. It is declared before the network, which is constructed from it.
  ManualNetClock clock{100.0};
  XafNetwork network{clock, XafNetworkSettings{false}};
  GameConfiguration configuration;
};

TEST_F(MasterServerProcessTest, TwoGamesRegisterAndReceiveComplementaryNotices) {
  Game first(network, clock, configuration);
  Game second(network, clock, configuration);
  first.link.sendHeartbeat(true, false);
  // The first game's registration is confirmed before the second sends anything. That fixes which
  // one has waited longer, and the longer waiter is the one told to host.
  ASSERT_EQ(MasterServerLink::Received::REGISTERED, first.await(NetManagerState::REGISTERING).outcome);
  EXPECT_EQ(12.0, first.link.heartbeatInterval);
  second.link.sendHeartbeat(true, false);
  ASSERT_EQ(MasterServerLink::Received::REGISTERED, second.await(NetManagerState::REGISTERING).outcome);

  // The second heartbeat completes the pair, and each side gets its own notice. The order of these
  // two waits does not matter, since a notice stays queued on its game's socket until read.
  const MasterServerLink::Received joins = second.await(NetManagerState::WAITING_FOR_MATCH);
  const MasterServerLink::Received hosts = first.await(NetManagerState::WAITING_FOR_MATCH);
  ASSERT_EQ(MasterServerLink::Received::MATCHED, joins.outcome);
  ASSERT_EQ(MasterServerLink::Received::MATCHED, hosts.outcome);
  EXPECT_FALSE(joins.bHostHere);
  // Each notice must name the other game's address and port, which the server knows from the
  // datagram's source.
  EXPECT_EQ(first.link.masterConnection->address, joins.peer);
  EXPECT_TRUE(hosts.bHostHere);
  EXPECT_EQ(second.link.masterConnection->address, hosts.peer);

  first.link.sendUnregister();
  // The log line is awaited before SIGTERM; otherwise the process could stop before it had read
  // the unregister datagram.
  EXPECT_TRUE(
      tool.waitForOutput("Unregistered 127.0.0.1:" + std::to_string(first.link.masterConnection->address.getPort())));
  EXPECT_EQ(0, tool.stop(SIGTERM));
  // The pair counts as one match although two notices went out.
  EXPECT_NE(std::string::npos, tool.getOutput().find("1 matches")) << tool.getOutput();
}

TEST_F(MasterServerProcessTest, BadDatagramsGetNoAnswerAndAreCounted) {
  platform::UdpSocket socket;
  ASSERT_EQ(0, socket.open());
  ASSERT_EQ(0, socket.bind({NetAddress::LOOPBACK, 0}));
  const platform::Ipv4Endpoint master{NetAddress::LOOPBACK, port};
  // In order: an empty datagram, the four marker bytes alone, the marker with a kind byte and a
  // single byte after it, and one too large to accept. The first three count as malformed and the
  // last as oversized.
  const std::vector<std::vector<std::uint8_t>> bad = {
      {},
      {0xFB, 0xFC, 0xFD, 0xFE},
      {0xFB, 0xFC, 0xFD, 0xFE, 0x01, 0x00},
      std::vector<std::uint8_t>(2000, 0xFB),
  };
  for (const auto& datagram : bad) ASSERT_EQ(0, socket.sendTo(datagram.data(), datagram.size(), master));

  // A good heartbeat after them: the first answer on the socket is its registration reply, so
  // nothing answered the bad ones (one sender's datagrams stay in order on loopback).
  MasterServerCodec::Heartbeat heartbeat;
  // Without this flag a good heartbeat from a lone game gets no answer, and the wait below would
  // fail.
  heartbeat.bReplyRequested = true;
  heartbeat.gameName = u"QX7Pellavin";
  // Above the default minimum of 3.83, so the answer is a registration reply and not a refusal.
  heartbeat.version = 3.85;
  Packet packet(PACKET_FILTER_1, 512);
  MasterServerCodec::writeHeartbeat(packet, heartbeat);
  ASSERT_EQ(0, socket.sendTo(packet.getData(), static_cast<std::size_t>(packet.getLength()), master));
  ASSERT_TRUE(socket.waitForDatagram(20000));
  std::uint8_t reply[64];
  platform::Ipv4Endpoint from;
  // One kind byte and the interval as a four-byte float. The buffer is larger than that, so a
  // longer answer would show up as a different length.
  EXPECT_EQ(5, socket.receiveFrom(reply, sizeof reply, from));
  EXPECT_EQ(MasterServerCodec::REGISTRATION_REPLY, reply[0]);

  EXPECT_EQ(0, tool.stop(SIGTERM));
  // The four bad datagrams and the good heartbeat make 5; 3 malformed and 1 oversized make the 4
  // dropped.
  EXPECT_NE(std::string::npos, tool.getOutput().find("5 datagrams, 4 dropped (3 malformed, 1 oversized"))
      << tool.getOutput();
}

}  // namespace
