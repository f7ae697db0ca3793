/*
 * Pins down the bytes Packet produces and how it reacts to bad input. The same call writes a
 * variable or fills it, depending on the packet's direction: a new packet writes, rewindToRead
 * turns it round, and values must be read in the order they were written. Bad received data marks
 * the packet malformed and yields zeros, empty text or null pointers, whereas a writer's mistake
 * is a fatal error whose text is compared. The last group also needs a current role, a resource
 * manager and the class array, through which references travel as numbers or names.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <vector>

#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/Packet.h"
#include "core/ResourceManager.h"
#include "core/RoleInterface.h"
#include "support/FatalText.h"
#include "support/ObjectTestSupport.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// ---- variable-length integers ----

struct VarintCase {
  // Selects doInt when true and doUInt when false.
  bool bSigned;
  std::int32_t value;
  Bytes wire;
};

// Unsigned values travel in groups of 7 bits, lowest first, with 0x80 marking that another byte
// follows: 300 is 44 + 2 * 128, giving 0xAC 0x02. Signed values carry sign and magnitude, and
// their first byte has room for just 6 bits because 0x40 is the sign: -100 is 36 + 1 * 64, giving
// 0x24 | 0x40 | 0x80 = 0xE4, then 0x01.
TEST(Packet, VariableLengthIntegersMatchTheirWireForm) {
  const VarintCase cases[] = {
      {false, 0, {0x00}},
      {false, 127, {0x7F}},
      {false, 128, {0x80, 0x01}},
      {false, 300, {0xAC, 0x02}},
      {false, 2147483647, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}},
      {true, 0, {0x00}},
      {true, -1, {0x41}},
      {true, 63, {0x3F}},
      {true, 64, {0x80, 0x01}},
      {true, -64, {0xC0, 0x01}},
      {true, 100, {0xA4, 0x01}},
      {true, -100, {0xE4, 0x01}},
      {true, 2147483647, {0xBF, 0xFF, 0xFF, 0xFF, 0x0F}},
      {true, -2147483647, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.bSigned ? "doInt " : "doUInt ") << c.value);
    std::int32_t v = c.value;
    EXPECT_EQ(c.wire, written([&](Packet& p) { c.bSigned ? p.doInt(v) : p.doUInt(v); }));
    auto in = reading(c.wire);
    // No case uses 12345, so a read that left the variable alone would be noticed.
    std::int32_t back = 12345;
    c.bSigned ? in->doInt(back) : in->doUInt(back);
    EXPECT_EQ(c.value, back);
    EXPECT_TRUE(in->isAtEnd());
    EXPECT_FALSE(in->isMalformed());
  }
}

// The fifth byte decides the overflow cases. Unsigned, it starts at bit 28, so 0x08 there means
// 2^31. Signed, the first byte holds one bit less, so the fifth starts at bit 27 and 0x10 means
// 2^31. The first value past the limit is thus refused in both forms.
TEST(Packet, MalformedVariableLengthIntegersReadAsZero) {
  const VarintCase cases[] = {
      {false, 0, {}},                                    // nothing left
      {false, 0, {0x80}},                                // cut after a continued byte
      {false, 0, {0xFF, 0xFF, 0xFF, 0xFF, 0x08}},        // above 2^31 - 1
      {false, 0, {0x80, 0x80, 0x80, 0x80, 0x80, 0x00}},  // longer than five bytes
      {true, 0, {}},
      {true, 0, {0xC0}},
      {true, 0, {0xFF, 0xFF, 0xFF, 0xFF, 0x10}},  // magnitude of 32 bits
      {true, 0, {0x80, 0x80, 0x80, 0x80, 0x80, 0x00}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.bSigned ? "doInt " : "doUInt ") << testing::PrintToString(c.wire));
    auto in = reading(c.wire);
    std::int32_t back = 99;
    c.bSigned ? in->doInt(back) : in->doUInt(back);
    EXPECT_EQ(0, back);
    EXPECT_TRUE(in->isMalformed());
    // The failed read also leaves nothing to read, so later calls cannot pick up from the middle
    // of a bad number.
    EXPECT_TRUE(in->isAtEnd());
  }
}

TEST(Packet, IntegersOutsideTheirRangeAreTheWritersFault) {
  Packet p(PACKET_FILTER_1);
  // The smallest 32-bit integer has a magnitude of 2^31, which does not fit the 31 bits that the
  // signed form allows.
  std::int32_t negative = -1, smallest = std::numeric_limits<std::int32_t>::min();
  EXPECT_THAT(fatalText([&] { p.doUInt(negative); }), testing::HasSubstr("Statement: value >= 0"));
  EXPECT_THAT(fatalText([&] { p.doInt(smallest); }), testing::HasSubstr("Statement: value != INT32_MIN"));
}

// ---- 16-bit floats ----

struct Float16Case {
  float value;
  std::uint16_t word;
  // The value expected from decoding word, which differs from value where precision or range is
  // lost.
  float readBack;
};

// The word has a sign bit, 5 exponent bits with a bias of 15 and 10 fraction bits. 100.7 is 64 *
// 1.5734, so the exponent field is 6 + 15 = 21 and the fraction 587 of 1024, giving 0x564B, which
// reads back as 100.6875. Large magnitudes, infinity included, end at the word for 130000, and
// tiny nonzero ones become 0x0010 with their sign kept instead of zero. NaN is sent as zero.
TEST(Packet, HalfFloatsFollowTheirWordForm) {
  const Float16Case cases[] = {
      {1.0f, 0x3C00, 1.0f},
      {0.5f, 0x3800, 0.5f},
      {-2.0f, 0xC000, -2.0f},
      {130000.0f, 0x7FEF, 129984.0f},
      {200000.0f, 0x7FEF, 129984.0f},
      {std::numeric_limits<float>::infinity(), 0x7FEF, 129984.0f},
      {-300000.0f, 0xFFEF, -129984.0f},
      {100.7f, 0x564B, 100.6875f},
      {0.1f, 0x2E66, 0.0999755859375f},
      {1e-9f, 0x0010, 0.0000309944153f},
      {-1e-9f, 0x8010, -0.0000309944153f},
      {0.0f, 0x0000, 0.0f},
      {-0.0f, 0x0000, 0.0f},
      {std::numeric_limits<float>::quiet_NaN(), 0x0000, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "doFloat16 " << c.value);
    float v = c.value;
    const Bytes wire = written([&](Packet& p) { p.doFloat16(v); });
    EXPECT_EQ((Bytes{static_cast<std::uint8_t>(c.word), static_cast<std::uint8_t>(c.word >> 8)}), wire);
    // NaN is unequal to itself, so that case needs isnan instead of a comparison.
    EXPECT_TRUE(std::isnan(c.value) ? std::isnan(v) : v == c.value) << "writing keeps the variable";
    float back = 7.0f;
    reading(wire)->doFloat16(back);
    EXPECT_FLOAT_EQ(c.readBack, back);
    // -0 compares equal to +0, so the check above cannot tell them apart and the sign bit is
    // examined here.
    EXPECT_FALSE(std::signbit(back) && c.readBack == 0.0f) << "zero reads back as +0";
  }
}

// Exponent fields 0 and 31 are ordinary exponents here, unlike in IEEE half floats: 0x7C00 is 2^16
// and not infinity, and 0x8000 is -2^-15 and not -0. Decoders written for the IEEE format would
// therefore give other results.
TEST(Packet, HalfFloatWordsHaveNoSpecialExponents) {
  EXPECT_EQ(-std::ldexp(1.0f, -15), Packet::decodeFloat16(0x8000));
  EXPECT_EQ(std::ldexp(1.0f, 16), Packet::decodeFloat16(0x7C00));
  EXPECT_EQ(std::ldexp(1.0f, -15) * (1.0f + 1.0f / 1024), Packet::decodeFloat16(0x0001));
}

TEST(Packet, FloatsTravelAsSinglesAndRoundTheWriter) {
  double v = 0.1;
  Packet p(PACKET_FILTER_1);
  // Writing also stores the value rounded to single precision back into v, so that writer and
  // reader go on with the same number. doFloat16 does not do this.
  p.doFloat(v);
  EXPECT_EQ(static_cast<double>(0.1f), v);
  EXPECT_EQ(4, p.getLength());
  p.rewindToRead();
  double back = 0.0;
  p.doFloat(back);
  EXPECT_EQ(v, back);
}

// ---- packed bits ----

TEST(Packet, BitsShareAByteAcrossByteData) {
  std::uint8_t a = 3, b = 1;
  std::int32_t n = 5;
  // The first bits open a byte that stays open while doUInt adds its own byte behind it, and later
  // bits go back into the open one. The 3 fills bits 0 and 1 and the 1 sets bit 2, giving 0x07,
  // followed by 0x05 for the integer.
  const Bytes wire = written([&](Packet& p) {
    p.doBits(a, 2);
    p.doUInt(n);
    p.doBits(b, 2);
  });
  EXPECT_EQ((Bytes{0x07, 0x05}), wire);

  auto in = reading(wire);
  std::uint8_t a2 = 0, b2 = 0;
  std::int32_t n2 = 0;
  in->doBits(a2, 2);
  in->doUInt(n2);
  in->doBits(b2, 2);
  EXPECT_EQ(3, a2);
  EXPECT_EQ(5, n2);
  EXPECT_EQ(1, b2);
  EXPECT_FALSE(in->isMalformed());
}

TEST(Packet, BitsFillEightToAByteThenTakeTheNext) {
  bool values[10] = {true, false, true, true, false, false, false, true, true, false};
  std::uint8_t high = 0x80;
  // Bits fill each byte from the lowest up. The first eight values set bits 0, 2, 3 and 7, which
  // is 0x8D. The last two put 1 and 0 in the next byte, and bit 7 of high lands in its bit 2,
  // giving 0x05.
  const Bytes wire = written([&](Packet& p) {
    for (bool& v : values) p.doBool(v);
    p.doBit(high, 7);
  });
  EXPECT_EQ((Bytes{0x8D, 0x05}), wire);

  auto in = reading(wire);
  for (bool expected : values) {
    // Starts from the opposite value, so a read that did nothing would fail.
    bool b = !expected;
    in->doBool(b);
    EXPECT_EQ(expected, b);
  }
  // Reading one bit leaves the target byte's other bits as they were.
  std::uint8_t target = 0x7F;
  in->doBit(target, 7);
  EXPECT_EQ(0xFF, target);
  EXPECT_FALSE(in->isMalformed());
  // The rest of the second bit byte reads as zeros; then no byte is left for a third.
  std::uint8_t rest = 0xFF;
  // Eleven bits have been read, so 5 of the 16 remain. They replace the low 5 bits of rest with
  // zeros and keep its upper three, which gives 0xE0.
  in->doBits(rest, 5);
  EXPECT_EQ(0xE0, rest);
  EXPECT_FALSE(in->isMalformed());
  // With no byte left the bit reads as 0: it is cleared in target and the other seven bits stay.
  in->doBit(target, 0);
  EXPECT_EQ(0xFE, target);
  EXPECT_TRUE(in->isMalformed());
}

// ---- text ----

TEST(Packet, StringsRoundTripScrambled) {
  UString text = u"Hühner \u4E2D\u6587 \U0001F414 hello";
  const Bytes wire = written([&](Packet& p) { p.doUString(text); });
  const std::string utf8 = toUtf8(text);
  // A single count byte is enough because the UTF-8 text is shorter than 128 bytes.
  ASSERT_EQ(utf8.size() + 1, wire.size());
  EXPECT_EQ(utf8.size(), wire[0]);
  EXPECT_EQ(std::string::npos, std::string(wire.begin(), wire.end()).find("hello")) << "bytes are scrambled";

  UString back = u"old";
  auto in = reading(wire);
  // The limit counts UTF-16 units and not UTF-8 bytes: the text has 18 units, fewer than the 25
  // bytes given by the count, and is still accepted.
  in->doUString(back, static_cast<std::int32_t>(text.size()));
  EXPECT_EQ(text, back);
  EXPECT_FALSE(in->isMalformed());
}

TEST(Packet, StringLimits) {
  UString longest(1023, u'x');
  UString tooLong(1024, u'x');
  UString threeByteUnits(342, u'\u20AC');  // 1026 UTF-8 bytes from 342 characters
  Packet p(PACKET_FILTER_1);
  p.doUString(longest);
  // A count of 1023 is above 127 and so takes two bytes.
  EXPECT_EQ(2 + 1023, p.getLength());
  EXPECT_THAT(fatalText([&] { p.doUString(tooLong); }), testing::HasSubstr("Statement: length < BUFFERSIZE"));
  EXPECT_THAT(fatalText([&] { p.doUString(threeByteUnits); }), testing::HasSubstr("length < BUFFERSIZE"));

  // The writer does not check maxLength; the reader finds the text too long.
  UString five = u"abcde";
  const Bytes wire = written([&](Packet& w) { w.doUString(five, 3); });
  UString back;
  auto in = reading(wire);
  in->doUString(back, 4);
  EXPECT_TRUE(in->isMalformed());
  EXPECT_EQ(u"", back);
  auto exact = reading(wire);
  exact->doUString(back, 5);
  EXPECT_FALSE(exact->isMalformed());
  EXPECT_EQ(five, back);
}

TEST(Packet, ReceivedStringsAreCheckedBeforeUse) {
  // A count of 1024, a count past the end, and a string cut at an embedded NUL.
  auto huge = reading({0x80, 0x08});
  // The old text must be cleared by a failed read, not kept. The count bytes 0x80 0x08 mean 8 *
  // 128 = 1024, one more than the longest string allowed.
  UString s = u"keep";
  huge->doUString(s);
  EXPECT_TRUE(huge->isMalformed());
  EXPECT_EQ(u"", s);

  // Claims five bytes but supplies two, each XORed with 0x6B as string bytes are on the wire.
  auto cut = reading({0x05, 'a' ^ 0x6B, 'b' ^ 0x6B});
  cut->doUString(s);
  EXPECT_TRUE(cut->isMalformed());

  // The explicit length keeps the NUL and the letters after it. All five bytes are consumed on
  // reading although the text ends at the NUL, so the packet stays in step for whatever follows.
  UString withNul(u"ab\0cd", 5);
  auto in = reading(written([&](Packet& p) { p.doUString(withNul); }));
  in->doUString(s);
  EXPECT_EQ(u"ab", s);
  EXPECT_TRUE(in->isAtEnd());
  EXPECT_FALSE(in->isMalformed());
}

// ---- addresses and raw bytes ----

TEST(Packet, SocketAddressesAreLittleEndianWords) {
  NetAddress a(0xC0A80102, 0x1234);  // 192.168.1.2:4660
  EXPECT_EQ(u"192.168.1.2:4660", a.toString());
  const Bytes wire = written([&](Packet& p) { p.doSockAddr(a); });
  EXPECT_EQ((Bytes{0x02, 0x01, 0xA8, 0xC0, 0x34, 0x12}), wire);
  NetAddress back;
  reading(wire)->doSockAddr(back);
  EXPECT_EQ(a, back);
}

TEST(Packet, ReadsNeverPassTheSize) {
  auto in = reading({1, 2, 3});
  // The nonzero filling shows that a short read clears the whole target and does not hand over the
  // three bytes it has.
  std::uint8_t four[4] = {9, 9, 9, 9};
  in->doBytes(four, 4);
  EXPECT_TRUE(in->isMalformed());
  EXPECT_THAT(four, testing::ElementsAre(0, 0, 0, 0));

  // Once malformed, everything reads as zero.
  auto short1 = reading({0x3C});
  std::int32_t i = 5;
  Vector3f v(1, 2, 3);
  // The vector needs more than the one byte present. If that byte were still readable afterwards,
  // doInt would return 60 for 0x3C; instead the malformed state lasts and gives 0.
  short1->doVector3(v);
  short1->doInt(i);
  EXPECT_EQ(Vector3f(), v);
  EXPECT_EQ(0, i);
  EXPECT_TRUE(short1->isMalformed());
}

TEST(Packet, WritingPastTheCapacityIsFatal) {
  Packet p(PACKET_FILTER_1, 4);
  // 300000 needs 19 bits, so it takes three 7-bit groups and leaves one byte of the four free.
  std::int32_t big = 300000;
  p.doUInt(big);
  EXPECT_EQ(3, p.getLength());
  std::uint8_t two[2] = {};
  EXPECT_THAT(fatalText([&] { p.doBytes(two, 2); }), testing::HasSubstr("hasRoom(n)"));
  EXPECT_THAT(fatalText([&] { p.doUInt(big); }), testing::HasSubstr("hasRoom(n)"));
  // The refused writes must not have used up the last byte, so a one-byte integer still fits.
  std::int32_t small = 1;
  p.doUInt(small);
  EXPECT_EQ(4, p.getLength());
}

// ---- housekeeping and derived packets ----

TEST(Packet, ConstructionAndDirection) {
  // A capacity of -1 selects the default, while 0 further down is taken literally and gives a
  // packet without a buffer.
  Packet p(PACKET_FILTER_1 | PACKET_DEBUG_LAYOUT, -1);
  EXPECT_EQ(Packet::DEFAULT_CAPACITY, p.getCapacity());
  EXPECT_EQ(0x40000, p.getSize());
  EXPECT_TRUE(p.isWriting());
  EXPECT_EQ(-1, p.sequence);
  EXPECT_EQ(5u, p.getFlags());

  Packet empty(PACKET_FILTER_1, 0);
  EXPECT_EQ(nullptr, empty.getData());
  EXPECT_FALSE(empty.hasRoom(1));

  std::uint8_t ten[10] = {};
  p.doBytes(ten, 10);
  p.rewindToRead();
  // Turning the packet round makes the written length its size, so reading stops at the 10 bytes
  // written and not at the capacity.
  EXPECT_EQ(10, p.getSize());
  EXPECT_EQ(10, p.getLength());
  EXPECT_FALSE(p.isWriting());
  EXPECT_THAT(fatalText([&] { p.rewindToRead(); }), testing::HasSubstr("Statement: bWriting"));

  // clear keeps the direction and gives back the whole buffer.
  p.clear();
  EXPECT_FALSE(p.isWriting());
  EXPECT_EQ(p.getCapacity(), p.getSize());
  EXPECT_EQ(0, p.getOffset());
}

TEST(Packet, SubPacketsTakeTheHeaderAndDirection) {
  auto in = reading({1, 2, 3, 4, 5, 6});
  in->time = 2.5;
  in->sequence = 17;
  in->bMoreFragments = true;
  in->address = NetAddress(0x7F000001, 80);
  std::uint8_t first;
  // Moves past the first byte so that the sub-packet has to start at the current offset: it holds
  // 2, 3 and 4.
  in->doBytes(&first, 1);
  auto sub = in->getSubPacket(3);
  ASSERT_NE(nullptr, sub);
  EXPECT_FALSE(sub->isWriting());
  EXPECT_EQ(3, sub->getSize());
  EXPECT_EQ(2.5, sub->time);
  EXPECT_EQ(17, sub->sequence);
  EXPECT_TRUE(sub->bMoreFragments);
  EXPECT_EQ(in->address, sub->address);
  EXPECT_EQ(in->getFlags(), sub->getFlags());
  std::uint8_t three[3];
  sub->doBytes(three, 3);
  EXPECT_THAT(three, testing::ElementsAre(2, 3, 4));
  // Taking a sub-packet consumes its bytes in the parent: 1 + 3 = 4.
  EXPECT_EQ(4, in->getOffset());

  // Two bytes remain and three are asked for, so there is no sub-packet and the parent becomes
  // malformed.
  EXPECT_EQ(nullptr, in->getSubPacket(3));
  EXPECT_TRUE(in->isMalformed());
  EXPECT_EQ(nullptr, reading({1})->getSubPacket(-1));
}

TEST(Packet, FragmentsJoinAndReassemble) {
  // A payload cut into fragments after a header, then put back together.
  Packet payload(PACKET_FILTER_1);
  // Numbers below 128 take one byte each, so the payload is 100 bytes and is cut into 30, 30, 30
  // and 10.
  for (std::int32_t i = 0; i < 100; ++i) payload.doUInt(i);
  Packet header(PACKET_FILTER_1, 8);
  header.sequence = 4;
  std::uint8_t tag = 0xAB;
  header.doBytes(&tag, 1);

  Packet whole(PACKET_FILTER_1);
  for (std::int32_t offset = 0; offset < payload.getLength(); offset += 30) {
    const std::int32_t n = std::min(30, payload.getLength() - offset);
    // The new packet holds the header's bytes followed by n payload bytes, and takes over the
    // header's sequence.
    auto fragment = header.concatenate(payload, offset, n);
    EXPECT_TRUE(fragment->isWriting());
    EXPECT_EQ(4, fragment->sequence);
    EXPECT_EQ(1 + n, fragment->getLength());
    EXPECT_EQ(0xAB, fragment->getData()[0]);
    fragment->rewindToRead();
    std::uint8_t skipped;
    // The one-byte tag has to be skipped first, otherwise it would end up inside the reassembled
    // payload.
    fragment->doBytes(&skipped, 1);
    auto body = fragment->getSubPacket(n);
    ASSERT_TRUE(body->appendTo(whole));
  }
  // whole was never given a sequence; it comes from the appended fragments.
  EXPECT_EQ(4, whole.sequence);
  whole.rewindToRead();
  for (std::int32_t i = 0; i < 100; ++i) {
    std::int32_t v = -1;
    whole.doUInt(v);
    EXPECT_EQ(i, v);
  }
  EXPECT_TRUE(whole.isAtEnd());

  // A peer's fragments that would overflow the reassembly packet are refused.
  Packet small(PACKET_FILTER_1, 10);
  EXPECT_FALSE(payload.appendTo(small));
  // The refusal is all or nothing: none of the 100 bytes is copied into the 10-byte packet.
  EXPECT_EQ(0, small.getLength());
  // Offset 1 plus the full length reaches one byte past the payload.
  EXPECT_THAT(fatalText([&] { (void)header.concatenate(payload, 1, payload.getLength()); }),
              testing::HasSubstr("Statement: offset >= 0"));
}

TEST(Packet, Crc32CheckValue) {
  const std::string digits = "123456789";
  auto in = reading(Bytes(digits.begin(), digits.end()));
  EXPECT_EQ(0xCBF43926u, in->crc32(0));
  EXPECT_EQ(0xCBF43926u, in->crc32(0, 9));
  // The extra leading byte shows that the start argument is honoured: the sum over the 9 bytes
  // from offset 1 equals that of the digits alone.
  Packet shifted(PACKET_FILTER_1);
  std::uint8_t lead = 0xEE;
  shifted.doBytes(&lead, 1);
  shifted.doBytes(const_cast<char*>(digits.data()), 9);
  EXPECT_EQ(0xCBF43926u, shifted.crc32(1, 9));
  EXPECT_EQ(0u, in->crc32(3, 0));
  // Start 1 plus 9 bytes ends at 10, one past the 9 bytes held.
  EXPECT_THAT(fatalText([&] { in->crc32(1, 9); }), testing::HasSubstr("Statement: start >= 0"));
}

}  // namespace

// ---- object, class and resource references ----

namespace {

// A kind of object the typed pointer operations tell apart from a plain XafBase.
class Marker : public XafBase {};

// Installs a role and a resource manager as the current services for each test and takes them away
// again afterwards. UID 5 fits in one byte and 300 needs two, so both lengths occur. The object
// called unregistered is in neither table on purpose.
class PacketReferences : public testing::Test {
 protected:
  void SetUp() override {
    coreServices().currentRole = &role;
    coreServices().resourceManager = &resources;
    // Gives the classes their indices, which doClassID sends when PACKET_DEBUG_LAYOUT is not set.
    RuntimeClassManager::getInstance()->buildClassArray();
    role.add(first, 5);
    role.add(second, 300);
    role.add(marker, 9);
    resources.addResource(&texture, u"gfx/chicken.tga");
    resources.addResource(&marker, u"marker");
  }
  void TearDown() override {
    // Registered objects may be deleted once no role is current.
    coreServices().currentRole = nullptr;
    coreServices().resourceManager = nullptr;
  }

  // The tables are declared before the objects they refer to, so the objects are destroyed first,
  // while the tables still exist.
  ObjectTable role;
  ResourceManager resources;
  XafBase first, second, texture, unregistered;
  Marker marker;
};

TEST_F(PacketReferences, ObjectsTravelAsTheirUIDs) {
  XafBase* none = nullptr;
  XafBase* a = &first;
  XafBase* b = &second;
  Packet p(PACKET_FILTER_1);
  // The result tells whether the pointer is non-null, both when writing and when reading.
  EXPECT_FALSE(p.doPointer2(none));
  EXPECT_EQ(1, p.getLength()) << "a null object pointer costs one byte";
  EXPECT_TRUE(p.doPointer2(a));
  EXPECT_TRUE(p.doPointer2(b));
  EXPECT_EQ((Bytes{0x00, 0x05, 0xAC, 0x02}), Bytes(p.getData(), p.getData() + p.getLength()));

  p.rewindToRead();
  // The first entry starts non-null and the others null, so each read has to change its variable.
  XafBase* r[3] = {&first, nullptr, nullptr};
  EXPECT_FALSE(p.doPointer2(r[0]));
  EXPECT_TRUE(p.doPointer2(r[1]));
  EXPECT_TRUE(p.doPointer2(r[2]));
  EXPECT_THAT(r, testing::ElementsAre(nullptr, &first, &second));
  EXPECT_FALSE(p.isMalformed());

  XafBase* lost = &unregistered;
  Packet out(PACKET_FILTER_1);
  EXPECT_THAT(fatalText([&] { out.doPointer2(lost); }), testing::HasSubstr("Statement: objectUID >= 0"));
}

TEST_F(PacketReferences, UnknownObjectsFromAPeerMakeThePacketMalformed) {
  // UID 6 is well formed but belongs to no object in the role.
  auto in = reading({0x06});
  XafBase* object = &first;
  EXPECT_FALSE(in->doPointer2(object));
  EXPECT_EQ(nullptr, object);
  EXPECT_TRUE(in->isMalformed());

  // Without a current role no object can be read at all: the program's own mistake.
  coreServices().currentRole = nullptr;
  auto noRole = reading({0x05});
  EXPECT_THAT(fatalText([&] { noRole->doPointer2(object); }), testing::HasSubstr("role != nullptr"));
}

TEST_F(PacketReferences, TypedPointersRefuseObjectsOfAnotherKind) {
  Marker* m = &marker;
  XafBase* plain = &first;
  Packet p(PACKET_FILTER_1);
  // The type is not sent, just the UID. The typed read therefore has to check the kind of object
  // it finds.
  p.doPointer(m);
  p.doPointer(plain);
  p.rewindToRead();
  Marker* back = nullptr;
  EXPECT_TRUE(p.doPointer(back));
  EXPECT_EQ(&marker, back);
  EXPECT_FALSE(p.isMalformed());
  EXPECT_FALSE(p.doPointer(back)) << "UID 5 is a plain XafBase, not a Marker";
  EXPECT_EQ(nullptr, back);
  EXPECT_TRUE(p.isMalformed());
}

TEST_F(PacketReferences, ClassesTravelAsIndicesOrIDs) {
  RuntimeClassManager* manager = RuntimeClassManager::getInstance();
  const RuntimeClass* basic = &BasicLink::staticClass();
  const RuntimeClass* base = &XafBase::staticClass();
  // A negative index would mean the class array was not built, and the index layout below could
  // not work.
  ASSERT_GE(base->index, 0);

  for (std::uint32_t flags : {std::uint32_t(PACKET_FILTER_1), std::uint32_t(PACKET_FILTER_1 | PACKET_DEBUG_LAYOUT)}) {
    SCOPED_TRACE(flags);
    Packet p(flags);
    p.doClassID(base);
    p.doClassID(basic);
    if (flags & PACKET_DEBUG_LAYOUT) {
      // In the debug layout each class takes a fixed four bytes, so the second ID begins at byte
      // 4, low byte first.
      EXPECT_EQ(8, p.getLength());
      const std::uint32_t id = RuntimeClass::engineClassID(u"BasicLink");
      EXPECT_EQ((Bytes{std::uint8_t(id), std::uint8_t(id >> 8), std::uint8_t(id >> 16), std::uint8_t(id >> 24)}),
                Bytes(p.getData() + 4, p.getData() + 8));
    }
    p.rewindToRead();
    const RuntimeClass* r1 = nullptr;
    const RuntimeClass* r2 = nullptr;
    p.doClassID(r1);
    p.doClassID(r2);
    EXPECT_EQ(base, r1);
    EXPECT_EQ(basic, r2);
    EXPECT_FALSE(p.isMalformed());
  }

  // An index or ID that names no class.
  Packet byIndex(PACKET_FILTER_1);
  // The array's size is the first index that names no class.
  std::int32_t pastTheEnd = static_cast<std::int32_t>(manager->classArray.size());
  byIndex.doUInt(pastTheEnd);
  byIndex.rewindToRead();
  const RuntimeClass* r = base;
  byIndex.doClassID(r);
  EXPECT_EQ(nullptr, r);
  EXPECT_TRUE(byIndex.isMalformed());

  auto byID = std::make_unique<Packet>(PACKET_FILTER_1 | PACKET_DEBUG_LAYOUT, 4);
  std::memset(byID->getData(), 0xEE, 4);
  // The bytes were put straight into the buffer, so the packet must be told that it now holds 4
  // received bytes before it can be read.
  byID->setReceived(4);
  r = base;
  byID->doClassID(r);
  EXPECT_EQ(nullptr, r);
  EXPECT_TRUE(byID->isMalformed());
}

TEST_F(PacketReferences, ResourcesTravelAsTheirNames) {
  XafBase* none = nullptr;
  XafBase* tex = &texture;
  Packet p(PACKET_FILTER_1);
  p.doResourcePointer2(none);
  EXPECT_EQ(1, p.getLength()) << "a null resource pointer costs one byte";
  p.doResourcePointer2(tex);
  // Adds one count byte and the 15 characters of "gfx/chicken.tga" to the null pointer's two bytes
  // minus one, so 1 + 1 + 15 in all.
  EXPECT_EQ(2 + 15, p.getLength());
  Marker* m = &marker;
  p.doResourcePointer(m);
  p.rewindToRead();

  XafBase* r1 = &texture;
  XafBase* r2 = nullptr;
  Marker* r3 = nullptr;
  p.doResourcePointer2(r1);
  p.doResourcePointer2(r2);
  p.doResourcePointer(r3);
  EXPECT_EQ(nullptr, r1);
  EXPECT_EQ(&texture, r2);
  EXPECT_EQ(&marker, r3);
  EXPECT_FALSE(p.isMalformed());

  // A null pointer is sent as an empty name, so a resource without a name cannot be sent: the
  // reader would take it for null.
  XafBase* nameless = &unregistered;
  Packet out(PACKET_FILTER_1);
  EXPECT_THAT(fatalText([&] { out.doResourcePointer2(nameless); }), testing::HasSubstr("Statement: s != TT(\"\")"));

  // A name this side does not know, and a resource of the wrong kind.
  UString unknown = u"gfx/missing.tga";
  UString texName = u"gfx/chicken.tga";
  Packet peer(PACKET_FILTER_1);
  // A resource pointer has the same wire form as a string, so plain names can stand in for what a
  // peer sends.
  peer.doUString(unknown);
  peer.doUString(texName);
  peer.rewindToRead();
  XafBase* missing = &texture;
  peer.doResourcePointer2(missing);
  EXPECT_EQ(nullptr, missing);
  EXPECT_TRUE(peer.isMalformed());
  Packet wrongKind(PACKET_FILTER_1);
  wrongKind.doUString(texName);
  wrongKind.rewindToRead();
  Marker* wrong = &marker;
  // The name is known, but it belongs to a plain XafBase, so the typed read gives null and marks
  // the packet malformed.
  wrongKind.doResourcePointer(wrong);
  EXPECT_EQ(nullptr, wrong);
  EXPECT_TRUE(wrongKind.isMalformed());
}

}  // namespace
