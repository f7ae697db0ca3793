/*
 * Checks the host protocol from handshake to long lossy exchanges: fragmenting, acknowledgements,
 * resends, time-outs and the refusal of bad datagrams. A HostPair joins a server and a client over
 * the in-memory link, or over loopback sockets when built with false, under a clock the tests move
 * by hand. Datagrams either travel normally, through a send and the other side's serviceIncoming,
 * or are taken off the link and handed to a host by deliver with any sender address. The builders
 * at the top write control and data datagrams by hand, so that tests can send what a host would
 * not. Most checks then read the node's queues and counters directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/TextFormat.h"
#include "core/TextUtils.h"
#include "support/NetTestSupport.h"

namespace {

using nettest::Bytes;
using nettest::connectDatagram;
using nettest::datagramOf;
using nettest::decodeData;
using nettest::HostPair;
using nettest::packetOf;
using nettest::patternBytes;
using nettest::special;

// Writes the value as four plain bytes instead of the variable-length form of doUInt. Identifiers
// and check values use this form, so their place and size in a datagram do not depend on their
// value.
void raw32(Packet& packet, std::uint32_t value) {
  Bytes bytes;
  nettest::appendRaw32(bytes, value);
  packet.doBytes(bytes.data(), 4);
}

Bytes acceptDatagram(std::uint32_t serverUID, std::uint32_t assigned, UString build = u"QX7Pellavin",
                     double version = 3.85) {
  // Code 1 is the ACCEPT. It carries the server's build and version, then the server's own
  // identifier, then the one it assigns to the client; the client checks the first two before it
  // takes the others.
  return special(1, [&](Packet& p) {
    p.doUString(build);
    p.doFloat(version);
    raw32(p, serverUID);
    raw32(p, assigned);
  });
}

Bytes fullDatagram(UString text) {
  // Code 2 is the FULL, a refusal whose text reaches the client's list of failures unchanged.
  return special(2, [&](Packet& p) { p.doUString(text); });
}

Bytes disconnectDatagram(std::uint32_t uid) {
  // Code 3 is the DISCONNECT. It names the leaving side by its identifier, and the receiver also
  // compares the address and port it came from.
  return special(3, [&](Packet& p) { raw32(p, uid); });
}

// A data datagram written field by field, for cases the host itself never sends.
Bytes dataDatagram(std::uint32_t sender, std::int32_t sequence, std::int32_t ack, const Bytes& payload,
                   std::optional<std::uint32_t> crc = std::nullopt, std::vector<std::int32_t> requests = {},
                   bool bPayload = true, bool bMoreFragments = false) {
  Packet packet(PACKET_FILTER_1, 4096);
  // The sender's identifier fills the first four bytes, where a control datagram has its fixed
  // marker.
  raw32(packet, sender);
  packet.doUInt(sequence);
  // Two kinds of flag bit follow. The first says whether more fragments of the same packet come.
  // After the acknowledgement, a 0 announces one more resend request and a 1 ends the requests and
  // starts the payload.
  std::uint8_t more = bMoreFragments ? 1 : 0, tag = 1;
  packet.doBit(more, 0);
  packet.doUInt(ack);
  for (std::int32_t request : requests) {
    std::uint8_t requestTag = 0;
    packet.doBit(requestTag, 0);
    packet.doUInt(request);
  }
  // Stops before the payload flag, which leaves a datagram that a host must reject as incomplete.
  if (!bPayload) return Bytes(packet.getData(), packet.getData() + packet.getLength());
  packet.doBit(tag, 0);
  std::int32_t length = static_cast<std::int32_t>(payload.size());
  packet.doUInt(length);
  auto body = packetOf(payload);
  // A check value passed by the caller replaces the computed one, which is how corrupt datagrams
  // are made. An empty payload has the check value 0.
  raw32(packet, crc.value_or(payload.empty() ? 0 : body->crc32(0, length)));
  // doBytes gets a writable copy, since the payload is const here. An empty payload is skipped
  // altogether.
  Bytes copy = payload;
  if (!copy.empty()) packet.doBytes(copy.data(), length);
  return Bytes(packet.getData(), packet.getData() + packet.getLength());
}

void deliver(NetHost& host, const Bytes& bytes, const NetAddress& from) {
  // The datagram goes straight to servicePacket and not through a connection, so its sender can be
  // any address. It is stamped with the host's present time, as a datagram just received would be.
  auto datagram = datagramOf(bytes, from, host.now());
  host.servicePacket(*datagram);
}

// Lets `seconds` pass with the hosts servicing every `step`, as a running program does each frame. A
// single jump of the clock is a stall of the program itself, which counts as no peer's silence.
void listenFor(HostPair& pair, double seconds, std::initializer_list<NetHost*> hosts, double step = 0.1) {
  const double start = pair.clock.getTime();
  // The small subtraction keeps a quotient that rounding has left a hair above a whole number from
  // adding a step. For 5.01 s at 0.1 s the quotient is 50.1, so there are 51 steps and the last is
  // only 0.01 s long.
  const int steps = static_cast<int>(std::ceil(seconds / step - 1e-9));
  for (int i = 1; i <= steps; ++i) {
    // Each time is computed from the start instead of being added up, and the last step is set to
    // the exact end. Tests that stop right at a time limit depend on this.
    pair.clock.set(i == steps ? start + seconds : start + i * step);
    for (NetHost* host : hosts) host->serviceIncoming();
  }
}

// ---- fragments ----

TEST(NetHostFragments, SizesFollowThePacketLength) {
  // The sizes follow one rule: n = length / 512 + 1 fragments of length / n + 1 bytes each, in
  // whole numbers, with the rest in the last one. For 1024 that is n = 3 and 341 + 1 = 342, so
  // 342, 342 and 340. For 5000 it is n = 10 and 501, which leaves 491. A length of 0 still gives
  // one empty datagram.
  struct Case {
    std::int32_t length;
    std::vector<std::int32_t> fragments;
  } cases[] = {
      {0, {0}},
      {1, {1}},
      {511, {511}},
      {512, {257, 255}},
      {1024, {342, 342, 340}},
      {5000, {501, 501, 501, 501, 501, 501, 501, 501, 501, 491}},
  };
  for (const Case& c : cases) {
    // A new pair for each case makes the sequence numbers start at 1 again and leaves no earlier
    // datagrams in the unacknowledged queue.
    HostPair pair;
    pair.handshake();
    ASSERT_EQ(1u, pair.server.nodes.size());
    Node& node = *pair.server.nodes.front();
    const Bytes bytes = patternBytes(static_cast<std::size_t>(c.length));
    pair.server.sendFragmented(*packetOf(bytes), node);

    // Taking the datagrams off the link keeps the client from seeing them, so no acknowledgement
    // can empty the server's queue before it is counted.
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
  // The node has everything up to 3 and holds 5 back, so 4 is the one gap. The packet must
  // acknowledge 3, not 5, and ask for 4.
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
  EXPECT_EQ((std::vector<std::int32_t>{4}), d.resendRequests);
  EXPECT_EQ(0, d.payloadLength);
}

TEST(NetHostFragments, OnlyTheFirstFragmentCarriesAResendRequest) {
  HostPair pair;
  pair.handshake();
  Node& node = *pair.server.nodes.front();
  auto waiting = datagramOf({1}, pair.clientAddress());
  // Nothing has arrived in order yet, so a waiting datagram 3 leaves two gaps, 1 and 2. Both
  // requests travel in the first of the three fragments.
  waiting->sequence = 3;
  node.inQarrived.push_back(std::move(waiting));
  pair.server.sendFragmented(*packetOf(patternBytes(1024)), node);
  std::vector<Bytes> datagrams = pair.takeForClient();
  ASSERT_EQ(3u, datagrams.size());
  EXPECT_EQ((std::vector<std::int32_t>{1, 2}),
            decodeData(datagrams[0].data(), static_cast<std::int32_t>(datagrams[0].size())).resendRequests);
  EXPECT_TRUE(decodeData(datagrams[1].data(), static_cast<std::int32_t>(datagrams[1].size())).resendRequests.empty());
  EXPECT_TRUE(decodeData(datagrams[2].data(), static_cast<std::int32_t>(datagrams[2].size())).resendRequests.empty());
}

// What holds the peer back is asked for in every packet: the three lowest gaps, then, in turn, one
// of the others.
TEST(NetHostFragments, EveryPacketAsksForTheLowestGapsAndOneMoreInTurn) {
  HostPair pair;
  pair.handshake();
  Node& node = *pair.server.nodes.front();
  // With everything up to 1 received and the odd numbers from 3 to 11 waiting, the gaps are 2, 4,
  // 6, 8 and 10.
  node.sequenceIn = 1;
  for (std::int32_t sequence : {3, 5, 7, 9, 11}) {
    auto waiting = datagramOf({1}, pair.clientAddress());
    waiting->sequence = sequence;
    node.inQarrived.push_back(std::move(waiting));
  }
  // The extra request goes round all five gaps, one per packet. In the first three packets the
  // turn falls on 2, 4 and 6, which are asked for anyway, so nothing is added. Then come 8 and 10,
  // and the sixth packet begins the round again.
  const std::vector<std::vector<std::int32_t>> expected = {{2, 4, 6},    {2, 4, 6},     {2, 4, 6},
                                                           {2, 4, 6, 8}, {2, 4, 6, 10}, {2, 4, 6}};
  for (const std::vector<std::int32_t>& requests : expected) {
    pair.server.sendFragmented(*packetOf({}), node);
    std::vector<Bytes> datagrams = pair.takeForClient();
    ASSERT_EQ(1u, datagrams.size());
    EXPECT_EQ(requests, decodeData(datagrams[0].data(), static_cast<std::int32_t>(datagrams[0].size())).resendRequests);
  }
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
  // The client has no identifier of its own before the handshake. It takes the one from the
  // ACCEPT, and the server later finds the node by it.
  EXPECT_EQ(atServer.nodeUID, pair.client.hostUID) << "the client's identifier is the one the server made";
  EXPECT_EQ(std::vector<UString>{u"Guest"}, pair.server.connected);
  EXPECT_EQ(std::vector<UString>{u"ServerPlayer"}, pair.client.connected);
  EXPECT_EQ(1, pair.server.flushes) << "queued data is flushed before a node joins";
  EXPECT_FALSE(pair.client.isConnecting());

  // Server and client write to one shared list, so the order of the lines also shows the order of
  // the steps: the server has finished its side before the client reports the ACCEPT.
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
  // The client already has its place, so the server must neither create a second node nor send
  // another ACCEPT. The repeated CONNECT leaves only a line on the console.
  pair.client.sendConnect(pair.serverAddress());
  pair.server.serviceIncoming();
  EXPECT_EQ(u"S       NetHost::serviceInPacketSpecial |   127.0.0.1:2 already exists", pair.console.back());
  EXPECT_EQ(1u, pair.server.nodes.size());
  EXPECT_TRUE(pair.takeForClient().empty()) << "nothing is sent back";
}

TEST(NetHostHandshake, RefusalsStopTheHandshake) {
  // Each refused row breaks just one condition: version, build or free places. The versions 3.8295
  // and 3.828 lie on either side of the limit with its tolerance. Refusals print the version with
  // three decimals, so 3.82 appears as 3.820.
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
    // The hosts are wired up by hand because this client needs its own build and version, which it
    // gets when it is constructed.
    for (NetHost* host : {static_cast<NetHost*>(&server), static_cast<NetHost*>(&client)}) {
      host->connection = new NetConnection(network, NetAddress(NetAddress::LOOPBACK, 0));
      host->bOwnsConnection = true;
    }
    // One CONNECT and one reply are the whole exchange. The server has to be serviced first, or
    // the client would find nothing to read.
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
  // A limit of 0 makes the server full without any client having joined.
  pair.server.maxNodes = 0;
  pair.client.sendConnect(pair.serverAddress());
  pair.server.serviceIncoming();
  EXPECT_EQ(u"S       NetHost::serviceInPacketSpecial |   Sending FULL to 127.0.0.1:2", pair.console.back());
}

TEST(NetHostHandshake, TheClientRefusesAnOldServerWithoutAnswering) {
  HostPair pair;
  pair.client.sendConnect(pair.serverAddress());
  // The real CONNECT is thrown away, so the server never answers it and the client sees only the
  // replies made here. It still counts as connecting, without which it would ignore them.
  pair.takeForServer();
  deliver(pair.client, acceptDatagram(0x1234, 0x5678, u"QX7Pellavin", 3.5), pair.serverAddress());
  EXPECT_TRUE(pair.client.nodes.empty());
  ASSERT_EQ(1u, pair.client.failures.size());
  EXPECT_EQ(u"This client needs a server of version 3.83 or later; the server is version 3.500.",
            pair.client.failures[0]);
  // A server that is merely too old gets no answer, unlike the one with another build below. In
  // both cases no node is created, so the client is still connecting when the second ACCEPT comes.
  EXPECT_TRUE(pair.takeForServer().empty());

  deliver(pair.client, acceptDatagram(0x1234, 0x5678, u"Other"), pair.serverAddress());
  EXPECT_TRUE(pair.client.nodes.empty());
  EXPECT_EQ(1u, pair.takeForServer().size()) << "an incompatible server is told so with FULL";
}

TEST(NetHostHandshake, PlayerNamesAreMadeUnique) {
  HostPair pair;
  // With room for 20 the limit on places stays out of the way of the 18 clients joined here. Each
  // comes from its own address, since a repeated address would count as the same client.
  pair.server.maxNodes = 20;
  const char16_t* names[] = {u"Bob", u"Bob", u""};
  for (int i = 0; i < 3; ++i)
    deliver(pair.server, connectDatagram(u"QX7Pellavin", 3.85, names[i]), NetAddress(0x0a000001 + i, 23006));
  ASSERT_EQ(3u, pair.server.nodes.size());
  EXPECT_EQ(u"Bob", pair.server.nodes[0]->playerName);
  EXPECT_EQ(u"Bob-1", pair.server.nodes[1]->playerName);
  EXPECT_EQ(u"Anonymous", pair.server.nodes[2]->playerName);

  // Fifteen more clients ask for the same name. Node 2 is Anonymous, so from node 3 on the suffix
  // is the index minus one: node 15 gets 14 and node 16 gets 15. Then the plain name and all
  // fifteen suffixes are in use, and node 17 has to share the last one.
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
  // Replies from another host, and from the right host with another port, must change nothing: no
  // node, no failure and no identifier.
  deliver(pair.client, acceptDatagram(0x1111, 0x2222), stranger);
  deliver(pair.client, fullDatagram(u"go away"), stranger);
  deliver(pair.client, acceptDatagram(0x1111, 0x2222), NetAddress(NetAddress::LOOPBACK, 77));
  EXPECT_TRUE(pair.client.nodes.empty());
  EXPECT_TRUE(pair.client.failures.empty());
  EXPECT_EQ(0u, pair.client.hostUID);

  // A refusal from the right server is reported but does not end the attempt, so the ACCEPT that
  // follows is still taken.
  deliver(pair.client, fullDatagram(u"not now"), pair.serverAddress());
  EXPECT_EQ(std::vector<UString>{u"not now"}, pair.client.failures);
  deliver(pair.client, acceptDatagram(0x1111, 0x2222), pair.serverAddress());
  ASSERT_EQ(1u, pair.client.nodes.size());
  EXPECT_EQ(0x2222u, pair.client.hostUID);

  // The server's first data datagram marks the point after which a FULL is ignored. Before it a
  // FULL still counts, since a server over sockets may hand the last place to someone else after
  // its ACCEPT.
  deliver(pair.client, dataDatagram(0x1111, 1, 0, {5}), pair.serverAddress());
  deliver(pair.client, fullDatagram(u"late"), pair.serverAddress());
  EXPECT_EQ(1u, pair.client.failures.size()) << "no refusal is taken once the server has sent data";
  EXPECT_EQ(1u, pair.client.nodes.size());
}

TEST(NetHostHandshake, ABroadcastConnectTakesTheFirstServerOnTheGamePort) {
  HostPair pair;
  const NetAddress broadcast(NetAddress::BROADCAST, 23006);
  // With a broadcast address the client cannot know who will answer, so it goes by the port: a
  // reply from any host is taken if it comes from the port the CONNECT was sent to.
  pair.client.sendConnect(broadcast);
  deliver(pair.client, acceptDatagram(0x1111, 0x2222), NetAddress(0x0a000005, 4000));
  EXPECT_TRUE(pair.client.nodes.empty()) << "not the game port";
  // Even a refusal settles which server the client deals with. From here on its connect address is
  // that server and no longer the broadcast address, and another server's ACCEPT is ignored.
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
  // A server takes a FULL only from the address of one of its nodes. The second one, from the
  // client that joined, is recorded as a failure.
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
  // Each of these three gets one thing wrong, in turn the host, the port and the identifier, and
  // none may remove the node. The matching one comes last because it does.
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
  // The second argument asks for a DISCONNECT to be sent to the peer. Without that message the
  // client would notice only through its own time-out.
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
  // The empty packet also confirms the node at the server. Nobody sends anything after it, so both
  // sides count their silence from this moment.
  pair.client.sendToAllNodes(*packetOf({}));  // completes the handshake: a half-open node goes sooner
  pair.server.serviceIncoming();
  (void)pair.takeForClient();
  listenFor(pair, 5.0, {&pair.server, &pair.client});
  EXPECT_EQ(1u, pair.server.nodes.size()) << "exactly 5 s is not yet too long";
  // The limit is strict: 5.0 s of silence keeps the node and 5.01 s drops it. Both hosts were
  // serviced all the while, so the full time counts on each side.
  pair.clock.advance(0.01);
  pair.server.serviceIncoming();
  EXPECT_TRUE(pair.server.nodes.empty());
  EXPECT_EQ(std::vector<UString>{u"Guest"}, pair.server.disconnected);
  EXPECT_TRUE(pair.takeForClient().empty()) << "a time-out sends no DISCONNECT";
  pair.client.serviceIncoming();
  EXPECT_TRUE(pair.client.nodes.empty());
}

// Over sockets a CONNECT gets its ACCEPT but no node: the place is the client's only once its
// datagrams carry the identifier the ACCEPT gave it, from the address and port it was given to.
TEST(NetHostHalfOpen, APlaceIsTakenOnlyByAClientThatEchoesItsAccept) {
  HostPair pair(false);
  pair.client.sendConnect(pair.serverAddress());
  pair.server.serviceIncoming();
  EXPECT_TRUE(pair.server.nodes.empty());
  EXPECT_TRUE(pair.server.connected.empty());
  ASSERT_EQ(1u, pair.server.halfOpen.size());
  pair.client.serviceIncoming();
  ASSERT_EQ(1u, pair.client.nodes.size());
  const std::uint32_t uid = pair.client.hostUID;
  // The identifier is computed from the client's address and port, so the server can work it out
  // again whenever a datagram comes and compare. Another port gives another value.
  EXPECT_EQ(pair.server.handshakeUID(pair.clientAddress()), uid);
  EXPECT_NE(pair.server.handshakeUID(NetAddress(NetAddress::LOOPBACK, 4321)), uid);

  // Each attempt differs from a proper echo in one point: identifier, port or host. All three must
  // fail before the real client answers, since a later success would hide an earlier one.
  deliver(pair.server, dataDatagram(uid + 1, 1, 0, {1}), pair.clientAddress());
  deliver(pair.server, dataDatagram(uid, 1, 0, {1}), NetAddress(NetAddress::LOOPBACK, 4321));
  deliver(pair.server, dataDatagram(uid, 1, 0, {1}), NetAddress(0x7f000002, pair.clientAddress().getPort()));
  EXPECT_TRUE(pair.server.nodes.empty()) << "another identifier, port or address completes nothing";

  pair.client.sendToAllNodes(*packetOf({7}));
  pair.server.serviceIncoming();
  ASSERT_EQ(1u, pair.server.nodes.size());
  const Node& node = *pair.server.nodes.front();
  EXPECT_EQ(u"Guest", node.playerName);
  EXPECT_EQ(uid, node.nodeUID);
  EXPECT_EQ(pair.clientAddress(), node.address);
  EXPECT_TRUE(node.bConfirmed);
  EXPECT_EQ(std::vector<UString>{u"Guest"}, pair.server.connected);
  EXPECT_EQ(std::vector<Bytes>{{7}}, pair.server.received) << "the datagram that completes it is taken too";
  EXPECT_TRUE(pair.server.halfOpen.empty());
  // The server's last two lines come from the handler for data datagrams here, because over
  // sockets the node is created by the first echo and not by the CONNECT.
  EXPECT_EQ(
      (std::vector<UString>{
          u"S       NetHost::serviceInPacketSpecial |   New Connect attempt from " + pair.clientAddress().toString(),
          u"     C  NetHost::serviceInPacketSpecial |   Connection acccepted by " + pair.serverAddress().toString(),
          u"S       NetHost::serviceInPacketNormal |   Accepting connection...",
          u"S       NetHost::serviceInPacketNormal |   Done.",
      }),
      pair.console);

  // A half-open handshake goes after two silent seconds (its CONNECT is taken at the first service).
  HostPair silent(false);
  silent.client.sendConnect(silent.serverAddress());
  // The CONNECT is first seen 0.1 s into the wait, and the half-open entry lasts two seconds from
  // there. The extra 0.2 s covers both that delay and the step in which the entry is dropped.
  listenFor(silent, NetHost::HALF_OPEN_TIMEOUT + 0.2, {&silent.server});
  EXPECT_TRUE(silent.server.halfOpen.empty());
  silent.client.serviceIncoming();
  silent.client.sendToAllNodes(*packetOf({}));
  silent.server.serviceIncoming();
  EXPECT_TRUE(silent.server.nodes.empty()) << "a late echo finds no name: the next CONNECT completes it";
  // The late echo carried a valid identifier, but the name went with the dropped entry. This
  // CONNECT brings the name again, and together with the remembered echo it completes the
  // handshake without another round.
  silent.client.sendConnect(silent.serverAddress());
  silent.server.serviceIncoming();
  ASSERT_EQ(1u, silent.server.nodes.size());
  EXPECT_EQ(u"Guest", silent.server.nodes.front()->playerName);
}

// Replayed or forged CONNECTs, sent all the while a real client joins, cost the server a bounded
// table of names and never a place: the client is in after its second CONNECT at the latest (the
// flood may push its name out before its first datagram comes; that datagram is remembered, and
// the CONNECT the client repeats a second later completes the handshake at once). A sender that
// reads the ACCEPTs of its own many ports and repeats their identifiers beside the flood is
// remembered only as often as its address may hold names, and pushes out no one else's echo.
TEST(NetHostHalfOpen, AHandshakeFloodNeverKeepsARealClientOut) {
  // Each row describes one kind of flood: how many senders it has, how the address of each is
  // made, and how many ports also send back the identifier computed for them.
  struct Case {
    const char* name;
    std::function<NetAddress(int)> source;  // the flood's i-th source
    int sources;
    int primedPorts = 0;  // ports of another host that echo the identifiers their ACCEPTs gave them
  };
  const std::uint32_t other = 0x7f000009;  // 127.0.0.9
  const Case cases[] = {
      {"replayed from 1000 ports of another host", [&](int i) { return NetAddress(other, 20000 + i); }, 1000},
      {"replayed from 1000 ports of the client's own host",
       [](int i) { return NetAddress(NetAddress::LOOPBACK, 20000 + i); }, 1000},
      {"sent from 200 forged addresses", [](int i) { return NetAddress(0x7f000100u + i, 23006); }, 200},
      {"sent from 600 forged addresses (more than the table holds)",
       [](int i) { return NetAddress(0x7f010000u + i, 23006); }, 600},
      {"sent from 600 forged addresses, beside 200 primed ports of another host echoing",
       [](int i) { return NetAddress(0x7f010000u + i, 23006); }, 600, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostPair pair(false);
    // These are the bytes of a valid CONNECT with the client's own name and build, so the server
    // can tell the flood from the client only by its address.
    const Bytes replayed = connectDatagram(nettest::BUILD, 3.85, u"Guest");
    const double start = pair.clock.getTime();
    double nextConnect = start;
    int steps = 0;
    // One step is a network tick: the flood, then each side as a role would run it.
    for (; steps < 100; ++steps) {
      // Each step stands for 0.05 s, so 20 steps make a second and the loop gives up after 5 s.
      pair.clock.set(start + steps * 0.05);
      // The whole flood is handed in before the server reads its own socket. What the client sent
      // in the last step therefore always meets a table the flood has just gone through.
      for (int i = 0; i < c.sources; ++i) deliver(pair.server, replayed, c.source(i));
      for (int i = 0; i < c.primedPorts; ++i) {
        const NetAddress port(other, static_cast<std::uint16_t>(30000 + i));
        // The identifier is the right one for each port, so these datagrams count as real echoes
        // and compete with the client's for the server's memory of them.
        deliver(pair.server, dataDatagram(pair.server.handshakeUID(port), 1, 0, {}), port);
      }
      pair.server.serviceIncoming();
      pair.server.sendToAllNodes(*packetOf({}));
      pair.client.serviceIncoming();
      // The loop ends when the client has been delivered something by the server. A node at the
      // client alone proves little, since the ACCEPT creates it before the server has given out a
      // place.
      const bool bHeard = !pair.client.nodes.empty() && pair.client.nodes.front()->hasDelivered();
      if (bHeard) break;
      // A CONNECT and the client's datagrams go in ticks of their own, with the flood between them.
      if (pair.clock.getTime() >= nextConnect) {
        // CONNECTs go out one second apart, and in the steps between them the client sends data as
        // soon as it has a node. If the flood pushes the name out, the second CONNECT brings it
        // back.
        pair.client.sendConnect(pair.serverAddress());
        nextConnect += 1.0;
      } else if (!pair.client.nodes.empty()) {
        pair.client.sendToAllNodes(*packetOf({}));
      }
      // The limits are checked in every step, not just at the end, since a table could grow too
      // large and shrink again in between.
      EXPECT_LE(pair.server.halfOpen.size(), std::size_t(NetHost::MAX_HALF_OPEN));
      EXPECT_LE(pair.server.countHalfOpen(c.source(0)), NetHost::MAX_HALF_OPEN_PER_ADDRESS);
      EXPECT_LE(pair.server.echoed.size(), std::size_t(NetHost::MAX_ECHOED));
    }
    EXPECT_LE(pair.clock.getTime() - start, 3.0) << "in within three seconds";
    // The second CONNECT goes out about 20 steps in, one second after the first. Four more steps
    // leave time for it to be read and for the server's data to come back. Without success the
    // count would end at 100 and fail here.
    EXPECT_LE(steps, 24) << "in within a second and a few ticks";
    ASSERT_EQ(1u, pair.server.nodes.size()) << "no place for the flood";
    EXPECT_EQ(pair.clientAddress(), pair.server.nodes.front()->address);
    EXPECT_EQ(u"Guest", pair.server.nodes.front()->playerName);
    EXPECT_EQ(std::vector<UString>{u"Guest"}, pair.server.connected);
  }
}

// Places go in the order handshakes complete: of two clients accepted for the last place, the
// second to answer is refused and drops the server it had not heard from yet.
TEST(NetHostHalfOpen, TheLastPlaceGoesToTheFirstClientToAnswer) {
  HostPair pair(false);
  // Both clients may stand half-open although there is one place, because an ACCEPT reserves
  // nothing.
  pair.server.maxNodes = 1;
  nettest::RecordingHost late(pair.network, false, u"Late");
  pair.attach(late);
  pair.client.sendConnect(pair.serverAddress());
  late.sendConnect(pair.serverAddress());
  pair.server.serviceIncoming();
  EXPECT_EQ(2u, pair.server.halfOpen.size());
  pair.client.serviceIncoming();
  late.serviceIncoming();
  ASSERT_EQ(1u, pair.client.nodes.size());
  ASSERT_EQ(1u, late.nodes.size());
  // The order of these two sends decides the outcome. The server reads both in a single service,
  // gives Guest the place and answers Late with a FULL.
  pair.client.sendToAllNodes(*packetOf({}));
  late.sendToAllNodes(*packetOf({}));
  pair.server.serviceIncoming();
  ASSERT_EQ(1u, pair.server.nodes.size());
  EXPECT_EQ(u"Guest", pair.server.nodes.front()->playerName);
  late.serviceIncoming();
  EXPECT_EQ(1u, late.failures.size()) << "told that the server is full";
  EXPECT_TRUE(late.nodes.empty());
  // Late had created its node on the ACCEPT. Nothing had been delivered from the server yet, so
  // the FULL still counts and takes that node away again.
  EXPECT_EQ(std::vector<UString>{u"ServerPlayer"}, late.disconnected);
}

// A solo game's own client, on the in-memory link, sends nothing until the program has loaded the
// game, frame after frame: that must not cost the player the game. Over sockets the same silence
// drops the half-open node.
TEST(NetHostNodes, TheInProgramClientIsNoStrangerBeforeItsFirstDatagram) {
  for (bool bInMemory : {true, false}) {
    SCOPED_TRACE(bInMemory ? "in-memory link" : "loopback sockets");
    HostPair pair(bInMemory);
    pair.client.sendConnect(pair.serverAddress());
    pair.server.serviceIncoming();
    pair.client.serviceIncoming();
    // On the in-memory link the CONNECT creates the node at once, still unconfirmed. Over sockets
    // it leaves only a half-open entry.
    ASSERT_EQ(bInMemory ? 1u : 0u, pair.server.nodes.size());
    ASSERT_EQ(bInMemory ? 0u : 1u, pair.server.halfOpen.size());
    if (bInMemory) {
      ASSERT_FALSE(pair.server.nodes.front()->bConfirmed);
    }
    // This wait is longer than the half-open limit but well under the usual time-out, so a node
    // lost here would have been treated as a half-open one.
    listenFor(pair, NetHost::HALF_OPEN_TIMEOUT + 0.5, {&pair.server});
    EXPECT_EQ(bInMemory ? 1u : 0u, pair.server.nodes.size());
    EXPECT_TRUE(pair.server.halfOpen.empty());
    if (!bInMemory) continue;
    // The first datagram confirms the node and starts its silence anew, so the wait after it is
    // measured from here.
    pair.client.sendToAllNodes(*packetOf({1}));
    pair.server.serviceIncoming();
    ASSERT_EQ(1u, pair.server.nodes.size());
    EXPECT_TRUE(pair.server.nodes.front()->bConfirmed);
    // Silent for the usual time-out, it goes like any other.
    listenFor(pair, pair.server.nodeTimeout + 0.01, {&pair.server});
    EXPECT_TRUE(pair.server.nodes.empty());
  }
}

// A host's own stall (a game loading, a long frame on a loaded machine) is not its peer's silence:
// only the time it was listening counts towards the time-out, on either side, over either link.
TEST(NetHostNodes, OnlyTheTimeAHostListensCountsTowardsATimeOut) {
  struct Case {
    const char* name;
    double stall;      // one jump of the clock, then one service
    double listening;  // then servicing every 0.1 s, without a word from the peer
    bool bDropped;
  };
  // The rows enclose how much one jump of the clock may count. After a stall, 4 s of listening
  // still keep the node, so the stall counts for a second at most. Yet 5 s of listening, which
  // alone would not be too long, drop it after a stall, so it counts for more than nothing.
  const Case cases[] = {
      {"a stall of 8 s, then a frame", 8.0, 0.1, false},
      {"a stall of 30 s, then 4 s of listening", 30.0, 4.0, false},
      {"no stall, 4.9 s of listening", 0.0, 4.9, false},
      {"no stall, 5.1 s of listening", 0.0, 5.1, true},
      {"a stall of 8 s, then 5 s of listening", 8.0, 5.0, true},
  };
  for (const Case& c : cases) {
    for (bool bInMemory : {true, false}) {
      for (bool bServerSide : {true, false}) {
        SCOPED_TRACE(testing::Message() << c.name << (bInMemory ? ", in-memory link" : ", loopback sockets")
                                        << (bServerSide ? ", server" : ", client"));
        HostPair pair(bInMemory);
        pair.handshake();
        // This datagram confirms the node at the server. Otherwise the socket case would have no
        // node to time out at all.
        pair.client.sendToAllNodes(*packetOf({1}));
        pair.server.serviceIncoming();
        ASSERT_EQ(1u, pair.server.nodes.size());
        ASSERT_TRUE(pair.server.nodes.front()->bConfirmed);
        ASSERT_EQ(1u, pair.client.nodes.size());
        NetHost& host = bServerSide ? static_cast<NetHost&>(pair.server) : pair.client;
        if (c.stall > 0.0) {
          pair.clock.advance(c.stall);
          // The service right after the jump is the critical one: a host that took the difference
          // in clock time for silence would drop its peer here.
          host.serviceIncoming();
          EXPECT_EQ(1u, host.nodes.size()) << "dropped at the first service after the stall";
        }
        // Only the host under test is serviced, so the other side neither sends anything nor drops
        // its own node.
        listenFor(pair, c.listening, {&host});
        EXPECT_EQ(c.bDropped ? 0u : 1u, host.nodes.size());
      }
    }
  }
}

TEST(NetHostNodes, FindingNodes) {
  HostPair pair;
  pair.handshake();
  Node& node = *pair.server.nodes.front();
  const NetAddress otherPort(NetAddress::LOOPBACK, 99);
  EXPECT_EQ(&node, pair.server.findNode(node.nodeUID));
  // Here the host part of the address must match but the port need not, and a null address skips
  // the comparison. findNodeByAddress is stricter and compares the port too.
  EXPECT_EQ(&node, pair.server.findNodeFrom(node.nodeUID, &otherPort)) << "the port is not compared";
  EXPECT_EQ(&node, pair.server.findNodeFrom(node.nodeUID, nullptr));
  const NetAddress otherHost(0x0a000001, node.address.getPort());
  EXPECT_EQ(nullptr, pair.server.findNodeFrom(node.nodeUID, &otherHost));
  EXPECT_EQ(nullptr, pair.server.findNodeByAddress(otherPort));
  EXPECT_TRUE(pair.server.isNameTaken(u"Guest"));
  EXPECT_EQ(1, pair.server.countNodes());
  // With game type 4 the count is 1 even when the node list is empty. The check for a full server
  // uses that count, so a limit of 1 is already reached.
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
  // Only the second datagram reaches the client. It has to wait behind the gap, so nothing is
  // delivered yet.
  deliver(pair.client, sent[1], pair.serverAddress());  // datagram 1 is lost
  EXPECT_TRUE(pair.client.received.empty());

  pair.client.sendToAllNodes(*packetOf({}));  // asks for 1
  pair.server.serviceIncoming();
  const TrafficStats& stats = pair.server.connection->getCurrentStats();
  EXPECT_EQ(1, stats.resendRequests);
  // The ping starts at 0.25 s, so the guard lasts 0.3 x 0.25 = 0.075 s after a datagram was last
  // sent. No time has passed here, so the request is counted but not answered.
  EXPECT_EQ(0, stats.resends) << "sent less than 0.3 x ping ago";
  EXPECT_TRUE(pair.takeForClient().empty());

  // 0.3 s is past the guard of 0.075 s. The client asks again by itself, because every packet it
  // sends names the gap as long as it is open.
  pair.clock.advance(0.3);
  pair.client.sendToAllNodes(*packetOf({}));
  pair.server.serviceIncoming();
  EXPECT_EQ(2, pair.server.connection->getCurrentStats().resendRequests);
  EXPECT_EQ(1, pair.server.connection->getCurrentStats().resends);
  pair.client.serviceIncoming();
  // The repeated datagram closes the gap, and the one held back follows it at once, so both arrive
  // in the order they were sent.
  EXPECT_EQ((std::vector<Bytes>{{10}, {20}}), pair.client.received);
  ASSERT_EQ(2u, pair.client.receivedFrom.size());
  EXPECT_EQ(pair.client.nodes.front().get(), pair.client.receivedFrom[0]);
}

// What holds the peer back goes again even when its requests are lost as well: the oldest datagram
// it has not acknowledged is sent again, unasked, with the first packet 1.5 round trips after it
// was last sent, and never once acknowledged.
TEST(NetHostData, TheOldestUnacknowledgedDatagramGoesAgainUnaskedWhenOverdue) {
  HostPair pair;
  pair.handshake();
  auto sequencesOf = [](const std::vector<Bytes>& datagrams) {
    std::vector<std::int32_t> sequences;
    for (const Bytes& d : datagrams)
      sequences.push_back(decodeData(d.data(), static_cast<std::int32_t>(d.size())).sequence);
    return sequences;
  };
  pair.server.sendToAllNodes(*packetOf({10}));
  ASSERT_EQ(1u, pair.takeForClient().size());  // lost; ping is 0.25 s, so it is overdue after 0.375 s
  // 0.37 s is just short of the 0.375 s after which a datagram is overdue, so only the new one
  // goes out.
  pair.clock.advance(0.37);
  pair.server.sendToAllNodes(*packetOf({20}));
  const std::vector<Bytes> second = pair.takeForClient();
  EXPECT_EQ((std::vector<std::int32_t>{2}), sequencesOf(second));

  pair.clock.advance(0.01);
  pair.server.sendToAllNodes(*packetOf({30}));
  const std::vector<Bytes> third = pair.takeForClient();
  // At 0.38 s datagram 1 is overdue and goes out ahead of the new one. Datagram 2 is not
  // acknowledged either, but it was sent only 0.01 s ago.
  EXPECT_EQ((std::vector<std::int32_t>{1, 3}), sequencesOf(third));
  EXPECT_EQ(1, pair.server.connection->getCurrentStats().resends);
  for (const std::vector<Bytes>* batch : {&second, &third})
    for (const Bytes& d : *batch) deliver(pair.client, d, pair.serverAddress());
  pair.client.serviceIncoming();
  EXPECT_EQ((std::vector<Bytes>{{10}, {20}, {30}}), pair.client.received);

  // Acknowledged, nothing is overdue however long the link stays quiet.
  pair.client.sendToAllNodes(*packetOf({}));
  pair.server.serviceIncoming();
  // The pause is far longer than 1.5 round trips, so a datagram wrongly kept as unacknowledged
  // would go out again with the next packet.
  pair.clock.advance(2.0);
  pair.server.sendToAllNodes(*packetOf({40}));
  EXPECT_EQ((std::vector<std::int32_t>{4}), sequencesOf(pair.takeForClient()));
}

TEST(NetHostData, AcknowledgementsReleaseSentDatagrams) {
  HostPair pair;
  pair.handshake();
  pair.server.sendToAllNodes(*packetOf(patternBytes(1024)));
  Node& atServer = *pair.server.nodes.front();
  EXPECT_EQ(3u, atServer.outQunacked.size());
  pair.client.serviceIncoming();
  // This is the round trip the server will measure: the time from sending the fragments to reading
  // their acknowledgement.
  pair.clock.advance(0.1);
  pair.client.sendToAllNodes(*packetOf({}));
  pair.server.serviceIncoming();
  EXPECT_TRUE(atServer.outQunacked.empty());
  // A single acknowledgement of 3 covers all fragments up to that number, so the whole queue is
  // released together.
  EXPECT_EQ(3, atServer.ackIn);
  // The ping moves a tenth of the way to each new measurement: 0.9 x 0.25 + 0.1 x 0.1 = 0.235. One
  // acknowledgement gives one measurement, although it released three datagrams.
  EXPECT_NEAR(0.25 * 0.9 + 0.1 * 0.1, atServer.ping, 1e-9);
}

TEST(NetHostData, ANodesAddressIsFixedAtItsHandshake) {
  HostPair pair;
  pair.handshake();
  Node& node = *pair.server.nodes.front();
  const std::uint32_t uid = pair.client.hostUID;
  const NetAddress otherPort(NetAddress::LOOPBACK, 4321);

  // The identifier and the contents are right and only the port is not. The node must not follow
  // its peer to the new port, and the payload must not be taken either.
  deliver(pair.server, dataDatagram(uid, 1, 0, {5, 6}), otherPort);
  EXPECT_EQ(pair.clientAddress(), node.address) << "a verified datagram from another port moves nothing";
  EXPECT_EQ(1, pair.malformed(pair.server)) << "it is dropped and counted";
  EXPECT_EQ(0, node.sequenceIn);
  EXPECT_FALSE(node.bConfirmed);
  // With another host the node is not even found, so this counts as an unknown sender and leaves
  // the count of malformed datagrams at 1.
  deliver(pair.server, dataDatagram(uid, 1, 0, {5, 6}), NetAddress(0x0a000001, pair.clientAddress().getPort()));
  EXPECT_EQ(1, pair.malformed(pair.server)) << "another host does not name the node at all";

  deliver(pair.server, dataDatagram(uid, 1, 0, {5, 6}), pair.clientAddress());
  EXPECT_EQ(1, node.sequenceIn);
  EXPECT_TRUE(node.bConfirmed) << "the handshake is complete";
  EXPECT_EQ(pair.clientAddress(), node.address);
}

TEST(NetHostData, ADatagramIsCheckedWholeBeforeItChangesTheNode) {
  HostPair pair;
  pair.handshake();
  Node& node = *pair.server.nodes.front();
  const std::uint32_t uid = pair.client.hostUID;
  for (int i = 0; i < 3; ++i) pair.server.sendToAllNodes(*packetOf({static_cast<std::uint8_t>(i)}));
  (void)pair.takeForClient();
  // A second is well past the resend guard. If a rejected datagram's request were acted on all the
  // same, the server would send something and the check for silence would fail.
  pair.clock.advance(1.0);
  struct Case {
    const char* what;
    Bytes datagram;
  };
  Bytes badCrc = dataDatagram(uid, 2, 3, {9}, 0x12345678);
  Bytes cutShort = dataDatagram(uid, 2, 3, {9, 9});
  cutShort.pop_back();
  Bytes requestOnly = dataDatagram(uid, 2, 3, {9});
  // Most rows carry the valid acknowledgement 3, which would empty the queue of three if it were
  // taken before the rest had been checked. The last two rows go out of range themselves: 4 when
  // only 3 were sent, and a sequence number one past the window.
  const Case cases[] = {
      {"a corrupt payload", badCrc},
      {"a payload cut short", cutShort},
      {"nine resend requests", dataDatagram(uid, 2, 3, {9}, std::nullopt, {1, 2, 3, 1, 2, 3, 1, 2, 3})},
      {"a resend request of 0", dataDatagram(uid, 2, 3, {9}, std::nullopt, {0})},
      {"no payload", dataDatagram(uid, 2, 3, {}, std::nullopt, {1}, false)},
      {"an acknowledgement past what was sent", dataDatagram(uid, 2, 4, {9}, std::nullopt, {1})},
      {"a sequence past the window", dataDatagram(uid, 1 + NetHost::SEQUENCE_WINDOW, 3, {9}, std::nullopt, {1})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The count is taken afresh for each row, so every row must add exactly one, and the checks
    // after it show that the node still stands as it was.
    const std::int32_t before = pair.malformed(pair.server);
    deliver(pair.server, c.datagram, pair.clientAddress());
    EXPECT_EQ(before + 1, pair.malformed(pair.server));
    EXPECT_EQ(0, node.ackIn) << "the acknowledgement is not taken";
    EXPECT_EQ(3u, node.outQunacked.size());
    EXPECT_EQ(0, node.sequenceIn);
    EXPECT_TRUE(node.inQarrived.empty());
    EXPECT_TRUE(pair.takeForClient().empty()) << "the resend request is not answered";
    EXPECT_FALSE(node.bConfirmed);
  }

  // Whole, it is taken: the acknowledgement, the request, the payload (waiting behind the gap at 1).
  deliver(pair.server, dataDatagram(uid, 2, 2, {9}, std::nullopt, {1}), pair.clientAddress());
  EXPECT_EQ(2, node.ackIn);
  EXPECT_EQ(1u, node.outQunacked.size());
  // Datagram 1 is covered by the acknowledgement in this very datagram and has left the queue, yet
  // the request is still answered, because acknowledged datagrams are kept for a while.
  EXPECT_EQ(1u, pair.takeForClient().size()) << "datagram 1 sent again";
  EXPECT_EQ(1u, node.inQarrived.size());
  // Played back, or with an older acknowledgement, it changes nothing and is no fault.
  const std::int32_t before = pair.malformed(pair.server);
  // The first repeats the last datagram exactly, the second uses its sequence number with other
  // contents. Both are duplicates by number alone, so neither their requests nor their
  // acknowledgements count.
  deliver(pair.server, dataDatagram(uid, 2, 2, {9}, std::nullopt, {1}), pair.clientAddress());
  deliver(pair.server, dataDatagram(uid, 2, 1, {8}), pair.clientAddress());
  EXPECT_TRUE(pair.takeForClient().empty());
  EXPECT_EQ(2, node.ackIn);
  EXPECT_EQ(before, pair.malformed(pair.server));
  // This one is new by its sequence number but carries the lower acknowledgement 1, as happens
  // when datagrams overtake each other. It is accepted, and the 2 stays.
  deliver(pair.server, dataDatagram(uid, 3, 1, {7}), pair.clientAddress());
  EXPECT_EQ(2, node.ackIn) << "an acknowledgement never goes back";
}

TEST(NetHostData, WhatAForgedAcknowledgementReleasedIsStillSentOnRequest) {
  HostPair pair;
  pair.handshake();
  Node& node = *pair.server.nodes.front();
  const std::uint32_t uid = pair.client.hostUID;
  pair.server.sendToAllNodes(*packetOf({10}));
  pair.server.sendToAllNodes(*packetOf({20}));
  (void)pair.takeForClient();                                               // both lost
  deliver(pair.server, dataDatagram(uid, 1, 2, {}), pair.clientAddress());  // forged: acknowledges both
  EXPECT_TRUE(node.outQunacked.empty());
  pair.clock.advance(1.0);
  // The client's datagram 2 comes after its 3, as a datagram sent again to fill a gap does: the
  // request it carries is an old one, answered when it was new.
  deliver(pair.server, dataDatagram(uid, 3, 0, {}), pair.clientAddress());
  // Requests are taken only from a datagram newer than all before it. Number 2 comes after 3, so
  // its request is passed over, while the same request in number 4 is answered.
  deliver(pair.server, dataDatagram(uid, 2, 0, {}, std::nullopt, {1}), pair.clientAddress());
  EXPECT_TRUE(pair.takeForClient().empty()) << "a request played back inside an older datagram";
  deliver(pair.server, dataDatagram(uid, 4, 0, {}, std::nullopt, {1}), pair.clientAddress());
  const std::vector<Bytes> resent = pair.takeForClient();
  ASSERT_EQ(1u, resent.size());
  EXPECT_EQ(1, decodeData(resent[0].data(), static_cast<std::int32_t>(resent[0].size())).sequence);
  // Moves the clock beyond the time for which acknowledged datagrams are kept. The request for 2
  // below then finds nothing to send.
  pair.clock.advance(Node::KEEP_ACKNOWLEDGED + 1.0);
  pair.server.sendToAllNodes(*packetOf({30}));
  deliver(pair.server, dataDatagram(uid, 5, 3, {}), pair.clientAddress());
  (void)pair.takeForClient();
  deliver(pair.server, dataDatagram(uid, 6, 3, {}, std::nullopt, {2}), pair.clientAddress());
  EXPECT_TRUE(pair.takeForClient().empty()) << "kept only for as long as a peer can wait";
}

TEST(NetHostData, MalformedDatagramsAreDroppedAndCounted) {
  HostPair pair;
  pair.handshake();
  const std::uint32_t uid = pair.client.hostUID;
  Bytes truncatedPayload = dataDatagram(uid, 1, 0, {1, 2, 3, 4});
  truncatedPayload.pop_back();
  Bytes trailing = dataDatagram(uid, 1, 0, {1});
  // One byte too many after a complete payload makes the datagram as invalid as one byte too few.
  trailing.push_back(0);
  Bytes longName = connectDatagram(u"QX7Pellavin", 3.85, u"SeventeenLetters!");
  Bytes longBuild = connectDatagram(u"QX7Pellavin-with-a-much-too-long-build", 3.85, u"x");
  Bytes truncatedConnect = connectDatagram(u"QX7Pellavin", 3.85, u"Bob");
  truncatedConnect.erase(truncatedConnect.end() - 2, truncatedConnect.end());
  Bytes headerOnly;
  nettest::appendRaw32(headerOnly, uid);
  Bytes badVarint = headerOnly;
  // Bytes with all bits set keep announcing another byte, so the sequence number has no end within
  // the length such a number may have.
  for (int i = 0; i < 6; ++i) badVarint.push_back(0xff);

  // The order of the rows matters: the three broken CONNECTs must stay last, from index 12 on,
  // since the loop chooses the sender by index.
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
    // The CONNECTs come from an address the server does not know. From the joined client's address
    // they would be repeated CONNECTs of an existing node and might be dropped for that reason
    // instead of their faults.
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
  // Sequence numbers start at 1 and the node has received none, so 0 counts as already received
  // and is not a fault.
  deliver(pair.server, dataDatagram(uid, 0, 0, {1}), pair.clientAddress());
  EXPECT_EQ(before, pair.malformed(pair.server));
}

// ---- whole exchanges ----

// Each side ticks every 50 ms: receive, then send one packet (the server a numbered, often
// fragmented packet while it has any left, both sides otherwise an empty keep-alive).
struct Exchange {
  explicit Exchange(HostPair& pair) : pair(pair) {}

  Bytes packetNumber(int i) const {
    // The sizes repeat every eight packets and mix an empty one, single datagrams, the smallest
    // split at 512 and packets of many fragments. The number also goes into the first byte, so two
    // packets of equal size still differ.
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
      // Both sides receive before either sends, so whatever is sent in one tick is read in the
      // next at the earliest.
      pair.server.serviceIncoming();
      pair.client.serviceIncoming();
      // A result of -1 means that one side has dropped the other, which callers tell apart from
      // reaching the tick limit.
      if (pair.server.nodes.empty() || pair.client.nodes.empty()) return -1;
      pair.server.sendToAllNodes(*packetOf(sent < count ? packetNumber(sent) : Bytes{}));
      if (sent < count) ++sent;
      pair.client.sendToAllNodes(*packetOf({}));
      // The end is decided by the number of non-empty packets alone. Whether they are the right
      // ones and in the right order is left to expectDeliveredInOrder.
      if (sent == count && deliveredPayloads() == expectedPayloads(count)) return tick;
    }
    return maxTicks;
  }
  int expectedPayloads(int count) const {
    int result = 0;
    // Every eighth packet is empty and cannot be told from a keep-alive, so it is not counted. For
    // 40 packets 35 are expected.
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
      if (bytes.empty())
        ++empties;
      else
        payloads.push_back(bytes);
    }
    std::vector<Bytes> expected;
    for (int i = 0; i < count; ++i)
      if (!packetNumber(i).empty()) expected.push_back(packetNumber(i));
    EXPECT_EQ(expected.size(), payloads.size());
    EXPECT_TRUE(expected == payloads) << "packets arrive whole, once and in order";
    // Keep-alives are packets too and have to be delivered. Their number depends on how many ticks
    // the run took, so only their presence is checked.
    EXPECT_GT(empties, 0);
  }

  // Only a reference is kept, so the pair must outlive the exchange.
  HostPair& pair;
};

TEST(NetHostExchange, FragmentedPacketsSurviveLossLatencyAndReordering) {
  HostPair pair;
  // The handshake comes before the emulation is switched on, because a lost CONNECT or ACCEPT
  // would not be repeated here.
  pair.handshake();
  // Each side loses 15 in 100 datagrams and delays the rest by 0.03 to 0.11 s. The spread of 0.08
  // s is wider than a tick of 0.05 s, so datagrams of one tick can overtake those of the tick
  // before.
  pair.server.connection->setEmulation(0.03, 0.08, 0.15);
  pair.client.connection->setEmulation(0.03, 0.08, 0.15);
  Exchange exchange(pair);
  const int ticks = exchange.run(40, 4000);
  ASSERT_GE(ticks, 0) << "a node timed out";
  ASSERT_LT(ticks, 4000);
  exchange.expectDeliveredInOrder(40);

  // The totals hold only closed buckets, so the current one is added to cover the whole run.
  TrafficStats clientIn = pair.client.connection->totals;
  clientIn.add(pair.client.connection->getCurrentStats());
  TrafficStats serverIn = pair.server.connection->totals;
  serverIn.add(pair.server.connection->getCurrentStats());
  EXPECT_GT(clientIn.packetsLost, 0);
  EXPECT_GT(clientIn.outOfOrder, 0);
  EXPECT_GT(serverIn.resendRequests, 0);
  EXPECT_GT(serverIn.resends, 0);
  // Loss, delay and reordering damage no datagram, so none may be counted as malformed.
  EXPECT_EQ(0, clientIn.malformed);
  EXPECT_EQ(0, serverIn.malformed);
}

// The server's datagrams to the client, captured and sent again with the server's address by
// someone else: played back later, with payload or check damage, with the acknowledgement moved up
// (the forgery racing ahead of the real datagram), or from another port. Meanwhile a third of the
// client's datagrams are lost, so the server asks for resends. The link must go on delivering every
// packet once and in order both ways, and neither side may drop the other.
TEST(NetHostExchange, CapturedServerTrafficPlayedBackWithTheServersAddressChangesNothing) {
  using Forge =
      std::function<std::vector<Bytes>(const Bytes& datagram, const std::vector<Bytes>& past, HostPair& pair)>;
  // Writes the datagram anew with another sequence number or acknowledgement but with its payload
  // and check value kept, so it passes every test for damage.
  auto reencoded = [](const Bytes& bytes, std::int32_t sequence, std::int32_t ack) {
    const nettest::DataDatagram d = decodeData(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    return dataDatagram(d.senderUID, sequence, ack, d.payload, d.crc, d.resendRequests, true, d.bMoreFragments);
  };
  // Which forgeries the client counts as malformed: none, every one, or those whose sequence
  // number it has not yet received (the rest are duplicates).
  enum class Counted { NONE, EVERY, NEW };
  struct Case {
    const char* what;
    Forge forge;
    Counted counted;
  };
  const Case cases[] = {
      {"everything so far played back", [](const Bytes&, const std::vector<Bytes>& past, HostPair&) { return past; },
       Counted::NONE},
      {"a payload byte flipped",
       [](const Bytes& d, const std::vector<Bytes>&, HostPair&) {
         Bytes copy = d;
         // In a datagram with a payload this damages the payload. In an empty one the last byte
         // belongs to the check value, so the check fails there as well.
         copy.back() ^= 0x40;
         return std::vector<Bytes>{copy};
       },
       Counted::NEW},
      {"the check value flipped",
       [&](const Bytes& d, const std::vector<Bytes>&, HostPair&) {
         nettest::DataDatagram fields = decodeData(d.data(), static_cast<std::int32_t>(d.size()));
         Bytes copy = d;
         // The check value is the last field of the header, so the byte just before the payload is
         // part of it.
         copy[static_cast<std::size_t>(fields.headerBytes) - 1] ^= 0x01;
         return std::vector<Bytes>{copy};
       },
       Counted::NEW},
      {"the acknowledgement moved up to everything sent",
       [&](const Bytes& d, const std::vector<Bytes>&, HostPair& pair) {
         const nettest::DataDatagram fields = decodeData(d.data(), static_cast<std::int32_t>(d.size()));
         // The client's own highest sent number is the largest acknowledgement it can accept. The
         // forgery is therefore taken as genuine and releases datagrams that the server may have
         // lost and will still ask for.
         return std::vector<Bytes>{reencoded(d, fields.sequence, pair.client.nodes.front()->sequenceOut)};
       },
       Counted::NONE},
      {"the latest datagrams from another port",
       [](const Bytes& d, const std::vector<Bytes>&, HostPair&) {
         // The empty second entry is no datagram but a sign to the loop below to deliver the first
         // one from the other port.
         return std::vector<Bytes>{d, {}};
       },
       Counted::EVERY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HostPair pair;
    pair.handshake();
    const NetAddress otherPort(pair.serverAddress().getAddress(), pair.serverAddress().getPort() + 1);
    Exchange exchange(pair);
    std::vector<Bytes> past;
    // The losses come from a small generator with a fixed seed, so each run loses the same
    // datagrams of the same traffic.
    std::uint32_t lossState = 12345;
    int sent = 0, keepAlives = 0, forged = 0;
    const int count = 30;
    int tick = 0;
    for (; tick < 2000; ++tick) {
      pair.clock.advance(0.05);
      for (const Bytes& datagram : pair.takeForServer()) {
        lossState = lossState * 1103515245u + 12345u;
        // About one datagram in three is left out here, before the server sees it. This stands in
        // for the emulation, since the traffic is carried by hand.
        if ((lossState >> 16) % 3 == 0 && datagram.size() > 4) continue;
        deliver(pair.server, datagram, pair.clientAddress());
      }
      pair.server.serviceIncoming();
      for (const Bytes& datagram : pair.takeForClient()) {
        std::vector<Bytes> forgeries = c.forge(datagram, past, pair);
        // The size alone would not do, since the played-back list can also hold two datagrams.
        // Only an empty second entry means the other port.
        const bool bOtherPort = forgeries.size() == 2 && forgeries[1].empty();
        for (const Bytes& forgery : forgeries) {
          if (forgery.empty()) continue;
          deliver(pair.client, forgery, bOtherPort ? otherPort : pair.serverAddress());
          ++forged;
        }
        // The real datagram comes after its forgeries, so a forgery that was wrongly accepted
        // would make the real one look like a duplicate and its contents would be missing at the
        // end.
        deliver(pair.client, datagram, pair.serverAddress());
        past.push_back(datagram);
      }
      pair.client.serviceIncoming();
      ASSERT_EQ(1u, pair.server.nodes.size()) << "the server dropped the client at tick " << tick;
      ASSERT_EQ(1u, pair.client.nodes.size()) << "the client dropped the server at tick " << tick;
      pair.server.sendToAllNodes(*packetOf(sent < count ? exchange.packetNumber(sent) : Bytes{}));
      if (sent < count) ++sent;
      pair.client.sendToAllNodes(*packetOf({static_cast<std::uint8_t>(keepAlives++)}));
      // The run also has to last at least 120 keep-alives, which at 0.05 s each is 6 s. That is
      // longer than the 5 s time-out, so a side that no longer accepted its peer's datagrams would
      // drop it within the run.
      if (sent == count && exchange.deliveredPayloads() == exchange.expectedPayloads(count) && keepAlives >= 120) break;
    }
    ASSERT_LT(tick, 2000);
    EXPECT_GT(forged, 0);
    exchange.expectDeliveredInOrder(count);
    // The server has every datagram of the client up to a few still in flight, once and in order.
    for (std::size_t i = 0; i < pair.server.received.size(); ++i)
      ASSERT_EQ(Bytes{static_cast<std::uint8_t>(i)}, pair.server.received[i]) << i;
    // The client's last datagrams may be lost or waiting behind a gap when the loop ends, so up to
    // 19 may be missing.
    EXPECT_GT(pair.server.received.size() + 20, static_cast<std::size_t>(keepAlives));
    TrafficStats clientIn = pair.client.connection->totals;
    clientIn.add(pair.client.connection->getCurrentStats());
    switch (c.counted) {
      case Counted::NONE:
        EXPECT_EQ(0, clientIn.malformed) << "played-back datagrams are no fault";
        break;
      case Counted::EVERY:
        EXPECT_EQ(forged, clientIn.malformed);
        break;
      case Counted::NEW:
        // Some of the server's datagrams are repeats, because acknowledgements were lost on the
        // way. Forgeries of those are passed over as duplicates before their contents are checked,
        // so not all of them are counted.
        EXPECT_GE(clientIn.malformed, forged / 2) << "the forgeries not yet received are counted";
        break;
    }
  }
}

TEST(NetHostExchange, HostsHandshakeAndExchangeOverLoopbackUdp) {
  HostPair pair(false);
  ASSERT_FALSE(pair.server.connection->bEmulated);
  ASSERT_NE(0, pair.serverAddress().getPort());
  pair.handshake();
  ASSERT_EQ(1u, pair.client.nodes.size());
  ASSERT_EQ(1u, pair.server.nodes.size());
  EXPECT_EQ(pair.clientAddress(), pair.server.nodes.front()->address);

  // Set after the handshake, and on the client only, so the server hears every acknowledgement and
  // request that reaches its socket.
  pair.client.connection->setEmulation(0.0, 0.06, 0.2);  // loss and reordering on the receiving side
  Exchange exchange(pair);
  // The clock of the hosts runs ahead without waiting for the real sockets. A datagram that is not
  // there yet is read in a later tick, so the number of ticks may vary and only its limit is
  // checked.
  const int ticks = exchange.run(24, 4000);
  ASSERT_GE(ticks, 0);
  ASSERT_LT(ticks, 4000);
  exchange.expectDeliveredInOrder(24);
}

}  // namespace

namespace {

TEST(PacketReadInt, ReadsSignedVarintsInTurn) {
  auto packet = datagramOf({0xC0, 0x01, 0x3F, 0x41}, NetAddress());
  // In the first byte the top bit says that another byte follows, the next bit is the sign and the
  // lower six hold the value. 0xC0 gives a minus, a value of 0 and more to come; 0x01 adds 1 x 64,
  // so the result is -64.
  EXPECT_EQ(-64, Packet::readInt(*packet));
  // 0x3F is the largest value a single byte can hold, and 0x41 is the sign bit with the value 1.
  EXPECT_EQ(63, Packet::readInt(*packet));
  EXPECT_EQ(-1, Packet::readInt(*packet));
  // Reading past the end returns 0, which is also a valid number. A caller can tell the two apart
  // only by asking isMalformed afterwards.
  EXPECT_EQ(0, Packet::readInt(*packet)) << "past the end";
  EXPECT_TRUE(packet->isMalformed());
}

}  // namespace
