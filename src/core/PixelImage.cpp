#include "core/PixelImage.h"

#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "core/FileStream.h"
#include "core/TextUtils.h"

namespace {

constexpr int TGA_HEADER_SIZE = 18;
constexpr int BMP_FILE_HEADER_SIZE = 14;
constexpr int BMP_INFO_HEADER_SIZE = 40;
constexpr int BMP_HEADER_SIZE = BMP_FILE_HEADER_SIZE + BMP_INFO_HEADER_SIZE;
static_assert(BMP_HEADER_SIZE == 54, "a BMP's pixels start after 54 bytes of headers");

// Little-endian fields into a byte buffer.
void put16(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

void put32(std::uint8_t* at, std::uint32_t value) {
  put16(at, value & 0xffff);
  put16(at + 2, value >> 16);
}

std::uint8_t red(std::uint32_t pixel) { return static_cast<std::uint8_t>(pixel >> 16); }
std::uint8_t green(std::uint32_t pixel) { return static_cast<std::uint8_t>(pixel >> 8); }
std::uint8_t blue(std::uint32_t pixel) { return static_cast<std::uint8_t>(pixel); }
std::uint8_t alpha(std::uint32_t pixel) { return static_cast<std::uint8_t>(pixel >> 24); }

// libjpeg reports errors through error_exit, which must not return: it jumps back to the writer.
struct JpegErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf escape;
};

void jpegErrorExit(j_common_ptr info) {
  JpegErrorManager* manager = reinterpret_cast<JpegErrorManager*>(info->err);
  std::longjmp(manager->escape, 1);
}

// The part of saveJPG that libjpeg may leave by longjmp: only trivially destructible locals here.
bool compressJpeg(std::FILE* file, const PixelImage& image, int quality, JSAMPLE* rowBuffer) {
  jpeg_compress_struct info;
  JpegErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = &jpegErrorExit;
  if (setjmp(errors.escape)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = static_cast<JDIMENSION>(image.getWidth());
  info.image_height = static_cast<JDIMENSION>(image.getHeight());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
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

PixelImage PixelImage::uninitialised(int width, int height) {
  PixelImage image;
  image.width = width > 0 ? width : 0;
  image.height = height > 0 ? height : 0;
  image.pixels = std::make_unique_for_overwrite<std::uint32_t[]>(image.count());
  return image;
}

PixelImage::PixelImage(const PixelImage& other) : width(other.width), height(other.height) {
  if (!other.pixels) return;
  pixels = std::make_unique_for_overwrite<std::uint32_t[]>(count());
  std::copy_n(other.pixels.get(), count(), pixels.get());
}

PixelImage& PixelImage::operator=(const PixelImage& other) {
  if (this != &other) *this = PixelImage(other);
  return *this;
}

PixelImage::PixelImage(PixelImage&& other) noexcept
    : width(std::exchange(other.width, 0)), height(std::exchange(other.height, 0)), pixels(std::move(other.pixels)) {}

PixelImage& PixelImage::operator=(PixelImage&& other) noexcept {
  width = std::exchange(other.width, 0);
  height = std::exchange(other.height, 0);
  pixels = std::move(other.pixels);
  return *this;
}

void PixelImage::clear(std::uint32_t color) { std::fill_n(pixels.get(), count(), color); }

std::uint32_t PixelImage::bmpStride(int width) { return (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u; }

bool PixelImage::saveTGA(const UString& path) const {
  if (width > 0xffff || height > 0xffff) return false;
  FileStream file(path, FileStream::MODE_WRITE);
  if (!file.isOpen()) return false;

  std::uint8_t header[TGA_HEADER_SIZE] = {};
  header[2] = 2;  // uncompressed true colour
  put16(header + 12, static_cast<std::uint32_t>(width));
  put16(header + 14, static_cast<std::uint32_t>(height));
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
  const std::uint64_t fileSize = BMP_HEADER_SIZE + stride * static_cast<std::uint64_t>(height);
  if (fileSize > 0xffffffffu) return false;
  FileStream file(path, FileStream::MODE_WRITE);
  if (!file.isOpen()) return false;

  std::uint8_t header[BMP_HEADER_SIZE] = {};
  header[0] = 'B';
  header[1] = 'M';
  put32(header + 2, static_cast<std::uint32_t>(fileSize));
  put32(header + 10, BMP_HEADER_SIZE);
  std::uint8_t* info = header + BMP_FILE_HEADER_SIZE;
  put32(info + 0, BMP_INFO_HEADER_SIZE);
  put32(info + 4, static_cast<std::uint32_t>(width));
  put32(info + 8, static_cast<std::uint32_t>(height));
  put16(info + 12, 1);   // planes
  put16(info + 14, 24);  // bits per pixel; compression, sizes and colour counts stay 0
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
  std::vector<JSAMPLE> rowBuffer(static_cast<std::size_t>(width) * 3 + 3);
  bool bWritten = compressJpeg(file, *this, quality, rowBuffer.data());
  if (std::fclose(file) != 0) bWritten = false;
  return bWritten;
}
