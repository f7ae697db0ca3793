/*
 * Checks the in-memory image and its TGA, BMP and JPEG writers by saving small generated images
 * and comparing the result with the pixels that went in. TGA and BMP files are read back as raw
 * bytes through the little-endian readers below, so header fields, row order and padding are
 * pinned exactly. JPEG is lossy, so that file goes through a decoder and is compared with a
 * tolerance. The files land in the user data folder, which must be writable.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/PixelImage.h"
#include "core/PlatformUtils.h"
#include "core/TextUtils.h"
#include "support/JpegDecode.h"
#include "support/LogCapture.h"

namespace {

// The folder text already ends in a slash, so the name is appended directly.
UString imagePath(std::u16string_view name) { return getUserDataFolder() + UString(name); }

std::uint32_t get16(const std::string& bytes, std::size_t at) {
  // The casts to uint8_t stop a char of 0x80 or more from being sign-extended over the high byte.
  // The low byte comes first: the bytes 34 12 in hex read as 0x1234.
  return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8;
}
std::uint32_t get32(const std::string& bytes, std::size_t at) { return get16(bytes, at) | get16(bytes, at + 2) << 16; }
std::uint8_t byteAt(const std::string& bytes, std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); }

// A small image whose pixels differ in every channel and in alpha.
PixelImage sampleImage(int width, int height) {
  PixelImage image(width, height);
  // Pixels are 0xAARRGGBB. At (2, 1) alpha is 2 * 37 + 1 = 75, red 2, green 1 and blue 3, giving
  // 0x4b020103, so swapped axes or channels show up.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.at(x, y) = static_cast<std::uint32_t>((x * 37 + y) & 0xff) << 24 |
                       static_cast<std::uint32_t>(x & 0xff) << 16 | static_cast<std::uint32_t>(y & 0xff) << 8 |
                       static_cast<std::uint32_t>((x + y) & 0xff);
  return image;
}

// The in-memory images keep their pixels in a PixelImage and hand it around: a copy is its own,
// a move leaves nothing behind, and an image of size 0 still counts as having pixels.
TEST(PixelImage, CopiesAreDeepAndMovesLeaveNoPixels) {
  EXPECT_FALSE(PixelImage().hasPixels());
  EXPECT_TRUE(PixelImage(0, 0).hasPixels());
  EXPECT_EQ(0u, PixelImage(3, 2).at(2, 1)) << "made with a size, the pixels start at 0";

  PixelImage original = sampleImage(3, 2);
  PixelImage copy = original;
  copy.at(1, 1) = 0x12345678u;
  EXPECT_NE(copy.at(1, 1), original.at(1, 1));
  EXPECT_EQ(copy.at(2, 0), original.at(2, 0));

  // Read before the move, because the source gives up its pixels.
  const std::uint32_t kept = original.at(2, 1);
  PixelImage moved = std::move(original);
  EXPECT_EQ(kept, moved.at(2, 1));
  EXPECT_FALSE(original.hasPixels());
  EXPECT_EQ(0, original.getWidth());
  EXPECT_TRUE(original.data().empty());

  PixelImage blank = PixelImage::uninitialised(4, 4);
  blank = moved;
  EXPECT_EQ(3, blank.getWidth());
  EXPECT_EQ(kept, blank.at(2, 1));
}

TEST(PixelImage, TgaHasItsHeaderAndRowsFromTheBottomWithAlpha) {
  const PixelImage image = sampleImage(3, 2);
  const UString path = imagePath(u"image.tga");
  ASSERT_TRUE(image.saveTGA(path));
  const std::string bytes = readFileBytes(path);
  ASSERT_EQ(18u + 3 * 2 * 4, bytes.size());
  // The explicit length keeps the literal's zero bytes. The third byte, 2, marks uncompressed true
  // colour.
  EXPECT_EQ(std::string("\0\0\x02\0\0\0\0\0\0\0\0\0", 12), bytes.substr(0, 12));
  EXPECT_EQ(3u, get16(bytes, 12));
  EXPECT_EQ(2u, get16(bytes, 14));
  EXPECT_EQ(32, byteAt(bytes, 16));
  // The low four bits give 8 alpha bits; bit 0x20 is clear, which puts the first file row at the
  // bottom of the image.
  EXPECT_EQ(0x08, byteAt(bytes, 17));
  for (int fileRow = 0; fileRow < 2; ++fileRow) {
    for (int x = 0; x < 3; ++x) {
      const std::uint32_t pixel = image.at(x, 1 - fileRow);
      const std::size_t at = 18 + (fileRow * 3 + x) * 4;
      EXPECT_EQ(pixel, get32(bytes, at)) << "row " << fileRow << " x " << x;  // B, G, R, A little-endian
    }
  }
}

TEST(PixelImage, BmpRowsArePaddedToFourBytesWithoutAlpha) {
  const PixelImage image = sampleImage(3, 2);
  const UString path = imagePath(u"image.bmp");
  ASSERT_TRUE(image.saveBMP(path));
  const std::string bytes = readFileBytes(path);
  // Three pixels take 9 bytes and are padded to 12, so the file has 54 + 24 = 78 bytes.
  ASSERT_EQ(54u + 12 * 2, bytes.size());
  EXPECT_EQ("BM", bytes.substr(0, 2));
  EXPECT_EQ(bytes.size(), get32(bytes, 2));
  EXPECT_EQ(0u, get32(bytes, 6));
  EXPECT_EQ(54u, get32(bytes, 10));
  EXPECT_EQ(40u, get32(bytes, 14));
  EXPECT_EQ(3u, get32(bytes, 18));
  EXPECT_EQ(2u, get32(bytes, 22));
  EXPECT_EQ(1u, get16(bytes, 26));
  EXPECT_EQ(24u, get16(bytes, 28));
  for (std::size_t at = 30; at < 54; ++at) EXPECT_EQ(0, byteAt(bytes, at)) << at;
  for (int fileRow = 0; fileRow < 2; ++fileRow) {
    const std::size_t rowStart = 54 + fileRow * 12;
    for (int x = 0; x < 3; ++x) {
      const std::uint32_t pixel = image.at(x, 1 - fileRow);
      // get32 also picks up the byte after the pixel, from its neighbour or the padding; the mask
      // drops it.
      EXPECT_EQ(pixel & 0xffffff, get32(bytes, rowStart + x * 3) & 0xffffff);
    }
    EXPECT_EQ(std::string(3, '\0'), bytes.substr(rowStart + 9, 3));
  }
}

TEST(PixelImage, BmpWiderThanAnEightKilobyteRowIsWrittenWhole) {
  const int width = 3001;  // 9003 bytes a row
  const PixelImage image = sampleImage(width, 2);
  const UString path = imagePath(u"wide.bmp");
  ASSERT_TRUE(image.saveBMP(path));
  const std::string bytes = readFileBytes(path);
  const std::uint32_t stride = PixelImage::bmpStride(width);
  EXPECT_EQ(9004u, stride);
  ASSERT_EQ(54u + stride * 2, bytes.size());
  // The last pixel of the top row ends the file's second row.
  const std::size_t last = 54 + stride + (width - 1) * 3;
  // last is 54 + 9004 + 9000 = 18058 in a file of 18062 bytes. Reading starts one byte early and
  // the shift throws that byte away, leaving blue, green and red.
  EXPECT_EQ(image.at(width - 1, 0) & 0xffffff, get32(bytes, last - 1) >> 8);
}

TEST(PixelImage, JpegDecodesToTheSameSizeAndColours) {
  // The colours meet at x = 16, a JPEG block boundary even when chroma is stored at half size, so
  // no block mixes them.
  PixelImage image(32, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) image.at(x, y) = x < 16 ? 0x80ff0000u : 0xff2040c0u;  // alpha is dropped
  const UString path = imagePath(u"image.jpg");
  ASSERT_TRUE(image.saveJPG(60, path));
  const DecodedJpeg decoded = decodeJpeg(readFileBytes(path));
  ASSERT_EQ(32, decoded.width);
  ASSERT_EQ(16, decoded.height);
  ASSERT_EQ(3, decoded.components);
  auto near = [](int value, int expected) { return std::abs(value - expected) <= 12; };
  // The samples lie at x 4 and 28, away from the colour edge. The left offset is (8 * 32 + 4) * 3
  // = 780, valid only for 32 pixels a row and 3 components, hence the ASSERTs above.
  const std::uint8_t* left = &decoded.rgb[(8 * 32 + 4) * 3];
  const std::uint8_t* right = &decoded.rgb[(8 * 32 + 28) * 3];
  EXPECT_TRUE(near(left[0], 0xff) && near(left[1], 0) && near(left[2], 0)) << int(left[0]) << "," << int(left[1]);
  EXPECT_TRUE(near(right[0], 0x20) && near(right[1], 0x40) && near(right[2], 0xc0)) << int(right[2]);
}

TEST(PixelImage, JpegQualityChangesTheFile) {
  const PixelImage image = sampleImage(64, 64);
  ASSERT_TRUE(image.saveJPG(10, imagePath(u"low.jpg")));
  ASSERT_TRUE(image.saveJPG(95, imagePath(u"high.jpg")));
  EXPECT_LT(readFileBytes(imagePath(u"low.jpg")).size(), readFileBytes(imagePath(u"high.jpg")).size());
}

TEST(PixelImage, WritersReportFilesTheyCannotWrite) {
  const PixelImage image = sampleImage(4, 4);
  const UString missingFolder = imagePath(u"no/such/folder/shot");
  EXPECT_FALSE(image.saveTGA(missingFolder + u".tga"));
  EXPECT_FALSE(image.saveBMP(missingFolder + u".bmp"));
  EXPECT_FALSE(image.saveJPG(60, missingFolder + u".jpg"));
  // libjpeg refuses an empty image; the error comes back as a failure, not an exit.
  EXPECT_FALSE(PixelImage(0, 0).saveJPG(60, imagePath(u"empty.jpg")));
  // Sizes a TGA header cannot hold.
  EXPECT_FALSE(PixelImage(70000, 1).saveTGA(imagePath(u"huge.tga")));
  // The header's width has 16 bits, so 70000 would wrap to 4464. The refusal must also leave no
  // file behind.
  EXPECT_FALSE(std::filesystem::exists(toUtf8(imagePath(u"huge.tga"))));
}

}  // namespace
