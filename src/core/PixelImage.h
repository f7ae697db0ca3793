#pragma once
// A 32-bit image in memory, A8R8G8B8 pixels in rows from the top, with the writers of the three
// image files the engine saves: TGA with alpha, 24-bit BMP and JPEG. The screenshots of the
// graphics service are made of it, and the in-memory images of the renderer write through it.

#include <cstdint>
#include <memory>
#include <span>

#include "core/UString.h"

class PixelImage {
 public:
  // No image: no size and no pixels.
  PixelImage() = default;
  // An image of the size with every pixel 0.
  PixelImage(int width, int height);
  // An image of the size whose pixels are left for the caller to write, every one of them (a
  // decoder that fills the whole image saves the clearing pass).
  static PixelImage uninitialised(int width, int height);
  // An image of the size made of words that hold at least width × height pixels, rows from the
  // top, taken over as they are.
  static PixelImage adopt(int width, int height, std::unique_ptr<std::uint32_t[]> words);
  PixelImage(const PixelImage& other);
  PixelImage& operator=(const PixelImage& other);
  // The other image is left without pixels.
  PixelImage(PixelImage&& other) noexcept;
  PixelImage& operator=(PixelImage&& other) noexcept;

  // --- size and pixels ---
  int getWidth() const { return width; }
  int getHeight() const { return height; }
  // False for no image (and after a move); an image made with a size has pixels, even of size 0.
  bool hasPixels() const { return pixels != nullptr; }
  std::uint32_t* row(int y) { return pixels.get() + static_cast<std::size_t>(y) * width; }
  const std::uint32_t* row(int y) const { return pixels.get() + static_cast<std::size_t>(y) * width; }
  std::uint32_t& at(int x, int y) { return row(y)[x]; }
  std::uint32_t at(int x, int y) const { return row(y)[x]; }
  std::span<std::uint32_t> data() { return {pixels.get(), count()}; }
  std::span<const std::uint32_t> data() const { return {pixels.get(), count()}; }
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
  std::size_t count() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }

  int width = 0;
  int height = 0;
  std::unique_ptr<std::uint32_t[]> pixels;
};
