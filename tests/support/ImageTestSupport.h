#pragma once
// Image files made byte by byte for the reader tests, and decoding of bytes into a MemoryImageFile.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "render/MemoryImageFile.h"

namespace imagetest {

using Bytes = std::vector<std::uint8_t>;

inline void putU16(Bytes& bytes, std::size_t at, std::uint32_t value) {
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

inline void putU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  putU16(bytes, at, value);
  putU16(bytes, at + 2, value >> 16);
}

// A 32-bit uncompressed TGA with rows from the bottom; pixels are given from the top row.
inline Bytes makeTga(int width, int height, const std::vector<std::uint32_t>& pixels) {
  Bytes bytes(18 + std::size_t(width) * height * 4, 0);
  bytes[2] = 2;
  putU16(bytes, 12, width);
  putU16(bytes, 14, height);
  bytes[16] = 32;
  bytes[17] = 0x08;
  std::size_t at = 18;
  for (int row = height - 1; row >= 0; --row)
    for (int x = 0; x < width; ++x, at += 4) putU32(bytes, at, pixels[std::size_t(row) * width + x]);
  return bytes;
}

// A 24-bit BMP with rows from the bottom padded to four bytes; pixels are given from the top row.
inline Bytes makeBmp(int width, int height, const std::vector<std::uint32_t>& pixels) {
  const int stride = (width * 3 + 3) / 4 * 4;
  Bytes bytes(54 + std::size_t(stride) * height, 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  putU32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
  putU32(bytes, 10, 54);
  putU32(bytes, 14, 40);
  putU32(bytes, 18, width);
  putU32(bytes, 22, height);
  putU16(bytes, 26, 1);
  putU16(bytes, 28, 24);
  for (int i = 0; i < height; ++i)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel = pixels[std::size_t(height - 1 - i) * width + x];
      std::size_t at = 54 + std::size_t(i) * stride + std::size_t(x) * 3;
      bytes[at] = static_cast<std::uint8_t>(pixel);
      bytes[at + 1] = static_cast<std::uint8_t>(pixel >> 8);
      bytes[at + 2] = static_cast<std::uint8_t>(pixel >> 16);
    }
  return bytes;
}

// A JPEG of the given components (1 grey, 3 RGB) at quality 95; samples row by row.
inline Bytes makeJpeg(int width, int height, int components, const std::vector<std::uint8_t>& samples) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  jpeg_mem_dest(&info, &out, &outSize);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPLE*>(samples.data()) + std::size_t(info.next_scanline) * width * components;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  Bytes bytes(out, out + outSize);
  jpeg_destroy_compress(&info);
  std::free(out);
  return bytes;
}

// An image decoded from bytes as if read from a file of that name.
inline std::unique_ptr<MemoryImageFile> decodeAs(const std::u16string& name, const Bytes& bytes, int flags = 0) {
  return std::make_unique<MemoryImageFile>(flags, name, bytes.data(), static_cast<int>(bytes.size()));
}

inline std::vector<std::uint32_t> pixelsOf(const MemoryImageFile& image) {
  if (!image.getPixels()) return {};
  return std::vector<std::uint32_t>(image.getPixels(), image.getPixels() + std::size_t(image.width) * image.height);
}

}  // namespace imagetest
