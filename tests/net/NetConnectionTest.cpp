/*
 * Exercises the datagram layer that hosts are built on, first over the in-memory link and at the
 * end over real loopback sockets. The fixture joins two connections to one network and one
 * hand-driven clock, so delays, losses and statistics buckets come out the same in every run. A
 * datagram goes from sendRaw into a queue shared by the network, and receive takes it from there,
 * applying the loss and delay set on the receiving side. Tests that need exact losses or delays
 * replace the random source with a fixed list of draws. The graph tests then read the traffic
 * counters that sending has filled.
 */
#include <gtest/gtest.h>

#include "core/ErrorManager.h"
#include "net/NetConnection.h"
#include "net/XafNetwork.h"
#include "support/NetTestSupport.h"
#include "support/WaitUntil.h"

namespace {

using nettest::Bytes;
using nettest::packetOf;

// Member order matters: the network refers to the clock and both connections refer to the network,
// so each is built after what it uses and destroyed before it. Building a before b also decides
// their ports, 1 and 2.
struct EmulatedPair : testing::Test {
  ManualNetClock clock{50.0};
  XafNetwork network{clock};
  NetConnection a{network, NetAddress(NetAddress::LOOPBACK, 23006)};
  NetConnection b{network, NetAddress(NetAddress::LOOPBACK, 23006)};

