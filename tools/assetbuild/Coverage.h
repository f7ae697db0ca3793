#pragma once
// A greyscale coverage image, rows from the top: the ink of one glyph or icon before it becomes
// white pixels (and, for the outlined font, a black edge) on a font page.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace fontbuild {

struct Coverage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> alpha;  // width × height

  Coverage() = default;
  Coverage(int w, int h) : width(w), height(h), alpha(static_cast<std::size_t>(w) * h, 0) {}

  std::uint8_t at(int x, int y) const {
    return x < 0 || y < 0 || x >= width || y >= height ? 0 : alpha[static_cast<std::size_t>(y) * width + x];
  }
  // Keeps the stronger ink where two marks meet.
  void merge(int x, int y, std::uint8_t value) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t& target = alpha[static_cast<std::size_t>(y) * width + x];
    target = std::max(target, value);
  }
  bool isBlank() const {
    return std::all_of(alpha.begin(), alpha.end(), [](std::uint8_t a) { return a == 0; });
  }
};

}  // namespace fontbuild
