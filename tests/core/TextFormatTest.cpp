/*
 * Pins down the printf-like and scanf-like text functions and the small string helpers.
 * formatString fills a format from typed arguments and returns "<XXX>" when a conversion and its
 * argument do not fit or the result grows too long; scanString returns how many targets it stored.
 * findConversions exposes how the formatter splits a format, so that two formats can be compared
 * without arguments.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/TextUtils.h"

namespace {

// Both sides are computed while the table is built; the loops only compare them.
struct FormatCase {
  UString expected;
  UString actual;
};

TEST(TextFormat, ConversionsTheEngineUses) {
  const UString wide = u"Ab\u20AC";
  // Sizes cut the argument as 32-bit Windows types would: %lu keeps 32 bits of a 64-bit value, and
  // %hu turns 0x1FFFF into 0xFFFF = 65535. A precision cuts before the width pads, so %4.2s makes
  // two blanks and "Ab". Plain %s takes narrow and wide text alike, while %hs here decodes the
  // UTF-8 bytes c3 a9 into one character.
  const FormatCase cases[] = {
      {u"a=5", formatString(u"%s=%d", u"a", 5)},
      {u"a=5", formatString(u"%ls=%d", UString(u"a"), 5)},
      {u"ErrorManager::error(): Forced exit.", formatString(u"%s(): %s", "ErrorManager::error", u"Forced exit.")},
      {u"narrow \u00e9", formatString(u"narrow %hs", "\xc3\xa9")},
      {u"+25\tline", formatString(u"+%lu\t%s", 25ul, u"line")},
      {u"0x8876086c", formatString(u"0x%08x", static_cast<std::int32_t>(0x8876086c))},
      {u"D3DERR (0x8876086C)", formatString(u"%s (0x%08X)", u"D3DERR", 0x8876086cu)},
      {u"3.142", formatString(u"%.3lf", 3.14159)},
      {u"0.12345678", formatString(u"%.8lf", 0.123456784)},
      {u"  7|7  |007", formatString(u"%3d|%-3d|%03d", 7, 7, 7)},
      {u"-1", formatString(u"%d", -1)},
      {u"4294967295", formatString(u"%u", -1)},
      {u"4294967295", formatString(u"%lu", 0xFFFFFFFFFFFFFFFFull)},
      {u"18446744073709551615", formatString(u"%llu", 0xFFFFFFFFFFFFFFFFull)},
      {u"-5", formatString(u"%I64d", -5ll)},
      {u"65535", formatString(u"%hu", 0x1FFFF)},
      {u"100%", formatString(u"%d%%", 100)},
      {u"Ab\u20AC|  Ab|Ab", formatString(u"%s|%4.2s|%.2s", wide, wide, wide)},
      {u"x", formatString(u"%c", u'x')},
      {u"  1.50", formatString(u"%*.*f", 6, 2, 1.5)},
      {u"1e+06", formatString(u"%g", 1e6)},
      {u"no arguments", formatString(u"no arguments")},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, c.actual);
}

// The narrow character conversions keep the low byte of the code, as a single-byte character
// does; the wide one keeps the whole code unit.
TEST(TextFormat, NarrowCharacterConversionsKeepTheLowByte) {
  // 0x141 has the low byte 0x41, which is "A"; 0xE9 already fits in one byte and stays as it is.
  const FormatCase cases[] = {
      {u"\u0141", formatString(u"%c", 0x141)},   {u"\u0141", formatString(u"%lc", 0x141)},
      {u"A", formatString(u"%C", 0x141)},        {u"A", formatString(u"%hc", 0x141)},
      {u"[  A]", formatString(u"[%3C]", 0x141)}, {u"\u00e9", formatString(u"%hc", 0xE9)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, c.actual);
}

TEST(TextFormat, FailuresGiveXXX) {
  const UString failed = u"<XXX>";
  EXPECT_EQ(failed, formatString(u"%d %d", 1));     // missing argument
  EXPECT_EQ(failed, formatString(u"%d", u"text"));  // string for a number
  EXPECT_EQ(failed, formatString(u"%s", 1.5));      // number for a string
  EXPECT_EQ(failed, formatString(u"%f", 3));        // integer for a float
  EXPECT_EQ(failed, formatString(u"%q", 3));        // unknown conversion
  EXPECT_EQ(failed, formatString(u"trailing %"));   // cut-off conversion
  // The longest result that still fits; one more code unit makes the whole call fail instead of
  // cutting the text.
  UString longest(65535, u'x');
  EXPECT_EQ(longest, formatString(u"%s", longest));
  EXPECT_EQ(failed, formatString(u"%s!", longest));  // 65,536 code units do not fit
  EXPECT_EQ(failed, formatString(u"%70000d", 1));
  // Widths and precisions of any length from a format text fail instead of overflowing.
  EXPECT_EQ(failed, formatString(u"%9999999999d", 1));
  EXPECT_EQ(failed, formatString(u"%.99999999999s", u"a"));
  // In printf a negative star width means left-justified with its magnitude, but INT_MIN has no
  // positive int counterpart.
  EXPECT_EQ(failed, formatString(u"%*d", INT_MIN, 1));
}

TEST(TextScan, ConversionsTheEngineUses) {
  int i = 0;
  unsigned u = 0;
  float f = 0;
  double d = 0;
  UString s;
  // Blanks in the format and before numbers are skipped, and %x accepts the 0x prefix.
  EXPECT_EQ(3, scanString(u" 12 0x1f 2.5", u"%d %x %f", &i, &u, &f));
  EXPECT_EQ(12, i);
  EXPECT_EQ(0x1fu, u);
  EXPECT_FLOAT_EQ(2.5f, f);
  // The set %[^=] stops in front of the equals sign, which the literal one in the format then
  // consumes.
  EXPECT_EQ(2, scanString(u"name=-3.75e2", u"%[^=]=%lf", &s, &d));
  EXPECT_EQ(u"name", s);
  EXPECT_DOUBLE_EQ(-375.0, d);
  EXPECT_EQ(0, scanString(u"abc", u"%d", &i));
  // Input that runs out before the first conversion gives -1; input that is there but does not
  // match gives 0, as on the line above.
  EXPECT_EQ(-1, scanString(u"   ", u"%d", &i));
  EXPECT_EQ(2, scanString(u"10,20", u"%d,%d", &i, &u));
  EXPECT_EQ(20u, u);
  EXPECT_EQ(1, scanString(u"word rest", u"%s", &s));
  EXPECT_EQ(u"word", s);
  EXPECT_EQ(0, scanString(u"7", u"%s", &i));  // wrong target type stores nothing
}

TEST(TextScan, IntegersAtAndBeyondTheLimitsAreValuesNotTraps) {
  struct Case {
    const char16_t* text;
    long long value;
  };
  // Values beyond the range are clamped to the nearest limit and still count as stored. LLONG_MIN
  // is the delicate one: its magnitude is one more than LLONG_MAX, so it cannot be read as a
  // positive long long and negated afterwards.
  const Case cases[] = {
      {u"-9223372036854775808", LLONG_MIN}, {u"9223372036854775807", LLONG_MAX}, {u"-99999999999999999999", LLONG_MIN},
      {u"-9223372036854775809", LLONG_MIN}, {u"99999999999", 99999999999LL},     {u"99999999999999999999", LLONG_MAX},
  };
  for (const Case& c : cases) {
    long long value = 0;
    EXPECT_EQ(1, scanString(c.text, u"%lld", &value)) << toUtf8(c.text);
    EXPECT_EQ(c.value, value) << toUtf8(c.text);
  }
  unsigned long long largest = 0;
  EXPECT_EQ(1, scanString(u"18446744073709551615", u"%llu", &largest));
  EXPECT_EQ(ULLONG_MAX, largest);
}

TEST(TextScan, HexadecimalTakesAPrefixOfEitherCase) {
  struct Case {
    const char16_t* text;
    const char16_t* format;
    unsigned expected;
  } cases[] = {
      {u"0x1f,7", u"%x,%d", 0x1f},
      {u"0X1f,7", u"%x,%d", 0x1f},
      {u"0X1F,7", u"%X,%d", 0x1f},
      {u"0X1f,7", u"%i,%d", 0x1f},
  };
  for (const Case& c : cases) {
    unsigned value = 0;
    int next = 0;
    // The second number proves that the prefix and its digits were consumed whole: stopping after
    // the "0" would leave an "x" where the format wants a comma.
    EXPECT_EQ(2, scanString(c.text, c.format, &value, &next)) << toUtf8(c.text);
    EXPECT_EQ(c.expected, value) << toUtf8(c.text);
    EXPECT_EQ(7, next) << toUtf8(c.text);
  }
}

TEST(TextUtils, ParseDouble) {
  EXPECT_EQ(0.0, parseDouble(u"letters"));
  // Reads the number at the front and ignores what follows; text without one gives 0.0.
  EXPECT_EQ(2.5, parseDouble(u" 2.5x"));
  EXPECT_EQ(-0.125, parseDouble(u"-1.25e-1"));
  EXPECT_EQ(0.0, parseDouble(u""));
}

TEST(TextUtils, EditsAndSplits) {
  UString t = u"  a b \r\n";
  // Only the ends are trimmed; the blank between the letters stays.
  trim(t);
  EXPECT_EQ(u"a b", t);
  t = u" \t\r\n ";
  trim(t);
  EXPECT_EQ(u"", t);

  t = u"%s and %s";
  replaceAll(t, u"%s", u"%ls");
  EXPECT_EQ(u"%ls and %ls", t);
  t = u"aaa";
  replaceAll(t, u"a", u"aa");  // inserted text is not searched again
  EXPECT_EQ(u"aaaaaa", t);

  t = u"abc xyz1";
  toUpperCase(t);
  EXPECT_EQ(u"ABC XYZ1", t);

  EXPECT_EQ(u"Packet", getFileName(u"src\\Packet"));
  // Both slashes separate, and the last one of either kind decides where the name starts.
  EXPECT_EQ(u"c", getFileName(u"a/b\\c"));
  EXPECT_EQ(u"plain", getFileName(u"plain"));
  EXPECT_EQ(u"", getFileName(u"dir/"));

  using Lines = std::vector<UString>;
  // A line feed ends a line, so a final one adds no empty line. Just one carriage return directly
  // before it is dropped: "\r\r\n" keeps the first, and "tail\r" keeps its own because no line
  // feed follows.
  EXPECT_EQ((Lines{u"a", u"b"}), splitLines(u"a\r\nb\n"));
  EXPECT_EQ((Lines{u"a", u"", u"b"}), splitLines(u"a\n\nb"));
  EXPECT_EQ((Lines{u"x", u"tail\r"}), splitLines(u"x\ntail\r"));
  EXPECT_EQ((Lines{u"\r"}), splitLines(u"\r\r\n"));
  EXPECT_TRUE(splitLines(u"").empty());

  // The length is passed because construction from the bare literal would already stop at the NUL.
  EXPECT_EQ(u"ab", cutAtNul(UString(u"ab\0cd", 5)));
  EXPECT_EQ(u"abc", cutAtNul(u"abc"));
}

}  // namespace

// The conversions of a format as the formatter reads them: what the text lint compares between
// languages.
TEST(TextFormat, FindsTheConversionsItWouldFill) {
  struct Case {
    const char16_t* format;
    std::vector<std::u16string> conversions;  // each as written
    std::vector<bool> fillable;
  };
  // A doubled percent sign counts as a fillable conversion, but "%-%" does not. A lone percent
  // sign at the end is still listed, as a conversion that cannot be filled.
  const Case cases[] = {
      {u"Hello, %s!", {u"%s"}, {true}},
      {u"%s of %.2lf, 100%%", {u"%s", u"%.2lf", u"%%"}, {true, true, true}},
      {u"%-*.*hs|%I64d", {u"%-*.*hs", u"%I64d"}, {true, true}},
      {u"90% coins", {u"% c"}, {true}},  // a blank flag and a character, as printf reads it
      {u"% de los", {u"% d"}, {true}},
      {u"50%", {u"%"}, {false}},  // ends inside the conversion
      {u"%q and %-%", {u"%q", u"%-%"}, {false, false}},
      {u"no conversion", {}, {}},
  };
  for (const Case& c : cases) {
    const std::vector<FormatConversion> found = findConversions(c.format);
    // Must stop the test on a mismatch, because the loop indexes the expected lists by the number
    // found.
    ASSERT_EQ(c.conversions.size(), found.size()) << toUtf8(c.format);
    for (std::size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(c.conversions[i], std::u16string_view(c.format).substr(found[i].offset, found[i].length));
      EXPECT_EQ(c.fillable[i], found[i].isFillable()) << toUtf8(c.conversions[i]);
    }
  }
  // Kind, size, flags, width and precision make a conversion; the "l" of a double does not.
  const auto one = [](const char16_t* format) { return findConversions(format).at(0); };
  // The offsets differ too, 0 against 2, so the position in the text plays no part in the
  // comparison.
  EXPECT_TRUE(one(u"%.1lf").sameAs(one(u"x %.1f")));
  EXPECT_FALSE(one(u"%.1lf").sameAs(one(u"%.2lf")));
  EXPECT_FALSE(one(u"%s").sameAs(one(u"%hs")));
  EXPECT_FALSE(one(u"%s").sameAs(one(u"%d")));
  EXPECT_FALSE(one(u"%d").sameAs(one(u"%-d")));
  EXPECT_FALSE(one(u"%d").sameAs(one(u"%I64d")));
  EXPECT_FALSE(one(u"%5s").sameAs(one(u"%s")));
}