  void send(std::uint8_t value) {
    auto packet = packetOf({value});
    a.sendRaw(*packet, b.address);
  }
  // The first bytes of every datagram b's receive yields now.
  std::vector<int> drain() {
    std::vector<int> values;
    // The limit of 100 ends the loop even if receive should never run dry. An empty handle means
    // nothing is due now; delayed datagrams may still be waiting in the connection.
    for (int i = 0; i < 100; ++i) {
      ReceivedDatagram datagram = b.receive();
      if (!datagram) break;
      values.push_back(datagram->getData()[0]);
    }
    return values;
  }
};

TEST_F(EmulatedPair, EmulatedConnectionsTakePortsInTurn) {
  EXPECT_TRUE(a.bEmulated);
  EXPECT_EQ(NetAddress(NetAddress::LOOPBACK, 1), a.address) << "the requested port is not used";
  EXPECT_EQ(NetAddress(NetAddress::LOOPBACK, 2), b.address);
  EXPECT_EQ(3, network.nextEmulatedPort);
  EXPECT_FALSE(a.socket.isOpen());
}

TEST_F(EmulatedPair, WithoutEmulationReceiveHandsOutTheBufferAndDrawsOncePerDatagram) {
  int draws = 0;
  // The source counts its own calls, so draws tells exactly how many random numbers receive has
  // used.
  network.setRandomSource([&] { return static_cast<std::uint32_t>(++draws); });
  send(7);
  send(8);
  clock.advance(0.25);
  ReceivedDatagram first = b.receive();
  ASSERT_TRUE(first);
  EXPECT_TRUE(first.isReceiveBuffer());
  // The handle points at b's one receive buffer instead of a copy, so everything wanted from first
  // is read before b receives again.
  EXPECT_EQ(&b.receiveBuffer, first.get());
  EXPECT_EQ(7, first->getData()[0]);
  EXPECT_EQ(a.address, first->address);
  // The time is that of the receive, 50.0 + 0.25, not the 50.0 at which the datagram was sent.
  EXPECT_DOUBLE_EQ(50.25, first->time);
  EXPECT_EQ(1, draws);
  EXPECT_EQ(8, b.receive()->getData()[0]);
  EXPECT_EQ(2, draws);
  EXPECT_FALSE(b.receive());
  EXPECT_EQ(2, draws) << "no draw without a datagram";
}

TEST_F(EmulatedPair, SendingStampsTheDatagramAndCountsHeaders) {
  auto packet = packetOf(Bytes(100, 1));
  a.sendRaw(*packet, b.address);
  EXPECT_DOUBLE_EQ(50.0, packet->time);
  const TrafficStats& out = a.getCurrentStats();
  EXPECT_EQ(1, out.packetsOut);
  // Each datagram counts 28 bytes of headers on top of its payload: 100 + 28 = 128. The payload
  // counters leave them out.
  EXPECT_EQ(128, out.bytesOut);
  EXPECT_EQ(100, out.payloadOut);
  ASSERT_TRUE(b.receive());
  const TrafficStats& in = b.getCurrentStats();
  EXPECT_EQ(1, in.packetsIn);
  EXPECT_EQ(128, in.bytesIn);
  EXPECT_EQ(100, in.payloadIn);
}

TEST_F(EmulatedPair, LossDropsOnlyTheLostDatagramAndReadsOn) {
  std::uint32_t draws[] = {10000, 50000, 10000};  // fractions 0.15, 0.76, 0.15
  int next = 0;
  network.setRandomSource([&] { return draws[next++ % 3]; });
  // A datagram is lost when its draw divided by 65536 lies below the rate of 0.5: 10000 gives 0.15
  // and is lost, 50000 gives 0.76 and passes.
  b.setEmulation(0.0, 0.0, 0.5);
  send(1);
  send(2);
  send(3);
  send(4);
  EXPECT_EQ(std::vector<int>({2}), drain()) << "1 and 3 are lost, and 4 draws 0.15 again";
  EXPECT_EQ(3, b.getCurrentStats().packetsLost);
  EXPECT_EQ(4, next) << "one draw per datagram, none left unread";
}

TEST_F(EmulatedPair, LatencyHoldsDatagramsBackAndJitterReordersOnlyWhatIsDue) {
  // Jitter draws alternate: 0.75 for datagram 1, 0 for datagram 2, 0.25 for datagram 3.
  std::uint32_t draws[] = {0, 49152, 0, 0, 0, 16384};
  int next = 0;
  // Each datagram takes two draws, first for loss and then for jitter, so six draws serve three
  // datagrams. The loss draws of 0 lose nothing because the rate is 0. Datagram 1 gets 49152 /
  // 65536 = 0.75, hence 50 + 0.1 + 0.75 x 0.2 = 50.25.
  network.setRandomSource([&] { return draws[next++ % 6]; });
  b.setEmulation(0.1, 0.2, 0.0);
  send(1);  // due 50.25
  send(2);  // due 50.10
  send(3);  // due 50.15
  // Nothing is due yet, but this call moves all three datagrams from the network into b's own
  // queue, which the next line counts.
  EXPECT_EQ(std::vector<int>{}, drain());
  EXPECT_EQ(3u, b.inQsimulated.size());
  clock.advance(0.12);
  EXPECT_EQ(std::vector<int>{2}, drain());
  // The clock is now at 50.32, past both remaining due times. Datagram 3 was due before datagram
  // 1, yet 1 leaves first because the queue is searched in order of arrival.
  clock.advance(0.2);
  EXPECT_EQ((std::vector<int>{1, 3}), drain()) << "held-back datagrams leave in arrival order once due";
  EXPECT_TRUE(b.inQsimulated.empty());
}

TEST_F(EmulatedPair, HeldBackDatagramsAreOwnedByTheHandle) {
  b.setEmulation(0.05, 0.0, 0.0);
  send(9);
  EXPECT_FALSE(b.receive());
  // The clock now stands exactly at the due time, which already counts as due.
  clock.advance(0.05);
  ReceivedDatagram datagram = b.receive();
  ASSERT_TRUE(datagram);
  EXPECT_FALSE(datagram.isReceiveBuffer());
  EXPECT_EQ(9, datagram->getData()[0]);
  EXPECT_EQ(a.address, datagram->address);
}

TEST_F(EmulatedPair, DestroyingAConnectionFlushesItsQueue) {
  {
    NetConnection c(network, NetAddress(NetAddress::LOOPBACK, 0));
    auto packet = packetOf({1});
    a.sendRaw(*packet, c.address);
    a.sendRaw(*packet, b.address);
    // The queue belongs to the network and holds datagrams for all its connections. When c goes,
    // only the one addressed to c is dropped; the one for b must stay.
    EXPECT_EQ(2, network.getEmulatedQueueLength());
  }
  EXPECT_EQ(1, network.getEmulatedQueueLength());
}

TEST_F(EmulatedPair, StatisticsKeepTenSecondsOfContiguousBuckets) {
  for (int second = 0; second < 15; ++second) {
    send(1);
    clock.advance(1.0);
  }
  // The clock has reached 65, so this call closes the fifteenth bucket and opens an empty one. The
  // history then holds nine closed buckets and the open one, while the totals still count all
  // fifteen sends.
  a.getCurrentStats();
  ASSERT_EQ(10u, a.history.size());
  for (std::size_t i = 1; i < a.history.size(); ++i) EXPECT_DOUBLE_EQ(a.history[i - 1].end, a.history[i].start);
  EXPECT_EQ(15, a.totals.packetsOut) << "totals hold every closed bucket";
  EXPECT_EQ(0, a.history.back().packetsOut) << "the newest bucket is still open";

  // After a pause each call opens only one bucket, starting where the newest ended.
  const double lastEnd = a.history.back().end;
  clock.advance(30.0);
  a.getCurrentStats();
  EXPECT_DOUBLE_EQ(lastEnd, a.history.back().start);
  EXPECT_EQ(10u, a.history.size());
}

TEST_F(EmulatedPair, GraphOfAFlatZeroCounter) {
  EXPECT_TRUE(a.buildGraph(TrafficCounter::bytesIn, 0, 0, 100, 50).points.empty()) << "nothing with no history";
  a.getCurrentStats();
  clock.advance(1.5);
  a.getCurrentStats();
  TrafficGraph graph = a.buildGraph(TrafficCounter::bytesIn, 10, 20, 110, 70);
  ASSERT_EQ(2u, graph.points.size());
  // With all values at zero the largest value is taken as 0.001, and 0.001 x 1.25 = 0.00125. That
  // keeps the division by the top defined when the points are computed.
  EXPECT_DOUBLE_EQ(0.00125, graph.top);
  EXPECT_EQ(0, graph.topLabel);
  EXPECT_FLOAT_EQ(10.0f, graph.points[0].x);
  EXPECT_FLOAT_EQ(110.0f, graph.points[1].x);
  EXPECT_FLOAT_EQ(70.0f, graph.points[1].y);
}

TEST_F(EmulatedPair, GraphScalesToTheLargestValue) {
  send(1);
  send(1);  // 2 x 29 bytes in the first bucket
  clock.advance(1.5);
  send(1);
  TrafficGraph graph = a.buildGraph(TrafficCounter::bytesOut, 0, 100, 40, 0);
  ASSERT_EQ(2u, graph.points.size());
  // A quarter of headroom is left above the largest bucket: 58 x 1.25 = 72.5.
  EXPECT_DOUBLE_EQ(58 * 1.25, graph.top);
  EXPECT_EQ(58, graph.topLabel);
  EXPECT_EQ(58, graph.newestClosedValue);
  // The second bucket, with 29 bytes, is still open, so the newest closed value is the first one.
  // Its height is 100 x 58 / 72.5 = 80, measured from y1 = 0 towards y0 = 100.
  EXPECT_FLOAT_EQ(80.0f, graph.newestClosedPoint.y);
}

// The graph as the overlay draws it: the frame and the strip in yellow, then the newest closed
// value at its point, the top value at the top-left corner and the label at the bottom-left one.
TEST_F(EmulatedPair, DrawGraphDrawsTheFrameTheStripAndItsThreeTexts) {
  nettest::RecordingCanvas canvas;
  a.drawGraph(canvas, TrafficCounter::bytesOut, 0, 100, 40, 0, u"bytes out");
  EXPECT_TRUE(canvas.texts.empty() && canvas.lines.empty()) << "nothing under two buckets";

  send(1);
  send(1);  // 58 bytes in the first second
  clock.advance(1.5);
  send(1);
  send(1);
  send(1);  // 87 in the second, the current one
  a.drawGraph(canvas, TrafficCounter::bytesOut, 0, 100, 40, 0, u"bytes out");
  ASSERT_EQ(2u, canvas.lines.size());
  const auto& outline = canvas.lines[0].points;
  // Four corners take five points, so that the line can return to its start. Points 0 and 2 are
  // opposite corners.
  ASSERT_EQ(5u, outline.size());
  EXPECT_FLOAT_EQ(0.0f, outline[0].x);
  EXPECT_FLOAT_EQ(100.0f, outline[0].y);
  EXPECT_FLOAT_EQ(40.0f, outline[2].x);
  EXPECT_FLOAT_EQ(0.0f, outline[2].y);
  // top = 87 (the current bucket counts) x 1.25; each point at y1 + (y0 - y1) x value / top.
  const auto& strip = canvas.lines[1].points;
  ASSERT_EQ(2u, strip.size());
  EXPECT_FLOAT_EQ(0.0f, strip[0].x);
  EXPECT_FLOAT_EQ(100.0f * 58.0f / (87.0f * 1.25f), strip[0].y);
  EXPECT_FLOAT_EQ(40.0f, strip[1].x);
  EXPECT_FLOAT_EQ(80.0f, strip[1].y);
  for (const auto& lines : canvas.lines) EXPECT_EQ(0xffffff00u, lines.color);

  struct Expected {
    const char16_t* text;
    float x, y;
    std::int32_t flags;
  };
  // The first text is placed at the strip's point for the closed bucket, although the top label
  // next to it comes from the open bucket, which is larger here.
  const Expected expected[3] = {
      {u"58", strip[0].x, strip[0].y, 40}, {u"87", 0.0f, 100.0f, 3}, {u"bytes out", 0.0f, 0.0f, 34}};
  ASSERT_EQ(3u, canvas.texts.size());
  for (int i = 0; i < 3; ++i) {
    const auto& text = canvas.texts[std::size_t(i)];
    EXPECT_EQ(UString(expected[i].text), text.text) << i;
    EXPECT_FLOAT_EQ(expected[i].x, text.x) << i;
    EXPECT_FLOAT_EQ(expected[i].y, text.y) << i;
    EXPECT_EQ(expected[i].flags, text.flags) << i;
    EXPECT_EQ(0xffffffffu, text.color) << i;
  }
}

TEST_F(EmulatedPair, AFlatZeroGraphPrintsZeroAtItsTopLeftCorner) {
  a.getCurrentStats();
  clock.advance(1.5);
  a.getCurrentStats();
  nettest::RecordingCanvas canvas;
  a.drawGraph(canvas, TrafficCounter::resends, 10, 20, 110, 70, u"resends");
  ASSERT_EQ(3u, canvas.texts.size());
  EXPECT_EQ(u"0", canvas.texts[1].text);
  EXPECT_FLOAT_EQ(10.0f, canvas.texts[1].x);
  EXPECT_FLOAT_EQ(20.0f, canvas.texts[1].y);
  EXPECT_FLOAT_EQ(70.0f, canvas.lines[1].points[1].y) << "zero lies on the bottom edge";
}

TEST(NetConnection, RealSocketsOnLoopbackExchangeDatagrams) {
  ManualNetClock clock(3.0);
  XafNetwork network(clock, XafNetworkSettings{false});
  // Port 0 lets the system choose a free port, so the test cannot collide with other programs. The
  // address must then be read back from the connection.
  NetConnection a(network, NetAddress(NetAddress::LOOPBACK, 0));
  NetConnection b(network, NetAddress(NetAddress::LOOPBACK, 0));
  EXPECT_FALSE(a.bEmulated);
  EXPECT_TRUE(a.socket.getBroadcast());
  EXPECT_NE(0, a.address.getPort()) << "the address is the one actually bound";
  EXPECT_EQ(NetAddress::LOOPBACK, a.address.getAddress());

  auto packet = packetOf({4, 5, 6});
  a.sendRaw(*packet, b.address);
  ReceivedDatagram datagram;
  // Delivery through a real socket is not immediate, so receive is polled until it yields a
  // datagram. The lambda keeps that datagram in the outer handle for the checks below.
  ASSERT_TRUE(testsupport::waitUntil([&] { return static_cast<bool>(datagram = b.receive()); }));
  EXPECT_EQ(3, datagram->getLength());
  EXPECT_EQ(6, datagram->getData()[2]);
  EXPECT_EQ(a.address, datagram->address);
  EXPECT_FALSE(b.receive()) << "an empty socket would block: no datagram";
}

TEST(NetConnection, BindingATakenPortIsFatalWithTheSocketErrorName) {
  ManualNetClock clock;
  XafNetwork network(clock, XafNetworkSettings{false});
  // Binding to port 0 first and reusing the resulting address gives the second connection a port
  // that is certainly taken.
  NetConnection first(network, NetAddress(NetAddress::LOOPBACK, 0));
  try {
    NetConnection second(network, first.address);
    FAIL() << "binding twice did not fail";
  } catch (const FatalError& error) {
    // Only this part of the text is compared: the error name, the failed statement and the
    // function. Whatever stands around it may differ.
    EXPECT_NE(UString::npos, error.text.find(u"Error: WSAEADDRINUSE\n Statement: bind(wsaSocket, "
                                             u"address.getSockAddr(), sizeofSockAddr)\n Function: "
                                             u"NetConnection::NetConnection()"));
  }
}

}  // namespace
