#pragma once
// An integer pixel position.

#include <cstdint>

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;

  constexpr bool operator==(const Point& other) const = default;
};
