/*
 * Checks the built-in code page tables, which turn a byte into a UTF-16 code point, and the binary
 * table files that hold the same kind of mapping for larger sets. Built-in tables are looked up by
 * exact name and tested for sample values, plain ASCII and unique code points. Table files are
 * made with writeFile, altered byte by byte and handed to readFile, which must either fill the
 * entries or give a reason and leave them empty.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/CodePageTable.h"

namespace {

TEST(CodePageTableTest, BuiltInTablesConvertAsWindowsDoes) {
  struct Case {
    const char* codePage;
    int byte;
    // Bytes without a character still get a value: 0x81 in 1252 becomes U+0081, and 0xAA in 1253
    // goes to the private-use U+F8F9. Expecting a replacement character there would be wrong.
    std::uint16_t codePoint;
  } const cases[] = {
      {"1252", 0x80, 0x20AC}, {"1252", 0x81, 0x0081}, {"1252", 0x9F, 0x0178}, {"1252", 0xE9, 0x00E9},
      {"1252", 0x41, 0x0041}, {"1252", 0x7F, 0x007F}, {"1250", 0xA5, 0x0104}, {"1250", 0x83, 0x0083},
      {"1251", 0xC0, 0x0410}, {"1251", 0x98, 0x0098}, {"1251", 0xFF, 0x044F}, {"1253", 0xAA, 0xF8F9},
      {"1253", 0xD2, 0xF8FA}, {"1253", 0xFF, 0xF8FB}, {"1253", 0xC1, 0x0391}, {"1255", 0xCA, 0x05BA},
      {"1255", 0xD9, 0xF88D}, {"1255", 0xDF, 0xF893}, {"1255", 0xFB, 0xF894}, {"1255", 0xFC, 0xF895},
      {"1255", 0xFF, 0xF896}, {"1255", 0xE0, 0x05D0},
  };
  for (const Case& c : cases) {
    const CodePageTable::Table* table = CodePageTable::findBuiltIn(std::string_view(c.codePage));
    ASSERT_NE(nullptr, table) << c.codePage;
    EXPECT_EQ(c.codePoint, (*table)[std::size_t(c.byte)]) << c.codePage << " byte " << c.byte;
  }
}

TEST(CodePageTableTest, EveryBuiltInTableKeepsTheIconGlyphsAndItsCodePointsApart) {
  for (std::string_view name : CodePageTable::BUILT_IN_NAMES) {
    const CodePageTable::Table* table = CodePageTable::findBuiltIn(name);
    ASSERT_NE(nullptr, table) << name;
    for (int b = 0; b < 0x80; ++b) EXPECT_EQ(b, (*table)[std::size_t(b)]) << name << " byte " << b;
    // Two bytes with one code point would give one glyph twice.
    std::vector<std::uint16_t> sorted(table->begin(), table->end());
    // Sorting brings equal code points next to each other, so adjacent_find reaching the end means
    // there are none.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted.end(), std::adjacent_find(sorted.begin(), sorted.end())) << name;
  }
  // Both overloads must return the same table, compared by address, not an equal copy.
  EXPECT_EQ(CodePageTable::findBuiltIn(std::u16string_view(u"1252")), CodePageTable::findBuiltIn("1252"));
  // Near misses of a real name, such as one extra digit or a trailing space, must not match.
  for (const char16_t* other : {u"1254", u"Korean", u"", u"12520", u"1252 "})
    EXPECT_EQ(nullptr, CodePageTable::findBuiltIn(std::u16string_view(other)));
}

TEST(CodePageTableTest, TableFilesAreCheckedBeforeTheyAreRead) {
  const std::vector<std::uint8_t> good = CodePageTable::writeFile({0x0041, 0xAC00, 0xFFFF});
  // An 8-byte header and four bytes per entry: 8 + 3 × 4 = 20.
  ASSERT_EQ(8u + 12u, good.size());
  std::vector<std::uint16_t> entries;
  std::string problem;
  ASSERT_TRUE(CodePageTable::readFile(good.data(), good.size(), entries, problem));
  EXPECT_EQ((std::vector<std::uint16_t>{0x0041, 0xAC00, 0xFFFF}), entries);

  // Only the low 16 bits of an entry are the code point; bytes after the last entry are not read.
  std::vector<std::uint8_t> wide = good;
  // The third byte of the first entry, just above its low 16 bits, so the entry must still read as
  // 0x0041.
  wide[8 + 2] = 0x12;
  wide.push_back(0xEE);
  ASSERT_TRUE(CodePageTable::readFile(wide.data(), wide.size(), entries, problem));
  EXPECT_EQ(0x0041, entries[0]);

  struct Bad {
    std::vector<std::uint8_t> bytes;
    const char* problem;
  };
  std::vector<std::uint8_t> tooMany = good;
  // The count is a little-endian integer at offset 4. Four entries would need 16 bytes, but 12
  // follow the header.
  tooMany[4] = 4;
  std::vector<std::uint8_t> negative = good;
  // Sets the top bit of a count of 3: 0x80000003 read as signed is -2147483645.
  negative[7] = 0x80;
  std::vector<std::uint8_t> huge = good;
  // Gives 0x3FFFFFFF entries. In 32 bits, 8 + 4 × 1073741823 wraps round to 4, which would seem to
  // fit the file, so the count needs a limit of its own.
  huge[4] = huge[5] = huge[6] = 0xFF;
  huge[7] = 0x3F;
  // A count past the most glyph indices a font has is refused even when the bytes are there.
  const std::vector<std::uint8_t> mostEntries = CodePageTable::writeFile(std::vector<std::uint16_t>(65536, 0x20));
  ASSERT_TRUE(CodePageTable::readFile(mostEntries.data(), mostEntries.size(), entries, problem));
  EXPECT_EQ(65536u, entries.size());
  const std::vector<std::uint8_t> overLimit = CodePageTable::writeFile(std::vector<std::uint16_t>(65537, 0x20));
  const Bad cases[] = {
      {{}, "shorter than its 8-byte header (0 bytes)"},
      {{0, 0, 0, 0, 1, 0, 0}, "shorter than its 8-byte header (7 bytes)"},
      {tooMany, "4 entries do not fit its 20 bytes"},
      {negative, "negative entry count -2147483645"},
      {huge, "entry count 1073741823 is above 65536"},
      {overLimit, "entry count 65537 is above 65536"},
  };
  for (const Bad& bad : cases) {
    EXPECT_FALSE(CodePageTable::readFile(bad.bytes.data(), bad.bytes.size(), entries, problem));
    EXPECT_EQ(bad.problem, problem);
    // entries still holds 65536 values when the first case runs, so this shows that a refusal
    // clears what an earlier read left.
    EXPECT_TRUE(entries.empty());
  }
}

}  // namespace
