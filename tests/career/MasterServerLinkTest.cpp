/*
 * Drives the link to the master server over an in-memory network and a clock that moves only when
 * a test advances it. The fixture plays the other ends: one connection is the master server, one a
 * stranger on the same host and one a matched peer, and what the link sends is read from their
 * queues. Incoming datagrams are sent to the link's own connection or, for in-game notices, handed
 * over directly. The tests then compare the outcome, the heartbeat schedule, the owner's time
 * limits, the counters and the log lines.
 */
#include "career/MasterServerLink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/Packet.h"
#include "net/Node.h"
#include "runtime/GameConfiguration.h"
#include "support/FatalText.h"
#include "support/LogCapture.h"
#include "support/NetTestSupport.h"

namespace {

using nettest::Bytes;

// Stands in for the link's owner: it keeps each time limit it is asked to start instead of running
// a timer, and it hosts no server until a test sets the pointer.
class RecordingOwner : public MasterServerLink::Owner {
 public:
  const NetHost* getHostedServer() const override { return server; }
  void startReplyTimeout(double seconds) override { timeouts.push_back(seconds); }

  const NetHost* server = nullptr;
  std::vector<double> timeouts;
};

// Registration reply with an interval of 30 s; an error "Busy"; match notices with 127.0.0.1:23006.
const Bytes REPLY = {0x02, 0x00, 0x00, 0xF0, 0x41};
// Kind 0, then the text as a byte count of 4 and its four scrambled bytes.
const Bytes ERROR_BUSY = {0x00, 0x04, 0x29, 0x1E, 0x18, 0x12};
const Bytes HOST_HERE = {0x03, 0x01, 0x01, 0x00, 0x00, 0x7F, 0xDE, 0x59, 0x00, 0x38, 0x00, 0x00, 0x00, 0xBC};
// Differs from HOST_HERE only in byte 1, the host flag.
const Bytes HOST_THERE = {0x03, 0x00, 0x01, 0x00, 0x00, 0x7F, 0xDE, 0x59, 0x00, 0x38, 0x00, 0x00, 0x00, 0xBC};
// A notice naming 0.0.0.0:23006.
const Bytes HOST_NOWHERE = {0x03, 0x01, 0x00, 0x00, 0x00, 0x00, 0xDE, 0x59, 0x00, 0x38, 0x00, 0x00, 0x00, 0xBC};

// The link on the in-memory link, with a master server and a peer that keep what reaches them.
class MasterServerLinkTest : public testing::Test {
 protected:
  MasterServerLinkTest() {
    // The link member already exists when this body runs, so the address takes effect only because
    // the link looks at the configuration when it sends.
    configuration.masterServer = master.address;
    link.masterConnection = std::make_unique<NetConnection>(network, NetAddress(NetAddress::LOOPBACK, 0));
    // Lines logged before this point are left out of logged(), so the tests can compare whole
    // lists of lines.
    logStart = capture.texts().size();
  }

  // Every datagram waiting at the connection, oldest first.
  static std::vector<Bytes> drain(NetConnection& connection) {
    std::vector<Bytes> found;
    // An empty result from receive() means that nothing is waiting and ends the loop, so the queue
    // is empty afterwards. The bytes are copied out because the datagram lives for one pass only.
    while (ReceivedDatagram datagram = connection.receive())
      found.emplace_back(datagram->getData(), datagram->getData() + datagram->getLength());
    return found;
  }
  // The heartbeat the master server received last.
  std::optional<MasterServerCodec::Heartbeat> lastHeartbeat() {
    const std::vector<Bytes> received = drain(master);
    // Insists on exactly one datagram. Two heartbeats, or none, are recorded as a failure here,
    // and the empty result then stops the caller at its ASSERT_TRUE.
    if (received.size() != 1) {
      ADD_FAILURE() << received.size() << " datagrams reached the master server";
      return std::nullopt;
    }
    auto datagram = nettest::datagramOf(received.front(), NetAddress());
    if (MasterServerCodec::readGameKind(*datagram) != MasterServerCodec::HEARTBEAT) return std::nullopt;
    return MasterServerCodec::readHeartbeatBody(*datagram);
  }
  void sendToLink(NetConnection& from, const Bytes& bytes) {
    // The datagram carries the address of the connection it is sent from, so the choice of sender
    // decides whether the link sees the master server or a stranger.
    from.sendRaw(*nettest::packetOf(bytes), link.masterConnection->address);
  }
  // The log lines written since the set-up.
  std::vector<std::string> logged() const {
    const std::vector<std::string> all = capture.texts();
    return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(logStart), all.end());
  }

