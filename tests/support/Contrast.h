#pragma once
// How well one colour reads against another: relative luminance (sRGB) and the contrast ratio of
// two luminances, (lighter + 0.05) / (darker + 0.05). Texts must read at 4.5:1 or better.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace contrasttest {

constexpr double LEAST_READABLE = 4.5;

// Relative luminance of an 0xAARRGGBB (or 0xRRGGBB) colour.
inline double luminance(std::uint32_t argb) {
  const auto linear = [](std::uint32_t channel) {
    const double c = static_cast<double>(channel & 255u) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(argb >> 16) + 0.7152 * linear(argb >> 8) + 0.0722 * linear(argb);
}

// The contrast ratio of two luminances.
inline double contrast(double first, double second) {
  return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The contrast ratio of two colours.
inline double colourContrast(std::uint32_t first, std::uint32_t second) {
  return contrast(luminance(first), luminance(second));
}

}  // namespace contrasttest
