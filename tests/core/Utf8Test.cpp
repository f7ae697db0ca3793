#include <gtest/gtest.h>

#include "core/FixedUTF8String.h"
#include "core/TextUtils.h"

namespace {

TEST(Utf8, EncodingTable) {
  struct Case {
    UString text;
    std::string bytes;
  };
  const Case cases[] = {
      {u"A", "A"},
      {u"\u00e9", "\xc3\xa9"},
      {u"\u20AC", "\xe2\x82\xac"},
      {u"\uFFFF", "\xef\xbf\xbf"},
      {UString(1, u'\0'), std::string(1, '\0')},
      // A surrogate pair is written unit by unit, three bytes each, never as four bytes.
      {u"\U0001F600", "\xed\xa0\xbd\xed\xb8\x80"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.bytes, toUtf8(c.text));
    EXPECT_EQ(c.text, fromUtf8(c.bytes));
  }
}

TEST(Utf8, EveryCodeUnitRoundTrips) {
  UString all;
  for (std::uint32_t c = 0; c <= 0xFFFF; ++c) all.push_back(static_cast<char16_t>(c));
  EXPECT_EQ(all, fromUtf8(toUtf8(all)));
}

TEST(Utf8, StrayBytesStandForThemselves) {
  EXPECT_EQ(u"\u0080x", fromUtf8("\x80x"));             // a continuation byte where a sequence starts
  EXPECT_EQ(u"\u00f0\u009f\u0098\u0080", fromUtf8("\xf0\x9f\x98\x80"));  // four-byte sequences are not decoded
  EXPECT_EQ(u"\u00e2\u0082", fromUtf8("\xe2\x82"));     // cut off by the end: no read past it
  EXPECT_EQ(u"\u00c3", fromUtf8("\xc3"));
  // Continuation bytes are not checked: their low six bits count as they are.
  EXPECT_EQ(UString(1, static_cast<char16_t>(((0xC3 & 0x1F) << 6) | (0x41 & 0x3F))), fromUtf8("\xc3\x41"));
}

TEST(FixedUTF8String, CutsAtAWholeCharacter) {
  FixedUTF8String<16> f;
  f = u"ABCDEFGHIJKLMNOPQRST";
  EXPECT_EQ(u"ABCDEFGHIJKLMNO", f.retrieve());

  f = UString(9, u'\u00e9');  // 18 bytes: seven letters (14 bytes) fit, never half of the eighth
  EXPECT_EQ(UString(7, u'\u00e9'), f.retrieve());
  EXPECT_EQ(0, f.data()[14]);

  f = u"\u20AC\u20AC\u20AC\u20AC\u20AC\u20AC";  // 18 bytes: five euros (15 bytes) fit exactly
  EXPECT_EQ(UString(5, u'\u20AC'), f.retrieve());

  FixedUTF8String<32> empty;
  empty.store(u"previous");
  empty.store(u"");
  EXPECT_EQ(0, empty.data()[0]);
  EXPECT_EQ(u"", empty.retrieve());
}

TEST(FixedUTF8String, RetrieveStopsAtTheFieldEnd) {
  FixedUTF8String<16> f;
  std::memset(f.data(), 'a', 16);  // no terminator in a damaged record
  EXPECT_EQ(UString(16, u'a'), f.retrieve());
}

}  // namespace
