/*
 * Checks how a byte buffer decodes its bytes to text and how it owns them. Decoding picks an
 * encoding from the leading mark, and an empty buffer is expected to have length 0 and a null data
 * pointer however it became empty. Copies must have a block of their own, while a move leaves its
 * source empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ByteBuffer.h"
#include "core/ErrorManager.h"

namespace {

ByteBuffer bufferOf(const std::vector<std::uint8_t>& bytes) {
  return ByteBuffer(bytes.data(), static_cast<int>(bytes.size()));
}

TEST(ByteBuffer, DecodeText) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    UString text;
  };
  const Case cases[] = {
      {{}, u""},
      {{0xEF, 0xBB, 0xBF, 0x41}, u"A"},                                     // UTF-8 after its mark
      {{0xEF, 0xBB, 0xBF, 0xC3, 0xA9, 0xE2, 0x82, 0xAC}, u"\u00E9\u20AC"},  // multi-byte sequences
      {{0xEF, 0xBB, 0xBF}, u""},
      {{0xEF, 0xBB}, u"\u00EF\u00BB"},                           // too short for a mark: bytes stand for themselves
      {{0xFF, 0xFE, 0x41, 0x00, 0x00, 0x00, 0x42, 0x00}, u"A"},  // UTF-16 cut at the first NUL
      {{0xFF, 0xFE, 0x41, 0x00, 0xAC, 0x20}, u"A\u20AC"},
      {{0xFF, 0xFE, 0x41, 0x00, 0x42}, u"A"},  // an odd last byte is dropped
      {{0xFF, 0xFE}, u""},
      {{0x41, 0x00, 0x42}, std::u16string(u"A\0B", 3)},  // without a mark, NULs stay
      {{0xC3, 0xA9}, u"\u00E9"},
  };
  // The byte count in the message tells the cases apart when one fails.
  for (const Case& c : cases) EXPECT_EQ(c.text, bufferOf(c.bytes).decodeText()) << c.bytes.size() << " bytes";
}

TEST(ByteBuffer, AppendKeepsOldBytesFirst) {
  ByteBuffer buffer;
  EXPECT_EQ(nullptr, buffer.data());
  EXPECT_EQ(0, buffer.length());
  buffer.append("ab", 2);
  // Appending nothing between two real pieces must leave the bytes before it and the position of
  // the next piece unchanged.
  buffer.append("", 0);
  buffer.append("cde", 3);
  ASSERT_EQ(5, buffer.length());
  EXPECT_EQ("abcde", std::string(reinterpret_cast<const char*>(buffer.data()), 5));

  buffer.clear();
  EXPECT_EQ(nullptr, buffer.data());
  EXPECT_EQ(0, buffer.length());
  // A negative length is a fatal error, not an empty append.
  EXPECT_THROW(buffer.append("x", -1), FatalError);
}

TEST(ByteBuffer, CopiesOwnTheirBytes) {
  ByteBuffer original("abc", 3);
  ByteBuffer copy = original;
  // Writing through the copy shows a shared block at once: the original would read 'X' too.
  copy.data()[0] = 'X';
  EXPECT_EQ('a', original.data()[0]);

  ByteBuffer moved = std::move(copy);
  EXPECT_EQ(0, copy.length());
  EXPECT_EQ(nullptr, copy.data());
  EXPECT_EQ(u"Xbc", moved.decodeText());

  // The target already holds "Xbc", so this assignment has to replace an old block, not just fill
  // an empty buffer.
  moved = original;
  EXPECT_EQ(u"abc", moved.decodeText());
  EXPECT_NE(original.data(), moved.data());
}

TEST(ByteBuffer, AllocateGivesANewBlockToFill) {
  ByteBuffer buffer("old", 3);
  buffer.allocate(4);
  ASSERT_EQ(4, buffer.length());
  ASSERT_NE(nullptr, buffer.data());
  // Allocating zero bytes drops the block of four and returns to the null state.
  buffer.allocate(0);
  EXPECT_TRUE(buffer.empty());
  EXPECT_EQ(nullptr, buffer.data());
}

}  // namespace
