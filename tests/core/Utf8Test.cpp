#include <gtest/gtest.h>

#include <cstring>
#include <new>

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

TEST(Utf8, AByteThatStartsNoCompleteShortestSequenceIsOneUnitOfItsOwn) {
  struct Case {
    std::string bytes;
    UString text;
  };
  const Case cases[] = {
      {"\x80x", u"\u0080x"},                              // a stray continuation byte
      {"\xf0\x9f\x98\x80", u"\u00f0\u009f\u0098\u0080"},  // four-byte sequences are not decoded
      {"\xe2\x82", u"\u00e2\u0082"},                      // cut off by the end: no read past it
      {"\xc3", u"\u00c3"},
      {"\xc3\x41", u"\u00c3A"},           // the next character is kept
      {"a=\xc3\nb=1", u"a=\u00c3\nb=1"},  // a value never runs into the next line
      {"\xe2\x82\n[s]", u"\u00e2\u0082\n[s]"},
      {"\xe2\x41\x82", u"\u00e2A\u0082"},
      {"\xc0\xaf", u"\u00c0\u00af"},  // overlong forms never decode ("/")
      {"\xc1\xbf", u"\u00c1\u00bf"},
      {"\xe0\x80\xaf", u"\u00e0\u0080\u00af"},
      {"\xe0\x9f\xbf", u"\u00e0\u009f\u00bf"},
      {"\xe0\xa0\x80", u"\u0800"},  // the shortest three-byte form
      {"\xc2\x80", u"\u0080"},      // the shortest two-byte form
      {"\xff\xfe", u"\u00ff\u00fe"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, fromUtf8(c.bytes)) << testing::PrintToString(c.bytes);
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

  // A pair takes six bytes; cutting inside the second pair would leave half a character.
  f = u"abcdef\U0001F600\U0001F600";  // 18 bytes: the letters and the first pair fit
  EXPECT_EQ(u"abcdef\U0001F600", f.retrieve());
  EXPECT_EQ(0, f.data()[12]);

  FixedUTF8String<32> empty;
  empty.store(u"previous");
  empty.store(u"");
  EXPECT_EQ(0, empty.data()[0]);
  EXPECT_EQ(u"", empty.retrieve());
}

TEST(FixedUTF8String, TheKeywordFieldKeepsAtMost31BytesOfWholeCharacters) {
  const UString accents(15, u'\u00e9');  // 30 bytes
  struct Case {
    UString text;
    UString stored;
  };
  const Case cases[] = {
      {u"a" + accents, u"a" + accents},                                                    // 31 bytes fit
      {u"abc" + accents, u"abc" + accents.substr(1)},                                      // 33: one whole accent goes
      {u"abcdefghijklmnopqrstuvwxyzA\u20AC\u20AC", u"abcdefghijklmnopqrstuvwxyzA\u20AC"},  // 33
      {UString(28, u'x') + u"\U0001F600", UString(28, u'x')},                              // the pair goes whole
  };
  for (const Case& c : cases) {
    FixedUTF8String<32> field;
    field.store(c.text);
    EXPECT_EQ(c.stored, field.retrieve());
    EXPECT_EQ(toUtf8(c.stored).size(), std::strlen(field.data()));
  }
}

TEST(FixedUTF8String, StartsWithEveryByteZero) {
  // Records holding the field are written byte for byte: no byte may be left undefined.
  alignas(FixedUTF8String<256>) unsigned char storage[sizeof(FixedUTF8String<256>)];
  std::memset(storage, 0xAA, sizeof storage);
  auto* field = new (storage) FixedUTF8String<256>;
  for (std::size_t i = 0; i < field->size(); ++i) ASSERT_EQ(0, field->data()[i]) << i;
}

TEST(FixedUTF8String, RetrieveStopsAtTheFieldEnd) {
  FixedUTF8String<16> f;
  std::memset(f.data(), 'a', 16);  // no terminator in a damaged record
  EXPECT_EQ(UString(16, u'a'), f.retrieve());
}

}  // namespace