  // The order of the members matters: the network needs the clock, the connections need the
  // network, and the link is given the owner, the clock and the configuration. They are destroyed
  // in reverse, so the link and its connection go before what they use.
  LogCapture capture{u"master.log"};
  ManualNetClock clock{100.0};
  XafNetwork network{clock};
  NetConnection master{network, NetAddress(NetAddress::LOOPBACK, 0)};
  // The master server's host on another port, and a matched peer.
  NetConnection stranger{network, NetAddress(NetAddress::LOOPBACK, 0)};
  NetConnection peer{network, NetAddress(NetAddress::LOOPBACK, 0)};
  GameConfiguration configuration;
  RecordingOwner owner;
  MasterServerLink link{owner, clock, configuration, false, false};
  std::size_t logStart = 0;
};

TEST_F(MasterServerLinkTest, RegisteringHeartbeatAsksForAReplyAndStartsTheOwnersLimit) {
  EXPECT_EQ(600.0, link.heartbeatInterval);
  // The first argument asks for a reply, the second marks a hosted server.
  link.sendHeartbeat(true, false);
  const auto heartbeat = lastHeartbeat();
  ASSERT_TRUE(heartbeat);
  EXPECT_TRUE(heartbeat->bReplyRequested);
  EXPECT_FALSE(heartbeat->bServer);
  EXPECT_EQ(std::vector<double>{3.0}, owner.timeouts);
  // The clock stands at 100 and the interval is 600, so the next heartbeat falls due at 700. After
  // the 10 s below it is 110 + 600 = 710.
  EXPECT_EQ(700.0, link.nextHeartbeatTime);

  // Without a socket nothing is sent, and the schedule and the limit run all the same.
  link.masterConnection.reset();
  clock.advance(10.0);
  link.sendHeartbeat(true, false);
  EXPECT_EQ(710.0, link.nextHeartbeatTime);
  EXPECT_EQ((std::vector<double>{3.0, 3.0}), owner.timeouts);
}

TEST_F(MasterServerLinkTest, WaitingHeartbeatGoesOutOnlyOnceItsTimeHasPassed) {
  link.bFriendsGame = true;
  configuration.gameKeyword = u"coop";
  // Equal to the clock's time, which is not yet late enough. One millisecond later the heartbeat
  // goes out, and the next is set from the time of sending: 100.001 + 600.
  link.nextHeartbeatTime = 100.0;
  link.tickWaitingHeartbeat();
  EXPECT_TRUE(drain(master).empty()) << "due only when strictly past";

  clock.advance(0.001);
  link.tickWaitingHeartbeat();
  const auto heartbeat = lastHeartbeat();
  ASSERT_TRUE(heartbeat);
  EXPECT_FALSE(heartbeat->bServer || heartbeat->bReplyRequested || heartbeat->bDoNotMatch);
  EXPECT_TRUE(heartbeat->bFriendsGame);
  EXPECT_EQ(0, heartbeat->players);
  EXPECT_EQ(u"coop", heartbeat->keyword);
  // No reply was asked for, so the owner is not told to start a time limit.
  EXPECT_TRUE(owner.timeouts.empty());
  EXPECT_DOUBLE_EQ(700.001, link.nextHeartbeatTime);
}

TEST_F(MasterServerLinkTest, FullServerSendsNoHeartbeat) {
  nettest::RecordingHost server(network, true);
  for (int i = 0; i < 2; ++i) server.nodes.push_back(std::make_unique<Node>(server));
  owner.server = &server;
  // Two nodes with a limit of two make the server full, and the tick sends nothing.
  server.maxNodes = 2;
  clock.advance(1.0);
  link.tickHostingHeartbeat();
  EXPECT_TRUE(drain(master).empty());

  server.maxNodes = 3;
  // The clock has not moved since the silent tick, so being full had not used up the heartbeat: it
  // goes out as soon as there is room.
  link.tickHostingHeartbeat();
  const auto heartbeat = lastHeartbeat();
  ASSERT_TRUE(heartbeat);
  EXPECT_TRUE(heartbeat->bServer);
  EXPECT_EQ(2, heartbeat->players);
  server.nodes.clear();
}

