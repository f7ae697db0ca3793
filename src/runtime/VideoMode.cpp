#include "runtime/VideoMode.h"

#include <cmath>

#include "core/TextFormat.h"

namespace {

// The common display ratios, tested in this order. The constants are the truncated decimals the
// option screens have always matched against (1.33, not 4/3).
struct KnownAspect {
  float ratio;
  std::int32_t x;
  std::int32_t y;
};

constexpr KnownAspect KNOWN_ASPECTS[] = {
    {1.25f, 5, 4}, {1.33f, 4, 3}, {1.5f, 3, 2}, {1.6f, 16, 10}, {1.66f, 5, 3}, {1.77f, 16, 9},
};

constexpr float ASPECT_TOLERANCE = 0.01f;

}  // namespace

VideoMode::VideoMode(std::int32_t width, std::int32_t height)
    : width(width), height(height), aspectX(width), aspectY(height) {
  if (height <= 0) return;
  const float ratio = static_cast<float>(width) / static_cast<float>(height);
  for (const KnownAspect& known : KNOWN_ASPECTS) {
    if (std::fabs(ratio - known.ratio) < ASPECT_TOLERANCE) {
      aspectX = known.x;
      aspectY = known.y;
      return;
    }
  }
  const std::int32_t whole = width / height;
  if (std::fabs(ratio - static_cast<float>(whole)) < ASPECT_TOLERANCE) {
    aspectX = whole;
    aspectY = 1;
  }
}

UString VideoMode::describe() const {
  if (aspectX == width) return formatString(u"%dx%d", width, height);
  return formatString(u"%dx%d (%d:%d)", width, height, aspectX, aspectY);
}
