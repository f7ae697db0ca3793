/*
 * Hand-made packets go straight into one Node of a server host, and the tests look at where they
 * end up, so no traffic is needed. newIncoming() keeps a packet in inQarrived while a lower number
 * is missing, in inQcontiguous while its fragment chain is open, and otherwise passes it to the
 * host's inQready. The tests read these queues, the sequence counters and the connection's
 * statistics directly. Time comes from the pair's clock, which a test must move itself.
 */
#include <gtest/gtest.h>

#include "net/Node.h"
#include "support/NetTestSupport.h"

namespace {

using nettest::Bytes;
using nettest::patternBytes;

// pair comes first because host and node are both initialised from pair.server, and members are
// built in declaration order.
struct NodeFixture : testing::Test {
  nettest::HostPair pair;
  NetHost& host = pair.server;
  Node node{pair.server};

  std::unique_ptr<Packet> payload(std::int32_t sequence, const Bytes& bytes = {1}, bool bMore = false) {
    auto packet = nettest::datagramOf(bytes, pair.clientAddress(), pair.clock.getTime());
    packet->sequence = sequence;
    packet->bMoreFragments = bMore;
    packet->node = &node;
    return packet;
  }
  // The single payload byte repeats the sequence number, so the data in inQready tells which
  // datagram it came from. Only the low 8 bits survive: 1000 is stored as 232.
  void arrive(std::int32_t sequence) { node.newIncoming(payload(sequence, {static_cast<std::uint8_t>(sequence)})); }
  std::vector<std::int32_t> arrivedSequences() const {
    std::vector<std::int32_t> result;
    for (const auto& packet : node.inQarrived) result.push_back(packet->sequence);
    return result;
  }
  std::int32_t outOfOrder() { return host.connection->getCurrentStats().outOfOrder; }
};

TEST_F(NodeFixture, AGapHoldsBackWhatFollowsUntilItIsFilled) {
  arrive(1);
  EXPECT_EQ(1u, host.inQready.size()) << "datagram 1 goes through at once";
  EXPECT_EQ(1, node.sequenceIn);
  arrive(3);
  arrive(4);
  EXPECT_EQ(1u, host.inQready.size());
  EXPECT_EQ((std::vector<std::int32_t>{3, 4}), arrivedSequences());
  // sequenceIn is 1 and the lowest waiting number is 3, so 2 is the one number to ask for.
  EXPECT_EQ(2, node.nextResendRequest());
  EXPECT_EQ(0, outOfOrder());

  arrive(2);
  EXPECT_EQ(1, outOfOrder()) << "2 arrived ahead of entries with higher numbers";
  EXPECT_EQ(4, node.sequenceIn);
  EXPECT_TRUE(node.inQarrived.empty());
  ASSERT_EQ(4u, host.inQready.size());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(i + 1, host.inQready[i]->getData()[0]);
  // 0 stands for "no gap", which works because the numbers here start at 1.
  EXPECT_EQ(0, node.nextResendRequest());
}

TEST_F(NodeFixture, ResendRequestsStepThroughEveryGapAndStartAgain) {
  arrive(1);
  arrive(3);
  arrive(4);
  arrive(6);
  // With 1, 3, 4 and 6 received, 2 and 5 are missing. Each call goes on from the number given
  // last, so the calls alternate between them.
  EXPECT_EQ(2, node.nextResendRequest());
  EXPECT_EQ(5, node.nextResendRequest());
  EXPECT_EQ(2, node.nextResendRequest());
  EXPECT_EQ(5, node.nextResendRequest());
}

TEST_F(NodeFixture, ResendRequestsWalkAWideGapOneNumberAtATime) {
  arrive(1);
  arrive(1000);
  EXPECT_EQ(2, node.nextResendRequest());
  EXPECT_EQ(3, node.nextResendRequest());
  EXPECT_EQ(4, node.nextResendRequest());
  // Puts the search on the last missing number before 1000 instead of making the 995 calls from 5
  // to 999.
  node.lastResendRequest = 999;
  EXPECT_EQ(2, node.nextResendRequest()) << "past the last gap it starts again from the lowest";
}

TEST_F(NodeFixture, DuplicatesAreDropped) {
  arrive(1);
  arrive(3);
  // This copy of 3 matches an entry still waiting in inQarrived; the second 1 below is caught by
  // sequenceIn instead.
  arrive(3);
  EXPECT_EQ(std::vector<std::int32_t>{3}, arrivedSequences());
  arrive(1);  // already contiguous
  EXPECT_EQ(1u, host.inQready.size());
  EXPECT_EQ(0, outOfOrder()) << "a duplicate is not counted as out of order";
}

TEST_F(NodeFixture, FragmentsAreJoinedOnlyWhenAllAreContiguous) {
  pair.clock.set(200.0);
  node.newIncoming(payload(1, patternBytes(5, 1), true));
  pair.clock.set(201.0);
  node.newIncoming(payload(3, patternBytes(4, 3), false));
  // The end of the chain, 3, is already here, but joining has to wait for 2. The result is 5 + 6 +
  // 4 = 15 bytes in sequence order, not in order of arrival.
  node.newIncoming(payload(2, patternBytes(6, 2), true));
  ASSERT_EQ(1u, host.inQready.size());
  Packet& joined = *host.inQready.front();
  EXPECT_FALSE(joined.isWriting());
  EXPECT_EQ(0, joined.getOffset());
  EXPECT_EQ(15, joined.getLength());
  Bytes expected = patternBytes(5, 1);
  for (auto part : {patternBytes(6, 2), patternBytes(4, 3)}) expected.insert(expected.end(), part.begin(), part.end());
  EXPECT_EQ(expected, Bytes(joined.getData(), joined.getData() + 15));
  EXPECT_EQ(1, joined.sequence) << "the first fragment's header is the packet's";
  EXPECT_DOUBLE_EQ(200.0, joined.time);
  EXPECT_EQ(&node, joined.node);
  EXPECT_TRUE(node.inQcontiguous.empty());
}

TEST_F(NodeFixture, AnUnendingFragmentChainIsDroppedAtTheLargestPacketSize) {
  node.newIncoming(payload(1, Bytes(140000, 1), true));
  EXPECT_EQ(1u, node.inQcontiguous.size());
  // One fragment of 140000 bytes is kept, but 280000 together pass the limit. The chain counts as
  // one malformed packet, not as two.
  node.newIncoming(payload(2, Bytes(140000, 2), true));
  EXPECT_TRUE(node.inQcontiguous.empty());
  EXPECT_EQ(1, host.connection->getCurrentStats().malformed);
  node.newIncoming(payload(3, {9}));
  ASSERT_EQ(1u, host.inQready.size()) << "the stream goes on after the dropped chain";
  EXPECT_EQ(9, host.inQready.front()->getData()[0]);
}

TEST_F(NodeFixture, ActivityMovesOnlyWithContiguousDatagrams) {
  const double start = node.lastReceiveTime;
  pair.clock.advance(2.0);
  // 2 waits behind the missing 1, so it leaves lastReceiveTime alone until 1 closes the gap.
  arrive(2);
  EXPECT_DOUBLE_EQ(start, node.lastReceiveTime);
  arrive(1);
  EXPECT_DOUBLE_EQ(start + 2.0, node.lastReceiveTime);
}

TEST_F(NodeFixture, AcknowledgementTakesTheBestRoundTripSample) {
  const double now = pair.clock.getTime();
  for (int i = 1; i <= 4; ++i) {
    auto sent = nettest::packetOf({1});
    sent->sequence = i;
    sent->time = now - 0.1 * (4 - i);  // 0.30, 0.20, 0.10 and 0 s ago
    node.outQunacked.push_back(std::move(sent));
  }
  // Acknowledges 1 to 3, whose ages are 0.30, 0.20 and 0.10 s; the shortest, 0.10, is the sample.
  // Packet 4 is younger still but not acknowledged, so it must not count. ping is not simply
  // replaced by the sample: it lands at 0.235.
  node.ackIn = 3;
  node.processAcknowledgement();
  EXPECT_NEAR(0.235, node.ping, 1e-12);
  ASSERT_EQ(1u, node.outQunacked.size());
  EXPECT_EQ(4, node.outQunacked.front()->sequence);
  EXPECT_EQ(node.outQunacked.front().get(), node.findUnacknowledged(4));
  EXPECT_EQ(nullptr, node.findUnacknowledged(3));

  node.processAcknowledgement();
  EXPECT_NEAR(0.235, node.ping, 1e-12) << "nothing acknowledged: no sample";
}

TEST(NodeIdentifiers, NeverTheSpecialMarkerAndNotRepeated) {
  std::uint32_t a = Node::drawUID();
  std::uint32_t b = Node::drawUID();
  EXPECT_NE(NetHost::SPECIAL_MARKER, a);
  EXPECT_NE(a, b) << "32 random bits twice alike is a broken random source";
}

}  // namespace
