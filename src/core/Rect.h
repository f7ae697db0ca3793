#pragma once
// A rectangle of whole pixels or screen units. The fields are in the engine's order: left, top,
// bottom, right; right and bottom are exclusive.

#include <cstdint>

struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t bottom = 0;
  std::int32_t right = 0;

  std::int32_t width() const { return right - left; }
  std::int32_t height() const { return bottom - top; }
  bool operator==(const Rect&) const = default;
};
