/*
 * Checks a stream over a memory block through read, seek and getPosition. A read copies at most
 * what remains, moves the position on by that count and returns it, while a seek moves the
 * position alone. The block is either filled through data(), as streamOf does, or allocated
 * beforehand and handed to the constructor.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/MemoryStream.h"

namespace {

// The terminating NUL is not copied, so "wxyz" gives a stream of 4 bytes.
std::unique_ptr<MemoryStream> streamOf(const char* text) {
  auto stream = std::make_unique<MemoryStream>(static_cast<int>(std::strlen(text)));
  std::memcpy(stream->data(), text, std::strlen(text));
  return stream;
}

TEST(MemoryStream, ReadsStopAtTheEnd) {
  auto stream = streamOf("wxyz");
  char out[10] = {};
  stream->seek(1);
  EXPECT_EQ(3, stream->read(out, 10));
  EXPECT_STREQ("xyz", out);
  EXPECT_EQ(4, stream->getPosition());

  // Dots replace the earlier text so that a read returning 0 can be seen to have written nothing.
  std::memset(out, '.', sizeof out);
  EXPECT_EQ(0, stream->read(out, 10));  // at the end
  stream->seek(100);
  EXPECT_EQ(0, stream->read(out, 10));  // past the end
  EXPECT_EQ('.', out[0]);
}

TEST(MemoryStream, ReadsAdvanceAndSeekRewinds) {
  auto stream = streamOf("abcdef");
  char out[4] = {};
  EXPECT_EQ(2, stream->read(out, 2));
  EXPECT_EQ(2, stream->read(out + 2, 2));
  EXPECT_EQ(std::string("abcd"), std::string(out, 4));
  EXPECT_EQ(0, stream->read(out, 0));
  EXPECT_EQ(0, stream->read(out, -5));
  EXPECT_EQ(4, stream->getPosition());

  stream->seek(-1);  // before the start: ignored
  EXPECT_EQ(4, stream->getPosition());
  stream->seek(0);
  EXPECT_EQ(1, stream->read(out, 1));
  EXPECT_EQ('a', out[0]);
  EXPECT_EQ(nullptr, stream->directPointer());
}

TEST(MemoryStream, TakesOverAGivenBlock) {
  // make_unique zeroes the array, so the unassigned block[1] must replace the 1 in out with 0.
  auto block = std::make_unique<std::uint8_t[]>(3);
  block[0] = 7;
  block[2] = 9;
  MemoryStream stream(std::move(block), 3);
  std::uint8_t out[3] = {1, 1, 1};
  EXPECT_EQ(3, stream.read(out, 3));
  EXPECT_EQ(7, out[0]);
  EXPECT_EQ(0, out[1]);
  EXPECT_EQ(9, out[2]);

  MemoryStream empty(0);
  EXPECT_EQ(0, empty.getSize());
  EXPECT_EQ(0, empty.read(out, 3));
}

}  // namespace
