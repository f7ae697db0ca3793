#pragma once
// A 32-bit image in memory, A8R8G8B8 pixels in rows from the top, with the writers of the three
// image files the engine saves: TGA with alpha, 24-bit BMP and JPEG. The screenshots of the
// graphics service are made of it, and the in-memory images of the renderer write through it.

#include <cstdint>
#include <span>
#include <vector>

#include "core/UString.h"

class PixelImage {
 public:
  PixelImage() = default;
  // An image of the size with every pixel 0.
  PixelImage(int width, int height);

  // --- size and pixels ---
  int getWidth() const { return width; }
  int getHeight() const { return height; }
  std::uint32_t* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
  const std::uint32_t* row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }
  std::uint32_t& at(int x, int y) { return row(y)[x]; }
  std::uint32_t at(int x, int y) const { return row(y)[x]; }
  std::span<std::uint32_t> data() { return pixels; }
  std::span<const std::uint32_t> data() const { return pixels; }
  // Sets every pixel to the colour.
  void clear(std::uint32_t color);

  // --- files ---
  // Each writer creates or truncates the file at path and returns true when the whole image was
  // written. A file that cannot be created, or a size the format cannot hold, writes nothing.
  // TGA: 18-byte header (true colour, 32 bits, 8 alpha bits, bottom-left origin), then the rows
  // from the bottom up as blue, green, red, alpha.
  bool saveTGA(const UString& path) const;
  // BMP: 54 bytes of headers, then the rows from the bottom up as blue, green, red, each row padded
  // with zeros to a multiple of 4 bytes; alpha is dropped.
  bool saveBMP(const UString& path) const;
  // JPEG of the given quality (0 to 100) through libjpeg, as red, green and blue; alpha is dropped.
  // An empty image, or one wider or taller than libjpeg takes, writes nothing.
  bool saveJPG(int quality, const UString& path) const;

  // The row length of a BMP file of the width, padding included.
  static std::uint32_t bmpStride(int width);

 private:
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};
