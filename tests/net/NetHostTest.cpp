#include <gtest/gtest.h>

#include <functional>

#include "core/TextFormat.h"
#include "core/TextUtils.h"
#include "NetTestSupport.h"

namespace {

using nettest::Bytes;
using nettest::datagramOf;
using nettest::decodeData;
using nettest::HostPair;
using nettest::packetOf;
using nettest::patternBytes;

// The bytes of a special datagram: marker, type, then whatever the body writes.
Bytes special(std::uint32_t type, const std::function<void(Packet&)>& body = {}) {
  Packet packet(PACKET_FILTER_1, 4096);
  Bytes header;
  nettest::appendRaw32(header, NetHost::SPECIAL_MARKER);
  nettest::appendRaw32(header, type);
  packet.doBytes(header.data(), 8);
  if (body) body(packet);
  return Bytes(packet.getData(), packet.getData() + packet.getLength());
}

void raw32(Packet& packet, std::uint32_t value) {
  Bytes bytes;
  nettest::appendRaw32(bytes, value);
  packet.doBytes(bytes.data(), 4);
}

Bytes connectDatagram(UString build, double version, UString name) {
  return special(0, [&](Packet& p) {
    p.doUString(build);
    p.doFloat(version);
    p.doUString(name);
  });
}

Bytes acceptDatagram(std::uint32_t serverUID, std::uint32_t assigned, UString build = u"QX7Pellavin",
                     double version = 3.85) {
  return special(1, [&](Packet& p) {
    p.doUString(build);
    p.doFloat(version);
    raw32(p, serverUID);
    raw32(p, assigned);
  });
}

Bytes fullDatagram(UString text) {
  return special(2, [&](Packet& p) { p.doUString(text); });
}

Bytes disconnectDatagram(std::uint32_t uid) {
  return special(3, [&](Packet& p) { raw32(p, uid); });
}

// A data datagram written field by field, for cases the host itself never sends.
Bytes dataDatagram(std::uint32_t sender, std::int32_t sequence, std::int32_t ack, const Bytes& payload,
                   std::optional<std::uint32_t> crc = std::nullopt) {
  Packet packet(PACKET_FILTER_1, 4096);
  raw32(packet, sender);
  packet.doUInt(sequence);
  std::uint8_t more = 0, tag = 1;
  packet.doBit(more, 0);
  packet.doUInt(ack);
  packet.doBit(tag, 0);
  std::int32_t length = static_cast<std::int32_t>(payload.size());
  packet.doUInt(length);
  auto body = packetOf(payload);
  raw32(packet, crc.value_or(payload.empty() ? 0 : body->crc32(0, length)));
  Bytes copy = payload;
  if (!copy.empty()) packet.doBytes(copy.data(), length);
  return Bytes(packet.getData(), packet.getData() + packet.getLength());
}

void deliver(NetHost& host, const Bytes& bytes, const NetAddress& from) {
  auto datagram = datagramOf(bytes, from, host.now());
  host.servicePacket(*datagram);
}

// ---- fragments ----

TEST(NetHostFragments, SizesFollowThePacketLength) {
  struct Case {
    std::int32_t length;
    std::vector<std::int32_t> fragments;
  } cases[] = {
      {0, {0}}, {1, {1}}, {511, {511}}, {512, {257, 255}}, {1024, {342, 342, 340}}, {5000, {501, 501, 501, 501, 501, 501, 501, 501, 501, 491}},
  };
  for (const Case& c : cases) {
    HostPair pair;
    pair.handshake();
    ASSERT_EQ(1u, pair.server.nodes.size());
    Node& node = *pair.server.nodes.front();
    const Bytes bytes = patternBytes(static_cast<std::size_t>(c.length));
    pair.server.sendFragmented(*packetOf(bytes), node);

    std::vector<Bytes> datagrams = pair.takeForClient();
    ASSERT_EQ(c.fragments.size(), datagrams.size()) << c.length;
    Bytes joined;
    for (std::size_t i = 0; i < datagrams.size(); ++i) {
      nettest::DataDatagram d = decodeData(datagrams[i].data(), static_cast<std::int32_t>(datagrams[i].size()));
      EXPECT_EQ(pair.server.hostUID, d.senderUID);
      EXPECT_EQ(static_cast<std::int32_t>(i) + 1, d.sequence) << "the first datagram to a node is 1";
      EXPECT_EQ(i + 1 < datagrams.size(), d.bMoreFragments);
      EXPECT_EQ(c.fragments[i], d.payloadLength) << c.length << " fragment " << i;
      EXPECT_EQ(d.payloadLength > 0 ? packetOf(d.payload)->crc32(0, d.payloadLength) : 0u, d.crc);
      joined.insert(joined.end(), d.payload.begin(), d.payload.end());
    }
    EXPECT_EQ(bytes, joined);
    EXPECT_EQ(c.fragments.size(), node.outQunacked.size()) << "kept until acknowledged";
  }
}

TEST(NetHostFragments, AnEmptyPacketStillCarriesTheAcknowledgementAndAResendRequest) {
  HostPair pair;
  pair.handshake();
  Node& node = *pair.server.nodes.front();
  node.sequenceIn = 3;
  auto waiting = datagramOf({1}, pair.clientAddress());
  waiting->sequence = 5;
  node.inQarrived.push_back(std::move(waiting));

  pair.server.sendFragmented(*packetOf({}), node);
  std::vector<Bytes> datagrams = pair.takeForClient();
  ASSERT_EQ(1u, datagrams.size());
  nettest::DataDatagram d = decodeData(datagrams[0].data(), static_cast<std::int32_t>(datagrams[0].size()));
  EXPECT_FALSE(d.bMoreFragments);
  EXPECT_EQ(3, d.acknowledgement);
  EXPECT_EQ(4, d.resendRequest.value_or(-1));
  EXPECT_EQ(0, d.payloadLength);
}

TEST(NetHostFragments, OnlyTheFirstFragmentCarriesAResendRequest) {
  HostPair pair;
  pair.handshake();
  Node& node = *pair.server.nodes.front();
  auto waiting = datagramOf({1}, pair.clientAddress());
  waiting->sequence = 3;
  node.inQarrived.push_back(std::move(waiting));
  pair.server.sendFragmented(*packetOf(patternBytes(1024)), node);
  std::vector<Bytes> datagrams = pair.takeForClient();
  ASSERT_EQ(3u, datagrams.size());
  EXPECT_EQ(1, decodeData(datagrams[0].data(), static_cast<std::int32_t>(datagrams[0].size())).resendRequest.value_or(-1));
  EXPECT_FALSE(decodeData(datagrams[1].data(), static_cast<std::int32_t>(datagrams[1].size())).resendRequest);
  EXPECT_FALSE(decodeData(datagrams[2].data(), static_cast<std::int32_t>(datagrams[2].size())).resendRequest);
}

// ---- handshake ----

TEST(NetHostHandshake, ConnectAndAcceptCreateOneNodeOnEachSide) {
  HostPair pair;
  pair.handshake();
  ASSERT_EQ(1u, pair.server.nodes.size());
  ASSERT_EQ(1u, pair.client.nodes.size());
  Node& atServer = *pair.server.nodes.front();
  Node& atClient = *pair.client.nodes.front();
  EXPECT_EQ(u"Guest", atServer.playerName);
  EXPECT_EQ(u"ServerPlayer", atClient.playerName);
  EXPECT_EQ(pair.clientAddress(), atServer.address);
  EXPECT_EQ(pair.serverAddress(), atClient.address);
  EXPECT_EQ(pair.server.hostUID, atClient.nodeUID);
  EXPECT_EQ(atServer.nodeUID, pair.client.hostUID) << "the client's identifier is the one the server made";
  EXPECT_EQ(std::vector<UString>{u"Guest"}, pair.server.connected);
  EXPECT_EQ(std::vector<UString>{u"ServerPlayer"}, pair.client.connected);
  EXPECT_EQ(1, pair.server.flushes) << "queued data is flushed before a node joins";
  EXPECT_FALSE(pair.client.isConnecting());

  EXPECT_EQ((std::vector<UString>{
                u"S       NetHost::serviceInPacketSpecial |   New Connect attempt from 127.0.0.1:2",
                u"S       NetHost::serviceInPacketSpecial |   Accepting connection...",
                u"S       NetHost::serviceInPacketSpecial |   Done.",
                u"     C  NetHost::serviceInPacketSpecial |   Connection acccepted by 127.0.0.1:1",
            }),
            pair.console);
}

TEST(NetHostHandshake, ASecondConnectFromTheSameAddressOnlyReportsIt) {
  HostPair pair;
  pair.handshake();
  pair.console.clear();
  pair.client.sendConnect(pair.serverAddress());
  pair.server.serviceIncoming();
  EXPECT_EQ(u"S       NetHost::serviceInPacketSpecial |   127.0.0.1:2 already exists", pair.console.back());
  EXPECT_EQ(1u, pair.server.nodes.size());
  EXPECT_TRUE(pair.takeForClient().empty()) << "nothing is sent back";
}

TEST(NetHostHandshake, RefusalsStopTheHandshake) {
  struct Case {
    const char16_t* build;
    double version;
    int maxNodes;
    UString failure;  // empty: accepted
  } cases[] = {
      {u"QX7Pellavin", 3.83, 4, u""},  // as a float 3.8299999; with the tolerance it is new enough
      {u"QX7Pellavin", 3.8295, 4, u""},
      {u"QX7Pellavin", 3.828, 4, u"The server needs version 3.83 or later; this client is version 3.828."},
      {u"QX7Pellavin", 3.82, 4, u"The server needs version 3.83 or later; this client is version 3.820."},
      {u"Pellavin", 3.85, 4, u"The other side runs an incompatible game."},
      {u"QX7Pellavin", 3.85, 0, u"The server is full."},
  };
  for (const Case& c : cases) {
    ManualNetClock clock(1.0);
    XafNetwork network(clock);
    nettest::RecordingHost server(network, true, u"Host");
    nettest::RecordingHost client(network, false, u"Guest", c.version, c.build);
    server.maxNodes = c.maxNodes;
    for (NetHost* host : {static_cast<NetHost*>(&server), static_cast<NetHost*>(&client)}) {
      host->connection = new NetConnection(network, NetAddress(NetAddress::LOOPBACK, 0));
      host->bOwnsConnection = true;
    }
    client.sendConnect(server.connection->address);
    server.serviceIncoming();
    client.serviceIncoming();
    if (c.failure.empty()) {
      EXPECT_EQ(1u, server.nodes.size()) << c.version;
      EXPECT_EQ(1u, client.nodes.size());
      EXPECT_TRUE(client.failures.empty()) << (client.failures.empty() ? "" : toUtf8(client.failures[0]));
    } else {
      EXPECT_TRUE(server.nodes.empty()) << "no node after a refusal: " << toUtf8(c.failure);
      EXPECT_TRUE(server.connected.empty());
      EXPECT_TRUE(client.nodes.empty());
      EXPECT_EQ(std::vector<UString>{c.failure}, client.failures);
      EXPECT_TRUE(client.isConnecting()) << "the client may ask again";
    }
  }
}

TEST(NetHostHandshake, AFullServerSaysSoOnTheConsole) {
  HostPair pair;
  pair.server.maxNodes = 0;
  pair.client.sendConnect(pair.serverAddress());
  pair.server.serviceIncoming();
  EXPECT_EQ(u"S       NetHost::serviceInPacketSpecial |   Sending FULL to 127.0.0.1:2", pair.console.back());
}

TEST(NetHostHandshake, TheClientRefusesAnOldServerWithoutAnswering) {
  HostPair pair;
  pair.client.sendConnect(pair.serverAddress());
  pair.takeForServer();
  deliver(pair.client, acceptDatagram(0x1234, 0x5678, u"QX7Pellavin", 3.5), pair.serverAddress());
  EXPECT_TRUE(pair.client.nodes.empty());
  ASSERT_EQ(1u, pair.client.failures.size());
  EXPECT_EQ(u"This client needs a server of version 3.83 or later; the server is version 3.500.",
            pair.client.failures[0]);
  EXPECT_TRUE(pair.takeForServer().empty());

  deliver(pair.client, acceptDatagram(0x1234, 0x5678, u"Other"), pair.serverAddress());
  EXPECT_TRUE(pair.client.nodes.empty());
  EXPECT_EQ(1u, pair.takeForServer().size()) << "an incompatible server is told so with FULL";
}

TEST(NetHostHandshake, PlayerNamesAreMadeUnique) {
  HostPair pair;
  pair.server.maxNodes = 20;
  const char16_t* names[] = {u"Bob", u"Bob", u""};
  for (int i = 0; i < 3; ++i)
    deliver(pair.server, connectDatagram(u"QX7Pellavin", 3.85, names[i]), NetAddress(0x0a000001 + i, 23006));
  ASSERT_EQ(3u, pair.server.nodes.size());
  EXPECT_EQ(u"Bob", pair.server.nodes[0]->playerName);
  EXPECT_EQ(u"Bob-1", pair.server.nodes[1]->playerName);
  EXPECT_EQ(u"Anonymous", pair.server.nodes[2]->playerName);

  for (int i = 3; i < 18; ++i)
    deliver(pair.server, connectDatagram(u"QX7Pellavin", 3.85, u"Bob"), NetAddress(0x0a000001 + i, 23006));
  ASSERT_EQ(18u, pair.server.nodes.size());
  EXPECT_EQ(u"Bob-14", pair.server.nodes[15]->playerName);
  EXPECT_EQ(u"Bob-15", pair.server.nodes[16]->playerName);
  EXPECT_EQ(u"Bob-15", pair.server.nodes[17]->playerName) << "when all sixteen are taken the last one is used";
}

TEST(NetHostHandshake, TheClientTakesRepliesOnlyFromTheServerItConnectsTo) {
  HostPair pair;
  const NetAddress stranger(0x0a000009, 1);
  deliver(pair.client, acceptDatagram(0x1111, 0x2222), pair.serverAddress());
  EXPECT_TRUE(pair.client.nodes.empty()) << "an accept before any connect is ignored";

  pair.client.sendConnect(pair.serverAddress());
  deliver(pair.client, acceptDatagram(0x1111, 0x2222), stranger);
  deliver(pair.client, fullDatagram(u"go away"), stranger);
  deliver(pair.client, acceptDatagram(0x1111, 0x2222), NetAddress(NetAddress::LOOPBACK, 77));
  EXPECT_TRUE(pair.client.nodes.empty());
  EXPECT_TRUE(pair.client.failures.empty());
  EXPECT_EQ(0u, pair.client.hostUID);

  deliver(pair.client, fullDatagram(u"not now"), pair.serverAddress());
  EXPECT_EQ(std::vector<UString>{u"not now"}, pair.client.failures);
  deliver(pair.client, acceptDatagram(0x1111, 0x2222), pair.serverAddress());
  ASSERT_EQ(1u, pair.client.nodes.size());
  EXPECT_EQ(0x2222u, pair.client.hostUID);

  deliver(pair.client, fullDatagram(u"late"), pair.serverAddress());
  EXPECT_EQ(1u, pair.client.failures.size()) << "no refusal is taken once connected";
}

TEST(NetHostHandshake, ABroadcastConnectTakesTheFirstServerOnTheGamePort) {
  HostPair pair;
  const NetAddress broadcast(NetAddress::BROADCAST, 23006);
  pair.client.sendConnect(broadcast);
  deliver(pair.client, acceptDatagram(0x1111, 0x2222), NetAddress(0x0a000005, 4000));
  EXPECT_TRUE(pair.client.nodes.empty()) << "not the game port";
  deliver(pair.client, fullDatagram(u"full"), NetAddress(0x0a000005, 23006));
  EXPECT_EQ(NetAddress(0x0a000005, 23006), pair.client.getConnectAddress());
  pair.client.sendConnect(broadcast);  // the next attempt keeps that server
  deliver(pair.client, acceptDatagram(0x3333, 0x4444), NetAddress(0x0a000006, 23006));
  EXPECT_TRUE(pair.client.nodes.empty()) << "only the first server that answered";
  deliver(pair.client, acceptDatagram(0x1111, 0x2222), NetAddress(0x0a000005, 23006));
  ASSERT_EQ(1u, pair.client.nodes.size());
  EXPECT_EQ(NetAddress(0x0a000005, 23006), pair.client.nodes.front()->address);
}

TEST(NetHostHandshake, TheServerTakesRefusalsOnlyFromItsNodes) {
  HostPair pair;
  pair.handshake();
  deliver(pair.server, fullDatagram(u"spoofed"), NetAddress(0x0a000001, 2));
  EXPECT_TRUE(pair.server.failures.empty());
  deliver(pair.server, fullDatagram(u"incompatible"), pair.clientAddress());
  EXPECT_EQ(std::vector<UString>{u"incompatible"}, pair.server.failures);
}

// ---- disconnects and time-outs ----

TEST(NetHostNodes, ADisconnectMustComeFromTheNodesAddressAndPort) {
  HostPair pair;
  pair.handshake();
  const std::uint32_t uid = pair.server.nodes.front()->nodeUID;
  deliver(pair.server, disconnectDatagram(uid), NetAddress(0x0a000001, 2));
  deliver(pair.server, disconnectDatagram(uid), NetAddress(NetAddress::LOOPBACK, 3));
  deliver(pair.server, disconnectDatagram(uid + 1), pair.clientAddress());
  EXPECT_EQ(1u, pair.server.nodes.size());
  deliver(pair.server, disconnectDatagram(uid), pair.clientAddress());
  EXPECT_TRUE(pair.server.nodes.empty());
  EXPECT_EQ(std::vector<UString>{u"Guest"}, pair.server.disconnected);
  EXPECT_TRUE(pair.takeForClient().empty()) << "no DISCONNECT back";
}

TEST(NetHostNodes, RemovingANodeSendsDisconnectAndTheOtherSideDropsIt) {
  HostPair pair;
  pair.handshake();
  pair.server.removeNode(*pair.server.nodes.front(), true);
  pair.client.serviceIncoming();
  EXPECT_TRUE(pair.client.nodes.empty());
  EXPECT_EQ(std::vector<UString>{u"ServerPlayer"}, pair.client.disconnected);
}

TEST(NetHostNodes, SilentNodesTimeOutAfterFiveSeconds) {
  HostPair pair;
  pair.handshake();
  pair.server.sendToAllNodes(*packetOf({1, 2, 3}));
  pair.client.serviceIncoming();
  ASSERT_EQ(1u, pair.client.received.size());
  pair.clock.advance(5.0);
  pair.server.serviceIncoming();
  pair.client.serviceIncoming();
  EXPECT_EQ(1u, pair.server.nodes.size()) << "exactly 5 s is not yet too long";
  pair.clock.advance(0.01);
  pair.server.serviceIncoming();
  EXPECT_TRUE(pair.server.nodes.empty());
  EXPECT_EQ(std::vector<UString>{u"Guest"}, pair.server.disconnected);
  EXPECT_TRUE(pair.takeForClient().empty()) << "a time-out sends no DISCONNECT";
  pair.client.serviceIncoming();
  EXPECT_TRUE(pair.client.nodes.empty());
}

TEST(NetHostNodes, FindingNodes) {
  HostPair pair;
  pair.handshake();
  Node& node = *pair.server.nodes.front();
  const NetAddress otherPort(NetAddress::LOOPBACK, 99);
  EXPECT_EQ(&node, pair.server.findNode(node.nodeUID));
  EXPECT_EQ(&node, pair.server.findNodeFrom(node.nodeUID, &otherPort)) << "the port is not compared";
  EXPECT_EQ(&node, pair.server.findNodeFrom(node.nodeUID, nullptr));
  const NetAddress otherHost(0x0a000001, node.address.getPort());
  EXPECT_EQ(nullptr, pair.server.findNodeFrom(node.nodeUID, &otherHost));
  EXPECT_EQ(nullptr, pair.server.findNodeByAddress(otherPort));
  EXPECT_TRUE(pair.server.isNameTaken(u"Guest"));
  EXPECT_EQ(1, pair.server.countNodes());
  pair.server.gameType = 4;
  pair.server.nodes.clear();
  EXPECT_EQ(1, pair.server.countNodes()) << "a playback host reports one node";
  pair.server.maxNodes = 1;
  EXPECT_TRUE(pair.server.isFull());
}

// ---- data ----

TEST(NetHostData, AResendRequestIsAnsweredOnlyAfterTheGuard) {
  HostPair pair;
  pair.handshake();
  pair.server.sendToAllNodes(*packetOf({10}));
  pair.server.sendToAllNodes(*packetOf({20}));
  std::vector<Bytes> sent = pair.takeForClient();
  ASSERT_EQ(2u, sent.size());
  deliver(pair.client, sent[1], pair.serverAddress());  // datagram 1 is lost
  EXPECT_TRUE(pair.client.received.empty());

  pair.client.sendToAllNodes(*packetOf({}));  // asks for 1
  pair.server.serviceIncoming();
  const TrafficStats& stats = pair.server.connection->getCurrentStats();
  EXPECT_EQ(1, stats.resendRequests);
  EXPECT_EQ(0, stats.resends) << "sent less than 1.1 x ping ago";
  EXPECT_TRUE(pair.takeForClient().empty());

  pair.clock.advance(0.3);
  pair.client.sendToAllNodes(*packetOf({}));
  pair.server.serviceIncoming();
  EXPECT_EQ(2, pair.server.connection->getCurrentStats().resendRequests);
  EXPECT_EQ(1, pair.server.connection->getCurrentStats().resends);
  pair.client.serviceIncoming();
  EXPECT_EQ((std::vector<Bytes>{{10}, {20}}), pair.client.received);
  ASSERT_EQ(2u, pair.client.receivedFrom.size());
  EXPECT_EQ(pair.client.nodes.front().get(), pair.client.receivedFrom[0]);
}

TEST(NetHostData, AcknowledgementsReleaseSentDatagrams) {
  HostPair pair;
  pair.handshake();
  pair.server.sendToAllNodes(*packetOf(patternBytes(1024)));
  Node& atServer = *pair.server.nodes.front();
  EXPECT_EQ(3u, atServer.outQunacked.size());
  pair.client.serviceIncoming();
  pair.clock.advance(0.1);
  pair.client.sendToAllNodes(*packetOf({}));
  pair.server.serviceIncoming();
  EXPECT_TRUE(atServer.outQunacked.empty());
  EXPECT_EQ(3, atServer.ackIn);
  EXPECT_NEAR(0.25 * 0.9 + 0.1 * 0.1, atServer.ping, 1e-9);
}

TEST(NetHostData, ANodesPortMovesOnlyWithAVerifiedDatagram) {
  HostPair pair;
  pair.handshake();
  Node& node = *pair.server.nodes.front();
  const std::uint32_t uid = pair.client.hostUID;
  const NetAddress moved(NetAddress::LOOPBACK, 4321);

  deliver(pair.server, dataDatagram(uid, 1, 0, {5, 6}, 0xdeadbeef), moved);
  EXPECT_EQ(pair.clientAddress(), node.address) << "a corrupt payload does not move the port";
  EXPECT_EQ(1, pair.malformed(pair.server));
  EXPECT_EQ(0, node.sequenceIn);

  deliver(pair.server, dataDatagram(uid, 1, 0, {5, 6}), moved);
  EXPECT_EQ(moved, node.address);
  EXPECT_EQ(1, node.sequenceIn);

  deliver(pair.server, dataDatagram(uid, 1, 0, {5, 6}), pair.clientAddress());
  EXPECT_EQ(moved, node.address) << "an old sequence number does not move it back";
  deliver(pair.server, dataDatagram(uid, 2, 0, {7}), NetAddress(0x0a000001, 4321));
  EXPECT_EQ(moved, node.address) << "another host never matches";
  EXPECT_EQ(1, node.sequenceIn);
}

TEST(NetHostData, MalformedDatagramsAreDroppedAndCounted) {
  HostPair pair;
  pair.handshake();
  const std::uint32_t uid = pair.client.hostUID;
  Bytes truncatedPayload = dataDatagram(uid, 1, 0, {1, 2, 3, 4});
  truncatedPayload.pop_back();
  Bytes trailing = dataDatagram(uid, 1, 0, {1});
  trailing.push_back(0);
  Bytes longName = connectDatagram(u"QX7Pellavin", 3.85, u"SeventeenLetters!");
  Bytes longBuild = connectDatagram(u"QX7Pellavin-with-a-much-too-long-build", 3.85, u"x");
  Bytes truncatedConnect = connectDatagram(u"QX7Pellavin", 3.85, u"Bob");
  truncatedConnect.erase(truncatedConnect.end() - 2, truncatedConnect.end());
  Bytes headerOnly;
  nettest::appendRaw32(headerOnly, uid);
  Bytes badVarint = headerOnly;
  for (int i = 0; i < 6; ++i) badVarint.push_back(0xff);

  const std::vector<Bytes> cases = {
      {},
      {1, 2, 3},
      special(7),
      special(0xffffffff),
      Bytes{0xfb, 0xfc, 0xfd, 0xfe},
      Bytes{0xfb, 0xfc, 0xfd, 0xfe, 3, 0, 0, 0},  // DISCONNECT without its identifier
      headerOnly,
      badVarint,
      truncatedPayload,
      trailing,
      dataDatagram(uid, 1 + NetHost::SEQUENCE_WINDOW, 0, {1}),
      dataDatagram(uid, 1, 50, {1}),  // acknowledges more than was sent
      longName,
      longBuild,
      truncatedConnect,
  };
  const NetAddress stranger(0x0a000001, 77);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::int32_t before = pair.malformed(pair.server);
    const NetAddress& from = i >= 12 ? stranger : pair.clientAddress();
    deliver(pair.server, cases[i], from);
    EXPECT_EQ(before + 1, pair.malformed(pair.server)) << "case " << i;
  }
  EXPECT_EQ(1u, pair.server.nodes.size());
  EXPECT_TRUE(pair.server.received.empty());
  EXPECT_EQ(0, pair.server.nodes.front()->sequenceIn);
  EXPECT_TRUE(pair.takeForClient().empty());
  EXPECT_TRUE(pair.takeFor(stranger).empty()) << "a malformed connect gets no answer";

