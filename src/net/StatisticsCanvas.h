#pragma once
// Where a role draws its network statistics overlay: texts placed by TextAlignFlags and lines in
// world coordinates with an identity world transform. The rendering subsystem gives one that
// writes with a bitmap font (FontQuadCanvas); the network code itself draws nothing.

#include <cstdint>
#include <vector>

#include "core/UColor.h"
#include "core/UString.h"

class StatisticsCanvas {
 public:
  struct Point {
    float x;
    float y;
  };

  virtual ~StatisticsCanvas() = default;

  // The text at the position, in the colour, placed on it by the alignment flags.
  virtual void drawText(float x, float y, float z, UColor color, std::int32_t flags, const UString& text) = 0;
  // The closed outline of the rectangle at depth 0.
  virtual void drawRectOutline(float x0, float y0, float x1, float y1, UColor color) = 0;
  // The points joined as one line strip at depth 0.
  virtual void drawLineStrip(const std::vector<Point>& points, UColor color) = 0;
};
