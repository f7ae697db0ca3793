/*
 * Builds and copies 32-bit pixel images and writes them out as TGA, BMP or JPEG files. Width,
 * height and the pixel array are set together, since the pixel count used for allocating, copying
 * and clearing is computed from the two sizes. Each writer checks the size against its format
 * before opening the file, so a rejected size leaves a file already at the path untouched. The TGA
 * and BMP writers then send a header and one converted row at a time, stopping at the first failed
 * write, while the JPEG writer hands its rows to libjpeg through a helper that turns library
 * errors into a false result.
 */
#include "core/PixelImage.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "core/FileStream.h"
#include "core/JpegErrors.h"
#include "core/LittleEndian.h"
#include "core/TextUtils.h"

namespace {

constexpr int TGA_HEADER_SIZE = 18;
constexpr int BMP_FILE_HEADER_SIZE = 14;
constexpr int BMP_INFO_HEADER_SIZE = 40;
constexpr int BMP_HEADER_SIZE = BMP_FILE_HEADER_SIZE + BMP_INFO_HEADER_SIZE;
static_assert(BMP_HEADER_SIZE == 54, "a BMP's pixels start after 54 bytes of headers");

std::uint8_t red(std::uint32_t pixel) { return static_cast<std::uint8_t>(pixel >> 16); }
std::uint8_t green(std::uint32_t pixel) { return static_cast<std::uint8_t>(pixel >> 8); }
std::uint8_t blue(std::uint32_t pixel) { return static_cast<std::uint8_t>(pixel); }
std::uint8_t alpha(std::uint32_t pixel) { return static_cast<std::uint8_t>(pixel >> 24); }

// The part of saveJPG that libjpeg may leave by longjmp: only trivially destructible locals here.
bool compressJpeg(std::FILE* file, const PixelImage& image, int quality, JSAMPLE* rowBuffer) {
  jpeg_compress_struct info;
  JpegErrorManager errors{};
  // The error manager has to be in place before the compressor is created, because creation itself
  // can report an error.
  info.err = useJpegErrors(errors);
  // The first pass through setjmp yields 0 and goes on; a libjpeg error returns here with a
  // nonzero value. The compressor's memory is then released, while the FILE stays open for saveJPG
  // to close.
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = static_cast<JDIMENSION>(image.getWidth());
  info.image_height = static_cast<JDIMENSION>(image.getHeight());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that is set first. They also set a quality of their
  // own, so the requested quality has to follow them.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  // jpeg_write_scanlines advances next_scanline, which both ends the loop and picks the next
  // source row. JPEG takes rows from the top, the order the image holds them in, so none are
  // reversed here.
  while (info.next_scanline < info.image_height) {
    const std::uint32_t* source = image.row(static_cast<int>(info.next_scanline));
    for (int x = 0; x < image.getWidth(); ++x) {
      rowBuffer[x * 3 + 0] = red(source[x]);
      rowBuffer[x * 3 + 1] = green(source[x]);
      rowBuffer[x * 3 + 2] = blue(source[x]);
    }
    JSAMPROW rows[1] = {rowBuffer};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

PixelImage::PixelImage(int width, int height) : PixelImage(uninitialised(width, height)) { clear(0u); }

// A negative size counts as 0: -5 × 10 becomes 0 × 10 with a pixel count of 0. The array is still
// allocated then, so hasPixels() is true even for an empty image.
PixelImage PixelImage::uninitialised(int width, int height) {
  PixelImage image;
  image.width = width > 0 ? width : 0;
  image.height = height > 0 ? height : 0;
  image.pixels = std::make_unique_for_overwrite<std::uint32_t[]>(image.count());
  return image;
}

// Nothing here checks the length of the array, so the caller must pass one that covers width ×
// height words.
PixelImage PixelImage::adopt(int width, int height, std::unique_ptr<std::uint32_t[]> words) {
  PixelImage image;
  image.width = width > 0 ? width : 0;
  image.height = height > 0 ? height : 0;
  image.pixels = std::move(words);
  return image;
}

PixelImage::PixelImage(const PixelImage& other) : width(other.width), height(other.height) {
  if (!other.pixels) return;
  // count() reads the members already set by the initialiser list, so the new array matches the
  // copied size.
  pixels = std::make_unique_for_overwrite<std::uint32_t[]>(count());
  std::copy_n(other.pixels.get(), count(), pixels.get());
}

PixelImage& PixelImage::operator=(const PixelImage& other) {
  // The full copy is made first and then moved in, so a failed allocation leaves this image as it
  // was. The address test spares a pointless copy on self-assignment.
  if (this != &other) *this = PixelImage(other);
  return *this;
}

// The source's size drops to 0 along with its pixels, so its count() agrees with the null array
// and clear() or data() on it touch nothing.
PixelImage::PixelImage(PixelImage&& other) noexcept
    : width(std::exchange(other.width, 0)), height(std::exchange(other.height, 0)), pixels(std::move(other.pixels)) {}

// Moving an image onto itself keeps it whole: exchange returns the old size before it is stored
// back, and unique_ptr releases its array before taking it again.
PixelImage& PixelImage::operator=(PixelImage&& other) noexcept {
  width = std::exchange(other.width, 0);
  height = std::exchange(other.height, 0);
  pixels = std::move(other.pixels);
  return *this;
}

void PixelImage::clear(std::uint32_t color) { std::fill_n(pixels.get(), count(), color); }

// Adding 3 and clearing the low two bits rounds up to a multiple of 4. Width 5 gives 15 bytes,
// then 18, then 16; width 4 gives 12, which stays 12.
std::uint32_t PixelImage::bmpStride(int width) { return (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u; }

bool PixelImage::saveTGA(const UString& path) const {
  // The header stores each dimension in 16 bits, so 65535 is the largest that fits. It also keeps
  // a row at 262140 bytes or less, well within the int passed to write.
  if (width > 0xffff || height > 0xffff) return false;
  FileStream file(path, FileStream::MODE_WRITE);
  if (!file.isOpen()) return false;

  std::uint8_t header[TGA_HEADER_SIZE] = {};
  header[2] = 2;  // uncompressed true colour
  writeUInt16LE(header + 12, static_cast<std::uint16_t>(width));
  writeUInt16LE(header + 14, static_cast<std::uint16_t>(height));
  header[16] = 32;
  header[17] = 0x08;  // 8 alpha bits, rows from the bottom
  bool bWritten = file.write(header, sizeof header);

  std::vector<std::uint8_t> line(static_cast<std::size_t>(width) * 4);
  for (int y = height - 1; y >= 0 && bWritten; --y) {
    const std::uint32_t* source = row(y);
    for (int x = 0; x < width; ++x) {
      line[x * 4 + 0] = blue(source[x]);
      line[x * 4 + 1] = green(source[x]);
      line[x * 4 + 2] = red(source[x]);
      line[x * 4 + 3] = alpha(source[x]);
    }
    bWritten = file.write(line.data(), static_cast<int>(line.size()));
  }
  return bWritten;
}

bool PixelImage::saveBMP(const UString& path) const {
  const std::uint64_t stride = bmpStride(width);
  // The product is taken in 64 bits so that the limit test sees the true size: 40000 × 40000
  // pixels need 4,800,000,054 bytes, more than the 32-bit size field can hold. A 5 × 2 image needs
  // 54 + 16 × 2 = 86.
  const std::uint64_t fileSize = BMP_HEADER_SIZE + stride * static_cast<std::uint64_t>(height);
  if (fileSize > 0xffffffffu) return false;
  FileStream file(path, FileStream::MODE_WRITE);
  if (!file.isOpen()) return false;

  std::uint8_t header[BMP_HEADER_SIZE] = {};
  header[0] = 'B';
  header[1] = 'M';
  writeUInt32LE(header + 2, static_cast<std::uint32_t>(fileSize));
  writeUInt32LE(header + 10, BMP_HEADER_SIZE);
  std::uint8_t* info = header + BMP_FILE_HEADER_SIZE;
  writeUInt32LE(info + 0, BMP_INFO_HEADER_SIZE);
  writeUInt32LE(info + 4, static_cast<std::uint32_t>(width));
  // A positive height tells readers that the rows are stored from the bottom up, which matches the
  // loop below.
  writeUInt32LE(info + 8, static_cast<std::uint32_t>(height));
  writeUInt16LE(info + 12, 1);   // planes
  writeUInt16LE(info + 14, 24);  // bits per pixel; compression, sizes and colour counts stay 0
  bool bWritten = file.write(header, sizeof header);

  // One row at a time, the buffer as long as a row of this image (padding stays zero).
  std::vector<std::uint8_t> line(stride, 0);
  for (int y = height - 1; y >= 0 && bWritten; --y) {
    const std::uint32_t* source = row(y);
    for (int x = 0; x < width; ++x) {
      line[x * 3 + 0] = blue(source[x]);
      line[x * 3 + 1] = green(source[x]);
      line[x * 3 + 2] = red(source[x]);
    }
    bWritten = file.write(line.data(), static_cast<int>(line.size()));
  }
  return bWritten;
}

bool PixelImage::saveJPG(int quality, const UString& path) const {
  if (width <= 0 || height <= 0 || width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION) return false;
  std::FILE* file = std::fopen(toUtf8(path).c_str(), "wb");
  if (!file) return false;
  // The buffer lives here and not in compressJpeg, so a jump out of libjpeg never skips its
  // destructor.
  std::vector<JSAMPLE> rowBuffer(static_cast<std::size_t>(width) * 3 + 3);
  bool bWritten = compressJpeg(file, *this, quality, rowBuffer.data());
  // Closing flushes what stdio still buffers, so a full disk may show up only now; a failed close
  // therefore turns the result to false.
  if (std::fclose(file) != 0) bWritten = false;
  return bWritten;
}