  // Unknown senders and old duplicates are normal traffic: ignored, not counted.
  const std::int32_t before = pair.malformed(pair.server);
  deliver(pair.server, dataDatagram(uid + 1, 1, 0, {1}), pair.clientAddress());
  deliver(pair.server, dataDatagram(uid, 0, 0, {1}), pair.clientAddress());
  EXPECT_EQ(before, pair.malformed(pair.server));
}

// ---- whole exchanges ----

// Each side ticks every 50 ms: receive, then send one packet (the server a numbered, often
// fragmented packet while it has any left, both sides otherwise an empty keep-alive).
struct Exchange {
  explicit Exchange(HostPair& pair) : pair(pair) {}

  Bytes packetNumber(int i) const {
    static const std::size_t sizes[] = {1, 700, 0, 3000, 40, 1500, 512, 9000};
    Bytes bytes = patternBytes(sizes[i % 8], static_cast<std::uint8_t>(i));
    if (!bytes.empty()) bytes[0] = static_cast<std::uint8_t>(i);
    return bytes;
  }
  // Runs until the client has every packet and the server's node holds nothing unacknowledged, or
  // the tick limit is reached; returns the ticks used.
  int run(int count, int maxTicks) {
    int sent = 0;
    for (int tick = 0; tick < maxTicks; ++tick) {
      pair.clock.advance(0.05);
      pair.server.serviceIncoming();
      pair.client.serviceIncoming();
      if (pair.server.nodes.empty() || pair.client.nodes.empty()) return -1;
      pair.server.sendToAllNodes(*packetOf(sent < count ? packetNumber(sent) : Bytes{}));
      if (sent < count) ++sent;
      pair.client.sendToAllNodes(*packetOf({}));
      if (sent == count && deliveredPayloads() == expectedPayloads(count)) return tick;
    }
    return maxTicks;
  }
  int expectedPayloads(int count) const {
    int result = 0;
    for (int i = 0; i < count; ++i) result += packetNumber(i).empty() ? 0 : 1;
    return result;
  }
  int deliveredPayloads() const {
    int count = 0;
    for (const Bytes& bytes : pair.client.received) count += bytes.empty() ? 0 : 1;
    return count;
  }
  // The client's packets without the empty keep-alives, which must equal what was sent in order.
  void expectDeliveredInOrder(int count) const {
    std::vector<Bytes> payloads;
    int empties = 0;
    for (const Bytes& bytes : pair.client.received) {
      if (bytes.empty()) ++empties;
      else payloads.push_back(bytes);
    }
    std::vector<Bytes> expected;
    for (int i = 0; i < count; ++i)
      if (!packetNumber(i).empty()) expected.push_back(packetNumber(i));
    EXPECT_EQ(expected.size(), payloads.size());
    EXPECT_TRUE(expected == payloads) << "packets arrive whole, once and in order";
    EXPECT_GT(empties, 0);
  }

