/*
 * Checks the reading, writing and in-place editing of 32-bit ARGB images against values worked out
 * by hand. Most tests start from a small pixel list, run it through a save, a decode or an edit,
 * and compare the result with the expected pixels. Decoding goes either through decodeAs, on bytes
 * in memory under a made-up name, or through an installed file manager on files in a temporary
 * folder. The byte counters are shared by the whole process, so the tests take a reading first and
 * compare differences.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "core/ErrorManager.h"
#include "core/PlatformUtils.h"
#include "render/MemoryImageFile.h"
#include "support/FileTestSupport.h"
#include "support/ImageTestSupport.h"
#include "support/LogCapture.h"

using namespace imagetest;
using testing::HasSubstr;

namespace {

// Binary mode keeps line-end translation from altering the bytes on Windows, and the stream-buffer
// iterator does not skip whitespace bytes. A file that can't be opened gives an empty result, so
// the callers assert the save first.
Bytes fileBytes(const UString& path) {
  std::ifstream in(toUtf8(path), std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A blank image filled with the given pixels, rows from the top.
std::unique_ptr<MemoryImageFile> imageOf(int width, int height, const std::vector<std::uint32_t>& pixels) {
  auto image = std::make_unique<MemoryImageFile>(width, height);
  // The copy is as long as the list, not the image, so the caller must pass no more than width *
  // height pixels. With fewer, the rest keep whatever the constructor left there.
  std::copy(pixels.begin(), pixels.end(), image->getPixels());
  return image;
}

// The fatal text the decoding of bytes under a name ends with; empty when it succeeds.
std::string decodeFailure(const std::u16string& name, const Bytes& bytes, int flags = 0) {
  try {
    // The decoded image is dropped at once, since the text of a failure is all that is wanted. An
    // exception other than FatalError passes through and fails the test.
    decodeAs(name, bytes, flags);
  } catch (const FatalError& e) {
    return e.what();
  }
  return {};
}

// Used as two rows of three. The alphas run from 0x00 to 0xFF and the rows differ, so a lost
// alpha, swapped channels or rows in the wrong order show up in a comparison.
const std::vector<std::uint32_t> kSixPixels = {0x80FF0000, 0xFF00FF00, 0x000000FF, 0x12345678, 0xFFFFFFFF, 0x7F010203};

// Compares the saved file with independently built bytes before decoding it; a round trip alone
// would miss a mistake that the writer and the reader share.
TEST(MemoryImageFile, TgaRoundTripKeepsEveryByte) {
  auto image = imageOf(3, 2, kSixPixels);
  const UString path = getUserDataFolder() + u"round.tga";
  ASSERT_TRUE(image->saveTGA(path));
  const Bytes bytes = fileBytes(path);
  EXPECT_EQ(makeTga(3, 2, kSixPixels), bytes);  // header fields and bottom-up rows as written by hand

  auto back = decodeAs(u"round.tga", bytes);
  EXPECT_EQ(3, back->width);
  EXPECT_EQ(2, back->height);
  EXPECT_TRUE(back->bHasAlpha);
  EXPECT_EQ(kSixPixels, pixelsOf(*back));
}

TEST(MemoryImageFile, BmpRoundTripPadsRowsAndDropsAlpha) {
  auto image = imageOf(3, 2, kSixPixels);
  const UString path = getUserDataFolder() + u"round.bmp";
  ASSERT_TRUE(image->saveBMP(path));
  const Bytes bytes = fileBytes(path);
  ASSERT_EQ(54u + 2 * 12, bytes.size());  // 3 pixels: 9 bytes and 3 of padding per row
  EXPECT_EQ(makeBmp(3, 2, kSixPixels), bytes);

  auto back = decodeAs(u"round.bmp", bytes);
  EXPECT_FALSE(back->bHasAlpha);
  std::vector<std::uint32_t> opaque;
  // A 24-bit file has no room for alpha, and the reader fills in 0xFF: 0x12345678 is written as 34
  // 56 78 in some order and comes back as 0xFF345678.
  for (std::uint32_t pixel : kSixPixels) opaque.push_back(pixel | 0xFF000000u);
  EXPECT_EQ(opaque, pixelsOf(*back));
}

TEST(MemoryImageFile, BmpWiderThanTheRowBufferIsWrittenWhole) {
  auto image = std::make_unique<MemoryImageFile>(3000, 1);
  // The largest value, 2999 * 977 = 2930023, fits in 24 bits, so alpha stays 0xFF and the pixels
  // all differ. A row is 9000 bytes, already a multiple of four, so no padding is involved here. A
  // piece of the row left out or written twice would shift or repeat values.
  for (int x = 0; x < 3000; ++x) image->getPixels()[x] = 0xFF000000u | static_cast<std::uint32_t>(x * 977);
  const UString path = getUserDataFolder() + u"wide.bmp";
  ASSERT_TRUE(image->saveBMP(path));
  auto back = decodeAs(u"wide.bmp", fileBytes(path));
  EXPECT_EQ(pixelsOf(*image), pixelsOf(*back));
}

TEST(MemoryImageFile, JpegRoundTripStaysClose) {
  // The gradients stay within a byte (39 * 6 = 234 for red, 23 * 10 = 230 for green) and change
  // slowly, which JPEG keeps well. The source alpha of 0x40 is there to show that it isn't carried
  // through the file.
  auto image = std::make_unique<MemoryImageFile>(40, 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 40; ++x)
      image->getPixels()[y * 40 + x] = 0x40000000u | std::uint32_t(x * 6) << 16 | std::uint32_t(y * 10) << 8 | 0x80;
  const UString path = getUserDataFolder() + u"round.jpg";
  ASSERT_TRUE(image->saveJPG(90, path));

  auto back = decodeAs(u"round.jpg", fileBytes(path));
  // The size is asserted, not just expected, because the loop below indexes both images as 40 x 24
  // and would read outside a smaller one.
  ASSERT_EQ(40, back->width);
  ASSERT_EQ(24, back->height);
  EXPECT_FALSE(back->bHasAlpha);
  // Lossy, and the colour planes are subsampled: close on average, never far off.
  int totalError = 0;
  for (int i = 0; i < 40 * 24; ++i) {
    const std::uint32_t a = image->getPixels()[i], b = back->getPixels()[i];
    ASSERT_EQ(0xFFu, b >> 24) << "pixel " << i;
    // Shifts 0, 8 and 16 visit blue, green and red. Alpha is left out, having been checked exactly
    // above.
    for (int shift = 0; shift < 24; shift += 8) {
      const int error = std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
      ASSERT_LT(error, 24) << "pixel " << i << " shift " << shift;
      totalError += error;
    }
  }
  // 40 * 24 * 3 = 2880 channel values were compared, so the total error must stay below 8640 even
  // though single values may be off by up to 23.
  EXPECT_LT(totalError / (40.0 * 24 * 3), 3.0);
}

// The counter is read before the first decode and compared while the images are still alive, so
// pixels allocated and kept by the header-only path would be noticed.
TEST(MemoryImageFile, HeaderOnlyGivesTheSizeWithoutPixels) {
  const std::int64_t before = MemoryImageFile::getImageBytes();
  auto tga = decodeAs(u"a.tga", makeTga(3, 2, kSixPixels), MemoryImageFile::IMAGE_HEADERONLY);
  EXPECT_EQ(3, tga->width);
  EXPECT_EQ(2, tga->height);
  EXPECT_TRUE(tga->bHasAlpha);
  EXPECT_EQ(nullptr, tga->getPixels());

  // 17 x 9 is not a multiple of JPEG's 8-pixel blocks, so a size rounded up to whole blocks would
  // fail here.
  auto jpg = decodeAs(u"a.jpg", makeJpeg(17, 9, 3, std::vector<std::uint8_t>(17 * 9 * 3, 99)),
                      MemoryImageFile::IMAGE_HEADERONLY);
  EXPECT_EQ(17, jpg->width);
  EXPECT_EQ(9, jpg->height);
  EXPECT_FALSE(jpg->bHasAlpha);
  EXPECT_EQ(nullptr, jpg->getPixels());
  EXPECT_EQ(before, MemoryImageFile::getImageBytes());

  // The BMP reader decodes all the same.
  auto bmp = decodeAs(u"a.bmp", makeBmp(3, 2, kSixPixels), MemoryImageFile::IMAGE_HEADERONLY);
  EXPECT_NE(nullptr, bmp->getPixels());
  // 3 * 2 pixels of four bytes make the 24; the TGA and the JPEG, still alive, add nothing.
  EXPECT_EQ(before + 24, MemoryImageFile::getImageBytes());
}

TEST(MemoryImageFile, ATgaImageIdIsSkipped) {
  Bytes tga = makeTga(3, 2, kSixPixels);
  const Bytes id = {'i', 'd', '!'};
  // Byte 0 of a TGA holds the length of the ID, which sits between the 18-byte header and the
  // pixels. Both have to change together: with the three bytes inserted but the length left at 0,
  // the ID would be read as pixel data.
  tga[0] = static_cast<std::uint8_t>(id.size());
  tga.insert(tga.begin() + 18, id.begin(), id.end());
  EXPECT_EQ(kSixPixels, pixelsOf(*decodeAs(u"a.tga", tga)));
}

// The order is that of the reader's checks, not of the extensions within the name: TGA is tried
// before BMP, and BMP before JPEG. So "a.bmp.tga" and "a.tga.bmp" both go to the TGA reader, while
// "a.jpg.bmp" goes to the BMP reader. The match is case-sensitive, which is why "SHEET.TGA" is
// unknown.
TEST(MemoryImageFile, ReaderIsChosenByTheFirstMatchingExtension) {
  const Bytes tga = makeTga(1, 1, {0x11223344});
  EXPECT_EQ((std::vector<std::uint32_t>{0x11223344}), pixelsOf(*decodeAs(u"a.bmp.tga", tga)));
  const Bytes bmp = makeBmp(1, 1, {0x11223344});
  EXPECT_THAT(decodeFailure(u"a.tga.bmp", bmp), HasSubstr("TGA is compressed."));  // ".tga" comes first
  EXPECT_EQ((std::vector<std::uint32_t>{0xFF223344}), pixelsOf(*decodeAs(u"a.jpg.bmp", bmp)));
  EXPECT_EQ("Unknown image format (sheet.png).", decodeFailure(u"sheet.png", tga));
  EXPECT_EQ("Unknown image format (SHEET.TGA).", decodeFailure(u"SHEET.TGA", tga));
}

// Each case damages one aspect of a good file, so the message shows which check caught it. Where
// several checks could apply, the expected text also fixes their order.
TEST(MemoryImageFile, DamagedAndUnsupportedFilesAreRefused) {
  const Bytes tga = makeTga(2, 2, {1, 2, 3, 4});
  const Bytes bmp = makeBmp(2, 2, {1, 2, 3, 4});
  // Both helpers take the bytes by value, so the good files stay intact for the cases that follow.
  auto changed = [](Bytes bytes, std::size_t at, std::uint8_t value) {
    bytes[at] = value;
    return bytes;
  };
  auto cut = [](Bytes bytes, std::size_t length) {
    bytes.resize(length);
    return bytes;
  };
  Bytes negativeHeight = bmp;
  // The BMP height sits at offset 22 and is signed; a negative one means that rows are stored from
  // the top down.
  putU32(negativeHeight, 22, static_cast<std::uint32_t>(-2));
  Bytes hugeTga = tga;
  // 65535 x 65535 pixels of four bytes come to about 17 GB, more than a 32-bit size can hold. The
  // file has just 16 bytes of pixels, yet the size message is expected, so the dimensions are
  // judged before the length.
  putU16(hugeTga, 12, 0xFFFF);
  putU16(hugeTga, 14, 0xFFFF);
  // No pixels at all, but a height that once made the reader walk two billion empty rows.
  Bytes zeroWidthBmp = bmp;
  putU32(zeroWidthBmp, 18, 0);
  putU32(zeroWidthBmp, 22, 0x7FFFFFFF);
  Bytes zeroHeightBmp = bmp;
  putU32(zeroHeightBmp, 22, 0);
  Bytes farPixels = bmp;
  // Offset 10 says where the pixels begin. The two rows take 8 bytes each with padding, and
  // 0xFFFFFFF0 + 16 wraps to 0 in 32 bits, so an end computed that way would seem to lie inside
  // the file.
  putU32(farPixels, 10, 0xFFFFFFF0u);
  // One component per pixel instead of three: a valid JPEG, but of a kind the reader turns down.
  const Bytes greyJpeg = makeJpeg(8, 8, 1, std::vector<std::uint8_t>(64, 128));
  const Bytes rgbJpeg = makeJpeg(16, 16, 3, std::vector<std::uint8_t>(16 * 16 * 3, 77));

  // For the TGA cases: byte 2 is the image type, byte 16 the depth, and 0x28 in byte 17 means
  // eight alpha bits plus the top-down bit 0x20. An ID length of 1 without an ID leaves 15 of the
  // 16 pixel bytes.
  const struct {
    const char* what;
    std::u16string name;
    Bytes bytes;
    const char* message;
  } cases[] = {
      {"compressed TGA", u"a.tga", changed(tga, 2, 10), "TGA is compressed."},
      {"24-bit TGA", u"a.tga", changed(tga, 16, 24), "TGA depth is not 32 bits"},
      {"top-down TGA", u"a.tga", changed(tga, 17, 0x28), "TGA is flipped vertically."},
      {"TGA with a colour map", u"a.tga", changed(tga, 1, 1), "TGA has a colour map."},
      {"TGA whose ID leaves too few pixels", u"a.tga", changed(tga, 0, 1), "TGA is truncated."},
      {"TGA header cut", u"a.tga", cut(tga, 17), "TGA is truncated."},
      {"TGA pixels cut", u"a.tga", cut(tga, tga.size() - 1), "TGA is truncated."},
      {"TGA too large", u"a.tga", hugeTga, "Image size 65535x65535 is not supported."},
      {"empty file", u"a.tga", Bytes{}, "TGA is truncated."},
      {"32-bit BMP", u"a.bmp", changed(bmp, 28, 32), "Only 24-bit BMPs are supported."},
      {"compressed BMP", u"a.bmp", changed(bmp, 30, 1),
       "Only uncompressed BMPs stored from the bottom row up are supported."},
      {"top-down BMP", u"a.bmp", negativeHeight, "Only uncompressed BMPs stored from the bottom row up are supported."},
      {"BMP header cut", u"a.bmp", cut(bmp, 53), "BMP is truncated."},
      {"BMP pixels cut", u"a.bmp", cut(bmp, bmp.size() - 1), "BMP is truncated."},
      {"BMP pixels beyond the file", u"a.bmp", farPixels, "BMP is truncated."},
      {"BMP without columns", u"a.bmp", zeroWidthBmp, "Image size 0x2147483647 is not supported."},
      {"BMP without rows", u"a.bmp", zeroHeightBmp, "Image size 2x0 is not supported."},
      {"greyscale JPEG", u"a.jpg", greyJpeg, "Not implemented."},
      {"JPEG cut short", u"a.jpg", cut(rgbJpeg, rgbJpeg.size() / 2), "Should not ever be called."},
      {"not a JPEG", u"a.jpg", tga, "Not a JPEG file: starts with 0x00 0x00"},
  };
  for (const auto& c : cases) {
    const std::string failure = decodeFailure(c.name, c.bytes);
    // A substring is enough because the fatal text can carry more than the reason, such as the
    // function name checked further down.
    EXPECT_THAT(failure, HasSubstr(c.message)) << c.what;
    // A caller that can do without a TGA (the window's icon) is told the reader's reason first.
    if (c.name == u"a.tga") {
      // The comparison is exact here: tgaProblem returns the bare reason without throwing, and an
      // empty string for a good file.
      EXPECT_EQ(c.message, toUtf8(MemoryImageFile::tgaProblem(c.bytes.data(), static_cast<int>(c.bytes.size()))))
          << c.what;
    }
  }
  EXPECT_EQ("", toUtf8(MemoryImageFile::tgaProblem(tga.data(), static_cast<int>(tga.size()))));
  // libjpeg's own messages name the error exit, the cut file the source manager.
  EXPECT_THAT(decodeFailure(u"a.jpg", tga), HasSubstr("Function: my_error_exit()"));
  // The cut at 300 bytes leaves the JPEG signature in place, so decoding starts and then runs out
  // of input, unlike the TGA bytes above, which are refused at the signature.
  EXPECT_THAT(decodeFailure(u"a.jpg", cut(rgbJpeg, 300)), HasSubstr("Function: kb_fill_input_buffer()"));
}

TEST(MemoryImageFile, HalvingAveragesBlocksAndDropsTheOddEdge) {
  // 5 x 3: the fifth column and the third row are dropped.
  std::vector<std::uint32_t> pixels(15, 0xDEADBEEF);
  // Each block is listed row by row: left, right, then the two below. The first has very different
  // channels, so a sum that carried from one channel into the next would change the result.
  const std::uint32_t block0[4] = {0xFF000000, 0x01020304, 0x00FF00FF, 0x03030303};
  const std::uint32_t block1[4] = {0x10101010, 0x10101010, 0x10101010, 0x10101013};
  for (int i = 0; i < 4; ++i) {
    // For i = 3 this is row 1, column 1, index 6, and the second block's pixel is index 8. The
    // seven pixels left over keep 0xDEADBEEF, which would upset the averages if it were read.
    pixels[(i / 2) * 5 + i % 2] = block0[i];
    pixels[(i / 2) * 5 + 2 + i % 2] = block1[i];
  }
  auto image = imageOf(5, 3, pixels);
  // Taken with the 5 x 3 image already alive, so its 60 bytes are included; halving must give
  // these back and count 8 for the 2 x 1 result.
  const std::int64_t before = MemoryImageFile::getImageBytes();
  LogCapture capture;
  image->halveSize();
  EXPECT_EQ(2, image->width);
  EXPECT_EQ(1, image->height);
  // Per channel (sum of four) / 4, rounded down: alpha (255+1+0+3)/4 = 64, red (0+2+255+3)/4 = 65,
  // green (0+3+0+3)/4 = 1, blue (0+4+255+3)/4 = 65; 0x13 + 3 * 0x10 = 0x43 gives 0x10.
  EXPECT_EQ((std::vector<std::uint32_t>{0x40410141, 0x10101010}), pixelsOf(*image));
  EXPECT_EQ(before - 4 * 15 + 4 * 2, MemoryImageFile::getImageBytes());
  EXPECT_EQ(std::vector<std::string>{"MemoryImageFile::halveSize(): Halving texture size (original size: 5x3)"},
            capture.texts());
}

TEST(MemoryImageFile, DitheringToFifteenAndTwelveBits) {
  auto white15 = imageOf(1, 1, {0x12FFFFFF});
  white15->ditherDiffusion15bpp();
  // Five bits per channel leave multiples of 8, so 0xFF becomes 0xF8; with four bits the step is
  // 16 and it becomes 0xF0. Alpha is not dithered and keeps its odd value in both.
  EXPECT_EQ(0x12F8F8F8u, white15->getPixels()[0]);
  auto white12 = imageOf(1, 1, {0x34FFFFFF});
  white12->ditherDiffusion12bpp();
  EXPECT_EQ(0x34F0F0F0u, white12->getPixels()[0]);

  // A column carries the error down through the fold at the row's start: 7 gives 0, then
  // 7 + (105 >> 4) = 13 gives 8, then 7 + (75 >> 4) = 11 gives 8.
  auto column15 = imageOf(1, 3, {0xFF070707, 0x00070707, 0x80070707});
  column15->ditherDiffusion15bpp();
  EXPECT_EQ((std::vector<std::uint32_t>{0xFF000000, 0x00080808, 0x80080808}), pixelsOf(*column15));
  // The same path with steps of 16: 15 gives 0 with error 15, then 15 + (225 >> 4) = 29 gives 16
  // with error 13, then 15 + (195 >> 4) = 27 gives 16.
  auto column12 = imageOf(1, 3, {0xFF0F0F0F, 0xFF0F0F0F, 0xFF0F0F0F});
  column12->ditherDiffusion12bpp();
  EXPECT_EQ((std::vector<std::uint32_t>{0xFF000000, 0xFF101010, 0xFF101010}), pixelsOf(*column12));

  // 12 bits: the first slot of the second row collects 75 + 45 + 105 + 45 = 270 and wraps to 14,
  // so a black pixel stays black (it would be 16 without the wrap).
  auto wrap12 = imageOf(2, 2, {0xFF0F0F0F, 0xFF090909, 0xFF000000, 0xFF000000});
  wrap12->ditherDiffusion12bpp();
  EXPECT_EQ((std::vector<std::uint32_t>{0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000}), pixelsOf(*wrap12));

  // A flat grey becomes a scatter of the two nearest levels; the error shifted out of the
  // accumulators keeps the mean a little below the grey.
  auto grey = std::make_unique<MemoryImageFile>(64, 64);
  // 4 lies midway between the levels 0 and 8, so about half of the pixels should come out at each.
  std::fill(grey->getPixels(), grey->getPixels() + 64 * 64, 0xFF040404u);
  grey->ditherDiffusion15bpp();
  int sum = 0;
  for (std::uint32_t pixel : pixelsOf(*grey)) {
    ASSERT_TRUE((pixel & 0xFF) == 0 || (pixel & 0xFF) == 8) << std::hex << pixel;
    // The channels start equal and have separate but identical errors, so green must match blue in
    // each pixel.
    ASSERT_EQ(pixel & 0xFF, (pixel >> 8) & 0xFF);
    sum += pixel & 0xFF;
  }
  EXPECT_NEAR(4.0, sum / 4096.0, 0.6);
}

TEST(MemoryImageFile, ClearFillsTheRectangleClippedToTheImage) {
  auto image = imageOf(3, 2, kSixPixels);
  // The bottom of 5 is cut to the height 2 and the right of 9 to the width 3, leaving columns 1
  // and 2 of both rows.
  const Rect right{1, 0, 5, 9};  // left, top, bottom, right: reaches past the image
  // With true the fill is transparent white, 0x00FFFFFF; with false it is zero. A null rectangle,
  // as used below, stands for the whole image.
  image->clear(&right, true);
  EXPECT_EQ((std::vector<std::uint32_t>{0x80FF0000, 0x00FFFFFF, 0x00FFFFFF, 0x12345678, 0x00FFFFFF, 0x00FFFFFF}),
            pixelsOf(*image));
  image->clear(nullptr, false);
  EXPECT_EQ(std::vector<std::uint32_t>(6, 0), pixelsOf(*image));
}

TEST(MemoryImageFile, BlitCopiesPixelsUnblendedAndChecksBothRectangles) {
  auto source = imageOf(3, 2, kSixPixels);
  auto target = std::make_unique<MemoryImageFile>(4, 3);
  target->clear(nullptr, false);
  const Rect rightColumn{2, 0, 2, 3};
  const Point at{3, 1};
  // The one-pixel-wide column lands at x = 3, y = 1 and 2, that is at indices 1 * 4 + 3 = 7 and 2
  // * 4 + 3 = 11. Its first pixel has alpha 0 and would vanish if the copy blended.
  target->blit(*source, &rightColumn, &at);
  EXPECT_EQ((std::vector<std::uint32_t>{0, 0, 0, 0, 0, 0, 0, 0x000000FF, 0, 0, 0, 0x7F010203}), pixelsOf(*target));

  // Null arguments mean the whole source, placed at the top left corner. Source index 4 is row 1,
  // column 1, which in the four-wide target is index 5.
  target->blit(*source, nullptr, nullptr);
  EXPECT_EQ(kSixPixels[4], target->getPixels()[4 + 1]);

  // Bottom 3 exceeds the source height of 2. Unlike clear, blit doesn't clip: a rectangle that
  // doesn't fit is a fatal error.
  const Rect outsideSource{1, 0, 3, 3};
  try {
    target->blit(*source, &outsideSource, nullptr);
    FAIL() << "a rectangle below the source was copied";
  } catch (const FatalError& e) {
    EXPECT_THAT(e.what(), HasSubstr("Statement: sourceRect->left >= 0 && sourceRect->top >= 0 && "
                                    "sourceRect->right <= sourceData->width && sourceRect->bottom <= "
                                    "sourceData->height"));
  }
  // 2 + 3 columns would end at 5, past the target width of 4.
  const Point tooFar{2, 0};
  try {
    target->blit(*source, nullptr, &tooFar);
    FAIL() << "a copy past the target's right edge was made";
  } catch (const FatalError& e) {
    EXPECT_THAT(e.what(), HasSubstr("Statement: destPoint->x >= 0 && destPoint->y >= 0 && destPoint->x + "
                                    "sourceRect->width() <= width && destPoint->y + sourceRect->height() <= height"));
  }
}

TEST(MemoryImageFile, BlankImagesAreCountedWhileTheyLive) {
  const std::int64_t before = MemoryImageFile::getImageBytes();
  {
    // The inner scope ends the image's life before the second reading, which must be back at the
    // starting count.
    MemoryImageFile image(16, 8);
    EXPECT_TRUE(image.bHasAlpha);
    EXPECT_TRUE(image.fileName.empty());
    EXPECT_EQ(before + 16 * 8 * 4, MemoryImageFile::getImageBytes());
  }
  EXPECT_EQ(before, MemoryImageFile::getImageBytes());
}

TEST(MemoryImageFile, FileImagesDeferPurgeAndDecodeAgain) {
  testsupport::TempFolder folder;
  testsupport::writeFile(folder.path() / "ship.tga", makeTga(3, 2, kSixPixels));
  testsupport::InstalledFileManager files(false, false);
  // The deferral needs both this setting and the image's own flag; the later part of the test
  // switches the setting off to show it.
  files->bEnableDelayedLoad = true;
  const std::int64_t before = MemoryImageFile::getImageBytes();

  MemoryImageFile image(MemoryImageFile::IMAGE_DEFERRED, folder / "ship.tga");
  EXPECT_EQ(nullptr, image.getPixels());
  EXPECT_EQ(folder / "ship.tga", image.fileName);
  // This is what first decodes the deferred image, and it does so again after a purge, reading
  // from the file named at construction.
  image.unpurge();
  EXPECT_EQ(kSixPixels, pixelsOf(image));
  EXPECT_FALSE(image.isLoaded());  // the file bytes go once decoded
  EXPECT_EQ(before + 24, MemoryImageFile::getImageBytes());

  // The pair (3, 2) leaves the pixels in place, while (2, 1) drops them just as a purge does.
  image.onXAFmodeChange(3, 2);
  EXPECT_NE(nullptr, image.getPixels());
  image.onXAFmodeChange(2, 1);
  EXPECT_EQ(nullptr, image.getPixels());
  EXPECT_EQ(before, MemoryImageFile::getImageBytes());
  image.unpurge();
  EXPECT_EQ(kSixPixels, pixelsOf(image));

  // Without delayed loading the flag changes nothing: the pixels are there at once.
  files->bEnableDelayedLoad = false;
  MemoryImageFile eager(MemoryImageFile::IMAGE_DEFERRED, folder / "ship.tga");
  EXPECT_EQ(kSixPixels, pixelsOf(eager));

  // A missing file is the file manager's fatal error, deferred or not.
  files->bEnableDelayedLoad = true;
  // Deferring puts off the pixels, not the discovery of a missing file: the constructor itself
  // throws.
  EXPECT_THROW(MemoryImageFile(MemoryImageFile::IMAGE_DEFERRED, folder / "none.tga"), FatalError);

  // Blank images and images of bytes in memory have no file to return to.
  MemoryImageFile blank(2, 2);
  blank.purge();
  blank.onXAFmodeChange(2, 1);
  EXPECT_NE(nullptr, blank.getPixels());
  auto inMemory = decodeAs(u"memory.tga", makeTga(1, 1, {5}));
  inMemory->purge();
  EXPECT_NE(nullptr, inMemory->getPixels());
}

// A TGA read through the file manager becomes its image in the file's own memory: the same pixels
// as the bytes decoded from memory, for any row count and an image ID of any length before the
// pixels, and the file's bytes are no longer counted as loaded.
TEST(MemoryImageFile, TgaFilesReadThroughTheFileManagerGiveThePixelsOfTheirBytes) {
  struct Case {
    const char* name;
    int width, height, idLength;
  };
  // TGA rows are stored from the bottom up, so they have to be reversed within one buffer: an odd
  // count has a middle row that stays put, and an even count has none. 255 is the longest ID that
  // the one-byte length can state. An image of 0 x 0 is accepted here, although the BMP reader
  // refuses empty sizes.
  const Case cases[] = {
      {"one pixel", 1, 1, 0},          {"odd rows", 2, 3, 0}, {"even rows and an id", 3, 4, 3},
      {"one row, long id", 5, 1, 255}, {"empty", 0, 0, 1},
  };
  testsupport::TempFolder folder;
  testsupport::InstalledFileManager files(false, false);
  const std::int64_t loadedBefore = SourceData::getLoadedByteCount();
  for (const Case& c : cases) {
    std::vector<std::uint32_t> pixels;
    // There are at most 12 pixels, so the last is 0x0C182430: no byte overflows into its
    // neighbour, and each pixel differs from the others.
    for (int i = 0; i < c.width * c.height; ++i) pixels.push_back(0x01020304u * static_cast<std::uint32_t>(i + 1));
    Bytes tga = makeTga(c.width, c.height, pixels);
    tga[0] = static_cast<std::uint8_t>(c.idLength);
    tga.insert(tga.begin() + 18, static_cast<std::size_t>(c.idLength), std::uint8_t{'#'});
    testsupport::writeFile(folder.path() / "sheet.tga", tga);
    MemoryImageFile image(0, folder / "sheet.tga");
    EXPECT_EQ(c.width, image.width) << c.name;
    EXPECT_EQ(c.height, image.height) << c.name;
    EXPECT_TRUE(image.bHasAlpha) << c.name;
    EXPECT_EQ(pixels, pixelsOf(image)) << c.name;
    EXPECT_EQ(pixelsOf(*decodeAs(u"sheet.tga", tga)), pixelsOf(image)) << c.name;
    EXPECT_FALSE(image.isLoaded()) << c.name;
    // Checked while the image is still alive, so the count drops because the image took over the
    // memory, not because it was destroyed.
    EXPECT_EQ(loadedBefore, SourceData::getLoadedByteCount()) << c.name;
  }
  // A damaged file read this way is refused as from memory.
  Bytes truncated = makeTga(2, 2, {1, 2, 3, 4});
  // One byte short of the 16 that 2 x 2 pixels need.
  truncated.pop_back();
  testsupport::writeFile(folder.path() / "cut.tga", truncated);
  try {
    MemoryImageFile image(0, folder / "cut.tga");
    ADD_FAILURE() << "a truncated file was read";
  } catch (const FatalError& e) {
    EXPECT_THAT(e.what(), HasSubstr("TGA is truncated."));
  }
}

// A failed save is reported by the return value alone; a fatal error would leave the test as an
// exception. The savers don't create the missing folder either.
TEST(MemoryImageFile, UnwritableFilesAreSkippedQuietly) {
  auto image = imageOf(3, 2, kSixPixels);
  const UString folder = getUserDataFolder() + u"no-such-folder/";
  EXPECT_FALSE(image->saveTGA(folder + u"a.tga"));
  EXPECT_FALSE(image->saveBMP(folder + u"a.bmp"));
  EXPECT_FALSE(image->saveJPG(60, folder + u"a.jpg"));
  EXPECT_FALSE(fileExists(folder + u"a.tga"));
}

}  // namespace
