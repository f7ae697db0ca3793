/*
 * Exercises the conversion between text and an IPv4 address kept as a 32-bit number, first octet
 * in the top byte, with a 16-bit port. parse fills an existing object and reports success,
 * fromText wraps the result in an optional, and resolve takes the port apart from the host text.
 */
#include <gtest/gtest.h>

#include "core/NetAddress.h"
#include "core/TextUtils.h"

namespace {

TEST(NetAddress, ParsesHostAndPort) {
  struct Case {
    const char16_t* text;
    std::uint32_t address;
    std::uint16_t port;
  } cases[] = {
      {u"192.168.1.20:23006", 0xc0a80114, 23006},
      {u"192.168.1.20", 0xc0a80114, 0},
      {u"localhost:5", 0x7f000001, 5},
      {u"localhost", 0x7f000001, 0},
      {u"10.0.0.1:", 0x0a000001, 0},      // no number after the colon reads as 0
      {u"10.0.0.1:77x", 0x0a000001, 77},  // "%d" stops at the first non-digit
      {u"255.255.255.255:65535", 0xffffffff, 65535},
  };
  for (const Case& c : cases) {
    NetAddress address;
    ASSERT_TRUE(address.parse(c.text)) << toUtf8(c.text);
    EXPECT_EQ(c.address, address.getAddress()) << toUtf8(c.text);
    EXPECT_EQ(c.port, address.getPort()) << toUtf8(c.text);
  }
}

TEST(NetAddress, PrintsMostSignificantByteFirst) {
  EXPECT_EQ(u"192.168.1.20:23006", NetAddress(0xc0a80114, 23006).toString());
  EXPECT_EQ(u"0.0.0.0:0", NetAddress().toString());
}

TEST(NetAddress, UnresolvableHostIsAnErrorNotLoopback) {
  // Names that are not host names at all are refused before any lookup is made.
  for (const char16_t* text : {u"", u":23006", u"no such host:1", u"bad..dots", u"a/b:2", u"-x_!"}) {
    // Starts from a nonzero address and port, so a failed parse that cleared or half filled the
    // object would show.
    NetAddress address(0x01020304, 99);
    EXPECT_FALSE(address.parse(text)) << toUtf8(text);
    EXPECT_EQ(NetAddress(0x01020304, 99), address) << "a failed parse leaves the address as it was";
    EXPECT_FALSE(NetAddress::fromText(text).has_value());
  }
  EXPECT_FALSE(NetAddress::fromText(u"10.0.0.1:65536").has_value());
  EXPECT_FALSE(NetAddress::fromText(u"10.0.0.1:-1").has_value());
  // 4294967376 is 2^32 + 80, so keeping just its low 32 bits would pass for a valid port.
  EXPECT_FALSE(NetAddress::fromText(u"10.0.0.1:4294967376").has_value()) << "never wrapped onto port 80";
}

TEST(NetAddress, EqualityComparesAddressAndPort) {
  EXPECT_EQ(NetAddress(0x7f000001, 5), *NetAddress::resolve(5, u"localhost"));
  EXPECT_FALSE(NetAddress(0x7f000001, 5) == NetAddress(0x7f000001, 6));
  EXPECT_TRUE(NetAddress(0x7f000001, 5).sameHost(NetAddress(0x7f000001, 6)));
  EXPECT_FALSE(NetAddress(0x7f000001, 5).sameHost(NetAddress(0x7f000002, 5)));
}

}  // namespace
