/*
 * Checks XafNetwork through its public interface: the settings it takes from an INI section, the
 * web service base it derives from one of them, the emulated datagram queue and the local random
 * numbers. Tests that configure the network build an INI file in memory, construct the network
 * from it, then look at both the network and the file, because construction also writes absent
 * keys back. Queue tests share a fixture whose clock moves only when a test advances it, so
 * datagram ages are exact and nothing sleeps.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/ByteBuffer.h"
#include "core/MemoryIniFile.h"
#include "core/TextUtils.h"
#include "net/NetConnection.h"
#include "net/XafNetwork.h"

namespace {

// The clock has to stay declared before the network: members are constructed in declaration order,
// and the network is given the clock in its initializer.
struct LinkFixture : testing::Test {
  ManualNetClock clock{10.0};
  XafNetwork network{clock};
  NetAddress first{NetAddress::LOOPBACK, 1};
  NetAddress second{NetAddress::LOOPBACK, 2};

  void queue(const NetAddress& from, const NetAddress& to, std::uint8_t value) {
    network.queueEmulated(from, to, &value, 1);
  }
  // The first byte of the next datagram for `to`, or -1.
  int next(const NetAddress& to, NetAddress* source = nullptr) {
    // Eight bytes is ample for the one-byte datagrams from queue(), yet small enough for the
    // oversized test to exceed it with 16.
    std::uint8_t buffer[8];
    std::int32_t length = 0;
    NetAddress from;
    if (!network.receiveEmulated(to, buffer, sizeof buffer, length, from)) return -1;
    if (source) *source = from;
    // A length other than 1 gives -2, which can be confused neither with a payload byte (0 to 255)
    // nor with the -1 for an empty queue.
    return length == 1 ? buffer[0] : -2;
  }
};

TEST(XafNetwork, SettingsAndErrorNames) {
  ManualNetClock clock;
  EXPECT_TRUE(XafNetwork(clock).bEmulateLocalhost) << "the default of bEmulateLocalhost is Yes";
  EXPECT_FALSE(XafNetwork(clock, XafNetworkSettings{false}).bEmulateLocalhost);

  XafNetwork network(clock);
  EXPECT_EQ(1, network.nextEmulatedPort);
  EXPECT_EQ(nullptr, network.THEROLE);
  EXPECT_EQ(u"WSAEWOULDBLOCK", network.getWSAErrorString(10035));
  EXPECT_EQ(u"WSAHOST_NOT_FOUND", network.getWSAErrorString(11001));
  // A code without a known name gives an empty string, not a number or a placeholder.
  EXPECT_EQ(u"", network.getWSAErrorString(5));
}

TEST(XafNetwork, TheWebServiceSettingAndItsBase) {
  ManualNetClock clock;
  const std::string none = "[XafNetwork]\r\nbEmulateLocalhost=Yes\r\n";
  MemoryIniFile missing(ByteBuffer(none.data(), static_cast<int>(none.size())));
  // This construction must come before the next check, since it is what adds the key to the file.
  // The file receives the bare host and port; the scheme appears only in the derived base.
  EXPECT_EQ(u"http://localhost:23080", XafNetwork(clock, missing).getWebServiceBase());
  EXPECT_EQ(u"localhost:23080", missing.getString(u"XafNetwork", u"webService")) << "a missing key is added";
  const std::string own = "[XafNetwork]\r\nwebService=https://scores.example.org/game/\r\n";
  MemoryIniFile configured(ByteBuffer(own.data(), static_cast<int>(own.size())));
  EXPECT_EQ(u"https://scores.example.org/game", XafNetwork(clock, configured).getWebServiceBase());

  const struct {
    std::u16string_view setting;
    std::u16string_view base;
  } cases[] = {
      {u"localhost:23080", u"http://localhost:23080"},
      {u"scores.example.org", u"http://scores.example.org"},
      {u"10.0.0.5:8080", u"http://10.0.0.5:8080"},
      {u"[::1]:8080", u"http://[::1]:8080"},
      {u"http://10.0.0.5:8080/", u"http://10.0.0.5:8080"},
      {u"https://scores.example.org/a/b", u"https://scores.example.org/a/b"},
      {u"", u""},
      {u"host:0", u""},
      {u"host:65536", u""},
      {u"host:80/path", u""},  // a bare setting names a host and port only
      {u"ftp://host", u""},
      {u"file:///etc/passwd", u""},
      {u"https://user@host/", u""},
      {u"https://host/../x", u""},
      {u"https://host/a b", u""},
      {u"-host --option", u""},
      {u"https://", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.base, XafNetworkSettings::getWebServiceBase(c.setting)) << toUtf8(c.setting);
}

TEST(XafNetwork, ReadsItsSectionOfTheUserConfiguration) {
  ManualNetClock clock;
  // Here the whole section is absent, not just the key, so the default has to create both.
  const std::string none = "[Xaf]\r\ndebugLevel=0\r\n";
  MemoryIniFile missing(ByteBuffer(none.data(), static_cast<int>(none.size())));
  EXPECT_TRUE(XafNetwork(clock, missing).bEmulateLocalhost);
  EXPECT_EQ(u"Yes", missing.getString(u"XafNetwork", u"bEmulateLocalhost")) << "a missing key is added";

  const std::string off = "[XafNetwork]\r\nbEmulateLocalhost=No\r\n";
  MemoryIniFile configured(ByteBuffer(off.data(), static_cast<int>(off.size())));
  XafNetwork network(clock, configured);
  EXPECT_FALSE(network.bEmulateLocalhost);
  // Its section is its registered class name, as for every engine service.
  EXPECT_EQ(&XafNetwork::staticClass(), network.getClass());
  EXPECT_EQ(u"XafNetwork", network.getClass()->getName());
  NetConnection connection(network, NetAddress(NetAddress::LOOPBACK, 0));
  EXPECT_FALSE(connection.bEmulated) << "with the setting off, 127.0.0.1 gets a real socket";
}

TEST(XafNetwork, LinkEmulationSettingsReachEveryNewConnection) {
  ManualNetClock clock;
  const std::string none = "[XafNetwork]\r\nbEmulateLocalhost=Yes\r\n";
  MemoryIniFile missing(ByteBuffer(none.data(), static_cast<int>(none.size())));
  XafNetwork plain(clock, missing);
  EXPECT_EQ(0.0, plain.emulatedLoss);
  EXPECT_TRUE(missing.hasKey(u"XafNetwork", u"emulatedLoss")) << "a missing key is added";
  EXPECT_EQ(0.0, missing.getDouble(u"XafNetwork", u"emulatedJitter"));

  // Out-of-range numbers are clamped instead of rejected: a loss of 1.5 becomes 1.0, a latency of
  // -1 becomes 0 and a jitter of 60 becomes 5. Text that is no number, nan and an absent key all
  // end as 0.
  const struct {
    const char* lines;
    double loss, latency, jitter;
  } cases[] = {
      {"emulatedLoss=0.1\r\nemulatedLatency=0.05\r\nemulatedJitter=0.02\r\n", 0.1, 0.05, 0.02},
      {"emulatedLoss=1.5\r\nemulatedLatency=-1\r\nemulatedJitter=60\r\n", 1.0, 0.0, 5.0},
      {"emulatedLoss=lots\r\nemulatedLatency=nan\r\n", 0.0, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    const std::string text = std::string("[XafNetwork]\r\n") + c.lines;
    MemoryIniFile configured(ByteBuffer(text.data(), static_cast<int>(text.size())));
    XafNetwork network(clock, configured);
    EXPECT_DOUBLE_EQ(c.loss, network.emulatedLoss) << c.lines;
    EXPECT_DOUBLE_EQ(c.latency, network.emulatedLatency) << c.lines;
    EXPECT_DOUBLE_EQ(c.jitter, network.emulatedJitter) << c.lines;
    // Both a loopback and an ANY address are tried, so the values must reach a connection
    // whichever of the two it is bound to.
    for (const std::uint32_t host : {NetAddress::LOOPBACK, NetAddress::ANY}) {
      NetConnection connection(network, NetAddress(host, 0));
      EXPECT_DOUBLE_EQ(c.loss, connection.emulatedLoss) << c.lines;
      EXPECT_DOUBLE_EQ(c.latency, connection.emulatedLatency) << c.lines;
      EXPECT_DOUBLE_EQ(c.jitter, connection.emulatedJitter) << c.lines;
    }
  }
}

TEST_F(LinkFixture, DeliversInOrderPerDestinationOnly) {
  queue(second, first, 10);
  queue(first, second, 20);
  queue(second, first, 11);
  // Nobody reads port 3, so this datagram is the one still counted at the end: 4 queued, less 10,
  // 11 and 20, leaves 1.
  queue(second, NetAddress(NetAddress::LOOPBACK, 3), 30);
  EXPECT_EQ(4, network.getEmulatedQueueLength());

  NetAddress source;
  EXPECT_EQ(10, next(first, &source));
  EXPECT_EQ(second, source);
  EXPECT_EQ(11, next(first));
  EXPECT_EQ(-1, next(first));
  EXPECT_EQ(20, next(second));
  EXPECT_EQ(-1, next(second)) << "a datagram for another port is never delivered here";
  EXPECT_EQ(1, network.getEmulatedQueueLength());
}

TEST_F(LinkFixture, DatagramsExpireAfterOneSecond) {
  queue(second, first, 1);
  // Halves are exact in binary, so the first datagram's age at the first read is precisely 11.0 -
  // 10.0 = 1.0 and the check really hits the inclusive limit. Steps of 0.1 could land on either
  // side of it.
  clock.advance(0.5);
  queue(second, first, 2);
  clock.advance(0.5);  // the first has waited exactly 1 s: it stays
  EXPECT_EQ(1, next(first));
  queue(second, first, 3);
  clock.advance(0.6);  // now the second has waited 1.1 s, the third 0.6 s
  EXPECT_EQ(3, next(first));
  // The expired second datagram is removed from the queue, not merely skipped.
  EXPECT_EQ(0, network.getEmulatedQueueLength());
}

TEST_F(LinkFixture, ExpiryAppliesToEveryDestinationAndFlushDropsOne) {
  queue(first, second, 1);
  clock.advance(2.0);
  queue(second, first, 2);
  EXPECT_EQ(2, next(first));
  EXPECT_EQ(0, network.getEmulatedQueueLength()) << "reading for one port discards old datagrams of all";

  queue(first, second, 3);
  queue(first, second, 4);
  queue(second, first, 5);
  // Flushing goes by destination, not by sender: 3 and 4 were sent to this address and go, while 5
  // was sent from it and survives.
  network.flushEmulatedPackets(second);
  EXPECT_EQ(1, network.getEmulatedQueueLength());
  EXPECT_EQ(-1, next(second));
  EXPECT_EQ(5, next(first));
}

TEST_F(LinkFixture, OversizedDatagramIsDroppedAndCounted) {
  std::uint8_t big[16] = {};
  network.queueEmulated(second, first, big, sizeof big);
  queue(second, first, 7);
  // A single read passes over the 16-byte datagram and returns the one behind it, so an oversized
  // datagram neither blocks the queue nor looks like an empty one.
  EXPECT_EQ(7, next(first));
  EXPECT_EQ(1, network.oversizedDropped);
}

TEST(XafNetwork, LocalRandomFallsBackToTheEngineFormula) {
  ManualNetClock clock;
  XafNetwork network(clock);
  // seed 1 -> 1 * 214013 + 2531011 = 2745024, >> 16 = 41
  EXPECT_EQ(41u, network.drawLocalRandom());
  // Once set, the source replaces the formula, and only the low 16 bits of its value are kept:
  // 0x12345 becomes 0x2345. The formula therefore has to be checked first.
  network.setRandomSource([] { return 0x12345u; });
  EXPECT_EQ(0x2345u, network.drawLocalRandom());
}

}  // namespace