  HostPair& pair;
};

TEST(NetHostExchange, FragmentedPacketsSurviveLossLatencyAndReordering) {
  HostPair pair;
  pair.handshake();
  pair.server.connection->setEmulation(0.03, 0.08, 0.15);
  pair.client.connection->setEmulation(0.03, 0.08, 0.15);
  Exchange exchange(pair);
  const int ticks = exchange.run(40, 4000);
  ASSERT_GE(ticks, 0) << "a node timed out";
  ASSERT_LT(ticks, 4000);
  exchange.expectDeliveredInOrder(40);

  TrafficStats clientIn = pair.client.connection->totals;
  clientIn.add(pair.client.connection->getCurrentStats());
  TrafficStats serverIn = pair.server.connection->totals;
  serverIn.add(pair.server.connection->getCurrentStats());
  EXPECT_GT(clientIn.packetsLost, 0);
  EXPECT_GT(clientIn.outOfOrder, 0);
  EXPECT_GT(serverIn.resendRequests, 0);
  EXPECT_GT(serverIn.resends, 0);
  EXPECT_EQ(0, clientIn.malformed);
  EXPECT_EQ(0, serverIn.malformed);
}

TEST(NetHostExchange, HostsHandshakeAndExchangeOverLoopbackUdp) {
  HostPair pair(false);
  ASSERT_FALSE(pair.server.connection->bEmulated);
  ASSERT_NE(0, pair.serverAddress().getPort());
  pair.client.sendConnect(pair.serverAddress());
  for (int i = 0; i < 100 && pair.client.nodes.empty(); ++i) {
    pair.server.serviceIncoming();
    pair.client.serviceIncoming();
  }
  ASSERT_EQ(1u, pair.client.nodes.size());
  ASSERT_EQ(1u, pair.server.nodes.size());
  EXPECT_EQ(pair.clientAddress(), pair.server.nodes.front()->address);

  pair.client.connection->setEmulation(0.0, 0.06, 0.2);  // loss and reordering on the receiving side
  Exchange exchange(pair);
  const int ticks = exchange.run(24, 4000);
  ASSERT_GE(ticks, 0);
  ASSERT_LT(ticks, 4000);
  exchange.expectDeliveredInOrder(24);
}

}  // namespace

namespace {

TEST(PacketReadInt, ReadsSignedVarintsInTurn) {
  auto packet = datagramOf({0xC0, 0x01, 0x3F, 0x41}, NetAddress());
  EXPECT_EQ(-64, Packet::readInt(*packet));
  EXPECT_EQ(63, Packet::readInt(*packet));
  EXPECT_EQ(-1, Packet::readInt(*packet));
  EXPECT_EQ(0, Packet::readInt(*packet)) << "past the end";
  EXPECT_TRUE(packet->isMalformed());
}

}  // namespace
