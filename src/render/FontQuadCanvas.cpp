/*
 * Passes texts to the bitmap font and outlines and line strips to the free drawing functions,
 * converting the strip's points to vertices on the way.
 */
#include "render/FontQuadCanvas.h"

#include "render/Context.h"
#include "render/FontQuad.h"
#include "render/Vertex.h"

void FontQuadCanvas::drawText(float x, float y, float z, UColor color, std::int32_t flags, const UString& text) {
  font.drawTextAt(x, y, z, color, flags, text);
}

// The leading :: is needed: the member hides the free function of the same name and would call
// itself.
void FontQuadCanvas::drawRectOutline(float x0, float y0, float x1, float y1, UColor color) {
  ::drawRectOutline(x0, y0, x1, y1, color);
}

void FontQuadCanvas::drawLineStrip(const std::vector<Point>& points, UColor color) {
  // A line needs two points; n points give n - 1 joined segments, and the strip is not closed.
  if (points.size() < 2) return;
  std::vector<Vertex> strip;
  strip.reserve(points.size());
  for (const Point& point : points) strip.push_back(Vertex{point.x, point.y, 0.0f, color, 0.0f, 0.0f});
  drawImmediate(strip.data(), static_cast<std::int32_t>(strip.size()), PRIMITIVE_LINESTRIP);
}
