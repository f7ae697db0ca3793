#pragma once
// The box around the inked pixels of a 32-bit image, for the text tests: the box of every pixel a
// predicate calls ink, and how many there are.

#include <algorithm>
#include <climits>
#include <cstdint>

struct InkBox {
  int left = INT_MAX;
  int top = INT_MAX;
  int right = INT_MIN;   // exclusive
  int bottom = INT_MIN;  // exclusive
  long count = 0;
  long coverage = 0;  // the predicate's weights summed

  bool empty() const { return count == 0; }
};

// isInk(pixel) returns the pixel's ink weight; 0 is no ink.
template <typename IsInk>
InkBox findInk(const std::uint32_t* pixels, int width, int height, IsInk isInk) {
  InkBox box;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const long weight = isInk(pixels[static_cast<std::size_t>(y) * width + x]);
      if (weight == 0) continue;
      ++box.count;
      box.coverage += weight;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x + 1);
      box.bottom = std::max(box.bottom, y + 1);
    }
  return box;
}

// The blue byte: the coverage the font layer draws.
inline long blueInk(std::uint32_t pixel) { return static_cast<long>(pixel & 0xFF); }
// The alpha byte: the coverage a font cache row holds.
inline long alphaInk(std::uint32_t pixel) { return static_cast<long>(pixel >> 24); }
