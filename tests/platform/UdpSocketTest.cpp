/*
 * Sends datagrams between sockets on the loopback address and checks that payload, sender and
 * order survive, along with the mapping of system errors to Winsock codes. Most calls return 0 or
 * a Winsock code, while receiveFrom returns a byte count or the negated code, which keeps the two
 * apart in one number. Since the sockets do not block, an empty queue shows as -WSAEWOULDBLOCK.
 */
#include <gtest/gtest.h>

#include <netdb.h>
#include <cerrno>
#include <cstring>

#include "platform/SocketErrors.h"
#include "platform/UdpSocket.h"
#include "support/WaitUntil.h"

namespace {

using platform::Ipv4Endpoint;
using platform::UdpSocket;

constexpr std::uint32_t LOOPBACK = 0x7f000001;

// Port 0 lets the system pick a free port, so tests do not collide. The port chosen is read back
// with getLocalEndpoint.
UdpSocket boundLoopbackSocket() {
  UdpSocket socket;
  EXPECT_EQ(0, socket.open());
  EXPECT_EQ(0, socket.setNonBlocking());
  EXPECT_EQ(0, socket.bind({LOOPBACK, 0}));
  return socket;
}

TEST(SocketErrors, NamesAndErrnoMapping) {
  struct Case {
    int code;
    const char* name;
  } names[] = {{10004, "WSAEINTR"},          {10035, "WSAEWOULDBLOCK"},       {10054, "WSAECONNRESET"},
               {11001, "WSAHOST_NOT_FOUND"}, {11024, "WSA_QOS_EUNKOWNPSOBJ"}, {11031, "WSA_QOS_RESERVED_PETYPE"}};
  for (const Case& c : names) EXPECT_STREQ(c.name, platform::socketErrorName(c.code)) << c.code;
  // Codes beside the named ones, such as 10003 below 10004 and 11032 past 11031, must give null
  // and not a neighbour's name.
  for (int unnamed : {5, 10000, 10003, 10072, 11000, 11032}) EXPECT_EQ(nullptr, platform::socketErrorName(unnamed));

  EXPECT_EQ(platform::WSAEWOULDBLOCK, platform::socketErrorFromErrno(EAGAIN));
  EXPECT_EQ(platform::WSAEWOULDBLOCK, platform::socketErrorFromErrno(EWOULDBLOCK));
  EXPECT_EQ(platform::WSAECONNRESET, platform::socketErrorFromErrno(ECONNRESET));
  EXPECT_EQ(platform::WSAEADDRINUSE, platform::socketErrorFromErrno(EADDRINUSE));
  EXPECT_EQ(platform::WSAHOST_NOT_FOUND, platform::socketErrorFromResolver(EAI_NONAME));
  EXPECT_EQ(platform::WSATRY_AGAIN, platform::socketErrorFromResolver(EAI_AGAIN));
}

TEST(UdpSocket, ConfiguresBindsAndExchangesOverLoopback) {
  UdpSocket a = boundLoopbackSocket();
  UdpSocket b = boundLoopbackSocket();
  EXPECT_EQ(0, a.setReceiveBufferSize(262144));
  EXPECT_EQ(0, a.setBroadcast(true));
  EXPECT_TRUE(a.getBroadcast());
  EXPECT_FALSE(b.getBroadcast());
  // Only checked to be positive, because the kernel may adjust or cap the size asked for.
  EXPECT_GT(a.getReceiveBufferSize(), 0);

  Ipv4Endpoint aEnd, bEnd;
  ASSERT_EQ(0, a.getLocalEndpoint(aEnd));
  ASSERT_EQ(0, b.getLocalEndpoint(bEnd));
  EXPECT_EQ(LOOPBACK, aEnd.address);
  EXPECT_NE(0, aEnd.port);

  std::uint8_t buffer[64];
  Ipv4Endpoint from;
  EXPECT_EQ(-platform::WSAEWOULDBLOCK, b.receiveFrom(buffer, sizeof buffer, from));

  const std::uint8_t message[] = {1, 2, 3, 250};
  ASSERT_EQ(0, a.sendTo(message, sizeof message, bEnd));
  // Starts as "nothing yet". The wait ends on any other result, so a real error also stops it and
  // then fails the check for 4 bytes.
  long received = -platform::WSAEWOULDBLOCK;
  testsupport::waitUntil(
      [&] { return (received = b.receiveFrom(buffer, sizeof buffer, from)) != -platform::WSAEWOULDBLOCK; });
  ASSERT_EQ(4, received);
  EXPECT_EQ(0, std::memcmp(message, buffer, 4));
  EXPECT_EQ(aEnd.address, from.address);
  EXPECT_EQ(aEnd.port, from.port);
}

TEST(UdpSocket, BatchedReceiveHandsOutEveryDatagramInOrder) {
  UdpSocket sender = boundLoopbackSocket();
  UdpSocket other = boundLoopbackSocket();
  UdpSocket receiver = boundLoopbackSocket();
  // Ten datagrams against a batch of four: one batch cannot hold them, so order must also hold
  // from one batch to the next.
  receiver.setReceiveBatch(4);
  Ipv4Endpoint to, senderEnd, otherEnd;
  ASSERT_EQ(0, receiver.getLocalEndpoint(to));
  ASSERT_EQ(0, sender.getLocalEndpoint(senderEnd));
  ASSERT_EQ(0, other.getLocalEndpoint(otherEnd));
  std::uint8_t big[3000];
  for (std::size_t i = 0; i < sizeof big; ++i) big[i] = static_cast<std::uint8_t>(i);
  for (std::uint8_t i = 0; i < 10; ++i) {
    std::uint8_t message[2] = {i, static_cast<std::uint8_t>(i * 3)};
    // Datagrams 0, 3, 6 and 9 come from the other socket, so a sender address kept with the wrong
    // datagram would show.
    UdpSocket& from = i % 3 == 0 ? other : sender;
    // Number 5 is 3000 bytes long among two-byte ones, which shows that each length stays with its
    // own datagram.
    ASSERT_EQ(0, from.sendTo(i == 5 ? big : message, i == 5 ? sizeof big : sizeof message, to));
  }
  std::uint8_t buffer[4096];
  Ipv4Endpoint from;
  for (std::uint8_t i = 0; i < 10; ++i) {
    long received = receiver.receiveFrom(buffer, sizeof buffer, from);
    if (i == 5) {
      ASSERT_EQ(3000, received);
      EXPECT_EQ(0, std::memcmp(big, buffer, sizeof big));
    } else {
      ASSERT_EQ(2, received) << int(i);
      EXPECT_EQ(i, buffer[0]);
      EXPECT_EQ(i * 3, buffer[1]);
    }
    EXPECT_EQ((i % 3 == 0 ? otherEnd : senderEnd).port, from.port);
  }
  // After the tenth, no leftover of a batch may be handed out again.
  EXPECT_EQ(-platform::WSAEWOULDBLOCK, receiver.receiveFrom(buffer, sizeof buffer, from));
}

TEST(UdpSocket, BindingATakenPortReportsAddressInUse) {
  UdpSocket first = boundLoopbackSocket();
  Ipv4Endpoint taken;
  ASSERT_EQ(0, first.getLocalEndpoint(taken));
  // Opened by hand because the helper would bind it to a free port, and the bind is what must fail
  // here.
  UdpSocket second;
  ASSERT_EQ(0, second.open());
  EXPECT_EQ(platform::WSAEADDRINUSE, second.bind(taken));
}

TEST(UdpSocket, MovingTransfersOwnershipAndCloseIsIdempotent) {
  UdpSocket a = boundLoopbackSocket();
  UdpSocket b(std::move(a));
  EXPECT_FALSE(a.isOpen());
  EXPECT_TRUE(b.isOpen());
  b.close();
  // The second close finds nothing open and must leave the socket closed.
  b.close();
  EXPECT_FALSE(b.isOpen());
}

}  // namespace
