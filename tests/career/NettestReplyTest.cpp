// The network test's reply as the connection-test page reads it: the three forms, the binary
// reply's checks, the unnamed section's master server and message, and which addresses are taken.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "career/NettestReply.h"
#include "core/TextUtils.h"
#include "server/NettestReply.h"

namespace {

// Checks the client's reading of a connection-test reply against replies framed by the web
// service's own encoder, so both ends have to agree on the format. Helpers turn text into a byte
// buffer, wrap a payload in the binary header or widen it to UTF-16. The tests then go through the
// whole reader, the address parser on its own, and the printable check and decoder beneath them.
// No state is shared between tests.
ByteBuffer bytes(const std::string& text) { return ByteBuffer(text.data(), static_cast<int>(text.size())); }
// A binary reply around the payload, as the web service sends it.
std::string binary(const std::string& payload) { return webservice::NettestReply::encode(payload); }
// ASCII text as UTF-16 little-endian after its byte-order mark.
std::string utf16(const std::string& text) {
  std::string encoded = "\xff\xfe";
  // The two-character list keeps the zero byte, which appending a C string would lose. A zero high
  // byte is right for ASCII only.
  for (char c : text) encoded += std::string{c, '\0'};
  return encoded;
}

TEST(NettestReplyTest, EachFormGivesItsLinesAddressAndProblem) {
  std::string wrongLength = binary("message=hi\r\n");
  // Byte 4 lies in the length field, right after the four-byte marker; payload and digest stay
  // intact, so only the length check can refuse this reply.
  wrongLength[4] = static_cast<char>(wrongLength[4] + 1);
  std::string wrongDigest = binary("message=hi\r\n");
  // Byte 8 is where the digest starts. Flipping one bit leaves the length true.
  wrongDigest[8] = static_cast<char>(wrongDigest[8] ^ 1);
  std::string cut = binary("message=hi\r\n");
  cut.pop_back();
  struct Case {
    const char* what;
    std::string reply;
    std::vector<UString> lines;
    const char16_t* problem;
    UString masterServer;  // empty: none
  };
  // An unprintable start without the binary marker gives UNPRINTABLE, while a reply that has the
  // marker but fails a check gives DECODE_FAILED. Plain text is shown line by line and never
  // searched for an address. In the control character case the tab and the escape byte go, but the
  // "[" after the escape stays, giving "ab[c".
  const Case cases[] = {
      {"address", binary("masterServer=10.0.0.5:23006\r\n"), {}, nullptr, u"10.0.0.5:23006"},
      {"address in a named section", binary("[Other]\r\nmasterServer=10.0.0.5:23006\r\n"), {}, nullptr, u""},
      {"address and message",
       binary("message=Hello\r\nmasterServer=192.168.1.2:5\r\nother=1\r\n"),
       {u"Hello"},
       nullptr,
       u"192.168.1.2:5"},
      {"the first value wins",
       binary("masterServer=10.0.0.1:1\r\nmasterServer=10.0.0.2:2\r\n"),
       {},
       nullptr,
       u"10.0.0.1:1"},
      {"control characters leave the message", binary("message=a\tb\x1b[c\r\n"), {u"ab[c"}, nullptr, u""},
      {"UTF-16 payload", binary(utf16("message=x\r\n")), {u"x"}, nullptr, u""},
      {"empty payload", binary(""), {}, nullptr, u""},
      {"wrong length", wrongLength, {}, NettestReply::DECODE_FAILED, u""},
      {"wrong digest", wrongDigest, {}, NettestReply::DECODE_FAILED, u""},
      {"one byte short", cut, {}, NettestReply::DECODE_FAILED, u""},
      {"marker alone", binary("").substr(0, 4), {}, NettestReply::DECODE_FAILED, u""},
      {"text", "First line\r\nSecond line", {u"First line", u"Second line"}, nullptr, u""},
      {"text naming an address", "masterServer=10.0.0.5:23006", {u"masterServer=10.0.0.5:23006"}, nullptr, u""},
      {"text of one byte", "K", {u"K"}, nullptr, u""},
      {"a control byte first", "\x05hello", {}, NettestReply::UNPRINTABLE, u""},
      {"a high byte first", "\xef\xbb\xbfhi", {}, NettestReply::UNPRINTABLE, u""},
      {"empty", "", {}, NettestReply::UNPRINTABLE, u""},
  };
  for (const Case& c : cases) {
    const NettestReply result = NettestReply::read(bytes(c.reply));
    EXPECT_EQ(c.lines, result.lines) << c.what;
    // This compares pointers, not text, so the reader has to hand back the very constant; null
    // means no problem.
    EXPECT_EQ(c.problem, result.problem) << c.what;
    EXPECT_EQ(c.masterServer, result.masterServer ? result.masterServer->toString() : UString()) << c.what;
  }
}

TEST(NettestReplyTest, TheMessageIsCutAt255UnitsButNeverInsideASurrogatePair) {
  // U+1F600 as its two surrogates encoded one by one (as the engine writes it), placed so that its
  // high half would be unit 255.
  const std::string smile = "\xed\xa0\xbd\xed\xb8\x80";
  // 300 units go in and the first 255 come out.
  const NettestReply whole = NettestReply::read(bytes(binary("message=" + std::string(300, 'a') + "\r\n")));
  ASSERT_EQ(1u, whole.lines.size());
  EXPECT_EQ(UString(255, u'a'), whole.lines[0]);
  // The halves would be units 255 and 256. A plain cut at 255 would leave a lone high half, so the
  // line ends at 254 units.
  const NettestReply pair = NettestReply::read(bytes(binary("message=" + std::string(254, 'a') + smile + "b\r\n")));
  ASSERT_EQ(1u, pair.lines.size());
  EXPECT_EQ(UString(254, u'a'), pair.lines[0]) << "the pair goes whole";
  // 253 units and the pair make exactly 255, so the pair stays and only the "b" is dropped.
  const NettestReply fits = NettestReply::read(bytes(binary("message=" + std::string(253, 'a') + smile + "b\r\n")));
  ASSERT_EQ(1u, fits.lines.size());
  EXPECT_EQ(UString(253, u'a') + u"\U0001F600", fits.lines[0]);
}

TEST(NettestReplyTest, OnlyAllFiveNumbersInRangeAndAReachableAddressAreTaken) {
  struct Case {
    const char16_t* value;
    const char16_t* expected;  // null: refused
  };
  // The two huge numbers catch 32-bit wrap-around: 4294990302 would become port 23006 and
  // 4294967301 would become 5, both valid. The last three addresses are well formed but name no
  // single host: unspecified, broadcast and multicast.
  const Case cases[] = {
      {u"10.0.0.5:23006", u"10.0.0.5:23006"},
      {u"255.254.0.1:65535", u"255.254.0.1:65535"},
      {u"127.0.0.1:1", u"127.0.0.1:1"},
      {u"master.example.com:23006", nullptr},
      {u"localhost:23006", nullptr},
      {u"10.0.0.5", nullptr},
      {u"10.0.0.5:", nullptr},
      {u"10.0.0:23006", nullptr},
      {u"256.0.0.1:23006", nullptr},
      {u"10.0.-1.5:23006", nullptr},
      {u"10.0.0.5:0", nullptr},
      {u"10.0.0.5:65536", nullptr},
      {u"10.0.0.5:4294990302", nullptr},
      {u"10.0.0.4294967301:1", nullptr},
      {u"0.0.0.0:23006", nullptr},
      {u"255.255.255.255:23006", nullptr},
      {u"224.0.0.1:23006", nullptr},
      {u"", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<NetAddress> address = NettestReply::parseMasterServer(c.value);
    EXPECT_EQ(c.expected != nullptr, address.has_value()) << toUtf8(c.value);
    // Both must be present before either is dereferenced; a mismatch has already been reported
    // above.
    if (address && c.expected) {
      EXPECT_EQ(UString(c.expected), address->toString()) << toUtf8(c.value);
    }
  }
}

TEST(NettestReplyTest, DecodingChecksEveryHeaderFieldAndCopiesThePayload) {
  // An empty reply passes here although the full reader calls it UNPRINTABLE, so the reader has to
  // deal with emptiness itself.
  EXPECT_TRUE(isPrintableReply(bytes("")));
  EXPECT_TRUE(isPrintableReply(bytes(" ~\x7f")));
  EXPECT_TRUE(isPrintableReply(bytes("abcd\x01"))) << "only the first four bytes count";
  EXPECT_FALSE(isPrintableReply(bytes("abc\x80")));
  // The marker holds an unprintable byte, so a binary reply cannot pass for text.
  EXPECT_FALSE(isPrintableReply(bytes(binary(""))));

  const std::optional<ByteBuffer> empty = decodeNettestReply(bytes(binary("")));
  ASSERT_TRUE(empty.has_value()) << "24 bytes with the digest of nothing";
  EXPECT_EQ(0, empty->length());
  const std::optional<ByteBuffer> payload = decodeNettestReply(bytes(binary("a=b")));
  ASSERT_TRUE(payload.has_value());
  EXPECT_EQ("a=b", std::string(reinterpret_cast<const char*>(payload->data()), 3));
  std::string otherMarker = binary("a=b");
  otherMarker[0] = 5;
  EXPECT_FALSE(decodeNettestReply(bytes(otherMarker)));
  // One byte less than the 24-byte header.
  EXPECT_FALSE(decodeNettestReply(bytes(binary("").substr(0, 23))));
  EXPECT_FALSE(decodeNettestReply(bytes(binary("a=b") + "c"))) << "a byte beyond the stated length";
}

}  // namespace
