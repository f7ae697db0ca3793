/*
 * Digests are compared as lowercase hex text, so a failure prints a readable difference. Known
 * digests check the one-call function first; its result then serves as the reference for
 * MD5Context fed in pieces. The prefixed form is checked against the plain digest of the same
 * bytes, and the comparison function against digests that differ in one bit.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/MD5Context.h"
#include "core/Md5.h"

namespace {

std::string hex(const MD5Digest& digest) {
  std::string out;
  // Two hex digits and the terminating NUL that snprintf writes.
  char pair[3];
  for (std::uint8_t byte : digest) {
    std::snprintf(pair, sizeof pair, "%02x", byte);
    out += pair;
  }
  return out;
}

std::string hexOf(std::string_view text) { return hex(md5Digest(text.data(), text.size())); }

TEST(Md5, Rfc1321TestSuite) {
  struct Case {
    const char* text;
    const char* digest;
  };
  // The last two texts have 62 and 80 bytes, so with padding and length they take two blocks.
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.digest, hexOf(c.text)) << '"' << c.text << '"';
}

// Lengths around the padding boundaries: the length field fits after the last data byte up to 55
// bytes into a block; from 56 on it needs a block of its own.
TEST(Md5, LengthsAroundPaddingBoundaries) {
  struct Case {
    std::size_t count;
    const char* digest;
  };
  // 55 data bytes + 1 padding byte + 8 length bytes = 64, exactly one block; 56 bytes need a
  // second. 119 and 120 repeat this one block later, and 1000000 is a whole number of blocks,
  // 15625.
  const Case cases[] = {
      {55, "ef1772b6dff9a122358552954ad0df65"},  {56, "3b0c8ac703f828b04c6c197006d17218"},
      {63, "b06521f39153d618550606be297466d5"},  {64, "014842d480b571495a4a0363793f7367"},
      {65, "c743a45e0d2e6a95cb859adae0248435"},  {119, "8a7bd0732ed6a28ce75f6dabc90e1613"},
      {120, "5f61c0ccad4cac44c75ff505e1f1e537"}, {1000000, "7707d6ae4e027c70eea2a935c2296f21"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.digest, hexOf(std::string(c.count, 'a'))) << c.count << " bytes";
}

TEST(Md5, PiecesGiveTheDigestOfTheWhole) {
  std::vector<std::uint8_t> data(1000);
  std::uint32_t seed = 12345;
  // A fixed seed gives the same bytes on every run, so a failure can be repeated.
  for (std::uint8_t& byte : data) byte = static_cast<std::uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
  const MD5Digest whole = md5Digest(data.data(), data.size());

  MD5Context context;
  // The sizes lie around the 64-byte block, so pieces end before, on and after a block's end; 999
  // leaves a last piece of one byte.
  for (std::size_t piece : {1u, 3u, 55u, 63u, 64u, 65u, 129u, 999u}) {
    // One context serves all the sizes, so reset() must clear whatever the previous finish() left.
    context.reset();
    for (std::size_t offset = 0; offset < data.size(); offset += piece)
      context.update(data.data() + offset, std::min(piece, data.size() - offset));
    // An empty update with a null pointer must not change the digest.
    context.update(nullptr, 0);
    MD5Digest digest;
    context.finish(digest);
    EXPECT_EQ(hex(whole), hex(digest)) << "pieces of " << piece;
  }
}

TEST(Md5, PrefixedDigestPutsTheValueFirstInLittleEndianOrder) {
  // The value is 0x64636261, whose lowest byte is 'a'; written lowest byte first it gives the text
  // "abcd".
  const std::uint32_t abcd = 'a' | 'b' << 8 | 'c' << 16 | 'd' << 24;
  EXPECT_EQ(hexOf("abcd"), hex(md5DigestPrefixed(abcd, nullptr, 0)));
  EXPECT_EQ("e2fc714c4727ee9395f324cd2e7f331f", hex(md5DigestPrefixed(abcd, "", 0)));
  EXPECT_EQ("7ac66c0f148de9519b8bd264312c4d64", hex(md5DigestPrefixed(abcd, "efg", 3)));
}

TEST(Md5, EqualComparesAllSixteenBytes) {
  const MD5Digest digest = md5Digest("abc", 3);
  EXPECT_TRUE(md5Equal(digest, md5Digest("abc", 3)));
  // First, middle and last byte: a comparison that stopped early would miss one of them.
  for (std::size_t i : {0u, 7u, 15u}) {
    MD5Digest changed = digest;
    changed[i] ^= 0x01;
    EXPECT_FALSE(md5Equal(digest, changed)) << "byte " << i;
  }
}

}  // namespace
