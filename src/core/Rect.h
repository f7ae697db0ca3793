#pragma once
// An integer pixel rectangle. The fields keep the engine's order: left, top, bottom, right; right
// and bottom are exclusive.

#include <cstdint>

struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t bottom = 0;
  std::int32_t right = 0;

  constexpr std::int32_t width() const { return right - left; }
  constexpr std::int32_t height() const { return bottom - top; }
  constexpr bool operator==(const Rect& other) const = default;
};