TEST_F(MasterServerLinkTest, ServerHeartbeatsThatCannotBeAreFatal) {
  // Two combinations are stopped by assertions: a server's heartbeat may not ask for a reply, and
  // it needs a hosted server, which the owner does not have here. The checks look for the failed
  // condition in the fatal text.
  EXPECT_NE(std::string::npos, fatalText([&] { link.sendHeartbeat(true, true); }).find("!bReplyRequested"));
  EXPECT_NE(std::string::npos, fatalText([&] { link.sendHeartbeat(false, true); }).find("server != NULL"));
}

TEST_F(MasterServerLinkTest, AcceptRule) {
  struct Case {
    const char* name;
    NetManagerState state;
    bool bFromMaster;  // else from the master server's host on another port
    Bytes bytes;
    MasterServerLink::Received::Outcome outcome;
    double interval;  // afterwards
  };
  using R = MasterServerLink::Received;
  // A datagram counts only if it comes from the master server's exact address and port and its
  // kind fits the state: replies and errors while registering, notices while waiting for a match.
  // Of the ten cases only "reply", "error" and "notice" have an effect.
  const Case cases[] = {
      {"reply", NetManagerState::REGISTERING, true, REPLY, R::REGISTERED, 30.0},
      {"reply from another port", NetManagerState::REGISTERING, false, REPLY, R::NOTHING, 600.0},
      {"error", NetManagerState::REGISTERING, true, ERROR_BUSY, R::ERROR, 600.0},
      {"notice while registering", NetManagerState::REGISTERING, true, HOST_HERE, R::NOTHING, 600.0},
      {"reply while waiting", NetManagerState::WAITING_FOR_MATCH, true, REPLY, R::NOTHING, 600.0},
      {"error while waiting", NetManagerState::WAITING_FOR_MATCH, true, ERROR_BUSY, R::NOTHING, 600.0},
      {"notice", NetManagerState::WAITING_FOR_MATCH, true, HOST_THERE, R::MATCHED, 600.0},
      {"notice from another port", NetManagerState::WAITING_FOR_MATCH, false, HOST_HERE, R::NOTHING, 600.0},
      {"notice naming 0.0.0.0", NetManagerState::WAITING_FOR_MATCH, true, HOST_NOWHERE, R::NOTHING, 600.0},
      {"reply cut", NetManagerState::REGISTERING, true, Bytes(REPLY.begin(), REPLY.end() - 1), R::NOTHING, 600.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The link is shared by all cases, and an accepted reply changes its interval to 30, so both
    // values are put back before each case.
    link.heartbeatInterval = 600.0;
    link.nextHeartbeatTime = 0.0;
    sendToLink(c.bFromMaster ? master : stranger, c.bytes);
    const MasterServerLink::Received received = link.receiveMasterServerPacket(c.state);
    EXPECT_EQ(c.outcome, received.outcome);
    EXPECT_EQ(c.interval, link.heartbeatInterval);
    // Registering moves the next heartbeat to 100 + 30 = 130; any other outcome must leave the
    // schedule alone.
    EXPECT_EQ(c.outcome == R::REGISTERED ? 130.0 : 0.0, link.nextHeartbeatTime);
    // An ignored datagram is taken from the queue as well; left there, it would be met again by
    // the next case.
    EXPECT_EQ(0, network.getEmulatedQueueLength()) << "one datagram taken per call";
    if (c.outcome == R::ERROR) {
      EXPECT_EQ(u"Busy", received.errorText);
    }
    if (c.outcome == R::MATCHED) {
      EXPECT_FALSE(received.bHostHere);
      EXPECT_EQ(NetAddress(NetAddress::LOOPBACK, 23006), received.peer);
      EXPECT_EQ(Vector3f(0.5f, 0.0f, -1.0f), received.location);
    }
  }
  // Only the cut reply counts as malformed. Datagrams that decode but come from the wrong sender,
  // at the wrong time or with an unreachable peer are ignored without being counted.
  EXPECT_EQ(1, link.malformedDatagrams);
  EXPECT_EQ(1, link.masterConnection->getCurrentStats().malformed);
  const std::vector<std::string> lines = logged();
  EXPECT_EQ(1, std::count(lines.begin(), lines.end(),
                          "ContextNetManager::receiveMasterServerPacket(): Ignored a match with the unreachable "
                          "address 0.0.0.0:23006."));
}

TEST_F(MasterServerLinkTest, IgnoredDatagramDoesNotHoldBackTheNext) {
  sendToLink(master, HOST_HERE);
  sendToLink(master, REPLY);
  using R = MasterServerLink::Received;
  // Each call takes one datagram: the first swallows the notice that does not fit the state, the
  // second finds the reply, and the third finds an empty queue.
  EXPECT_EQ(R::NOTHING, link.receiveMasterServerPacket(NetManagerState::REGISTERING).outcome);
  EXPECT_EQ(R::REGISTERED, link.receiveMasterServerPacket(NetManagerState::REGISTERING).outcome);
  EXPECT_EQ(R::NOTHING, link.receiveMasterServerPacket(NetManagerState::REGISTERING).outcome);
}

TEST_F(MasterServerLinkTest, InGameNotices) {
  constexpr const char* GOT = "ContextNetManager::onInGameMasterServerPacket(): Got in-game packet (t=100.000).";
  auto deliver = [&](const Bytes& bytes) {
    // Set to 0 before each delivery, so that a later value shows that this delivery moved the
    // schedule.
    link.nextHeartbeatTime = 0.0;
    link.onInGameMasterServerPacket(*nettest::datagramOf(bytes, master.address));
  };

  // The host flag is 0, so the notice is only logged: no probe goes out and the schedule stays.
  deliver(HOST_THERE);
  EXPECT_EQ((std::vector<std::string>{GOT, "ContextNetManager::onInGameMasterServerPacket(): Duplicate packet?"}),
            logged());
  EXPECT_EQ(0, network.getEmulatedQueueLength());
  EXPECT_EQ(0.0, link.nextHeartbeatTime);

  // The notice names the peer's connection: it gets the probe.
  Bytes notice = HOST_HERE;
  notice[6] = static_cast<std::uint8_t>(peer.address.getPort());
  notice[7] = static_cast<std::uint8_t>(peer.address.getPort() >> 8);
  deliver(notice);
  EXPECT_EQ(std::vector<Bytes>{(Bytes{0xFB, 0xFC, 0xFD, 0xFE})}, drain(peer));
  // Answering a notice with a probe brings the next heartbeat to 100 + 5, far sooner than the
  // usual interval of 600.
  EXPECT_EQ(105.0, link.nextHeartbeatTime);
  EXPECT_EQ("ContextNetManager::sendProbe(): Sent probe to " + toUtf8(peer.address.toString()) + ".", logged().back());

  const std::size_t before = logged().size();
  // A message of another kind, an unreachable peer and a notice cut by two bytes: each logs that a
  // packet came, and none leads to a probe.
  for (const Bytes& ignored : {REPLY, HOST_NOWHERE, Bytes(notice.begin(), notice.end() - 2)}) deliver(ignored);
  EXPECT_EQ(0, network.getEmulatedQueueLength());
  EXPECT_EQ(0.0, link.nextHeartbeatTime);
  const std::vector<std::string> lines = logged();
  const std::vector<std::string> after(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end());
  EXPECT_EQ(3, std::count(after.begin(), after.end(), GOT));
  EXPECT_EQ(4u, after.size()) << "the got lines and the unreachable address";
  EXPECT_EQ(1, link.malformedDatagrams);
}

TEST_F(MasterServerLinkTest, UnregisterAndProbeGoWhereTheyShould) {
  link.sendUnregister();
  EXPECT_EQ(std::vector<Bytes>{(Bytes{0xFB, 0xFC, 0xFD, 0xFE, 0x04})}, drain(master));
  link.sendProbe(peer.address);
  EXPECT_EQ(std::vector<Bytes>{(Bytes{0xFB, 0xFC, 0xFD, 0xFE})}, drain(peer));
  // Without its connection the link sends nothing, and both calls return normally. The probe's log
  // line is written all the same, which is why two of them are expected below for the one probe
  // that arrived.
  link.masterConnection.reset();
  link.sendUnregister();
  link.sendProbe(peer.address);
  EXPECT_EQ(0, network.getEmulatedQueueLength());
  const std::vector<std::string> lines = logged();
  EXPECT_EQ(2, std::count(lines.begin(), lines.end(),
                          "ContextNetManager::sendProbe(): Sent probe to " + toUtf8(peer.address.toString()) + "."));
}

}  // namespace
