#pragma once
// The canvas of the network statistics overlay: its texts written with a bitmap font, its lines
// drawn through a temporary vertex buffer with an identity world transform, in the current camera.
// The game's roles hand one to NetRole::dumpStatistics with their debug font.

#include "net/StatisticsCanvas.h"

class FontQuad;

class FontQuadCanvas : public StatisticsCanvas {
 public:
  explicit FontQuadCanvas(FontQuad& font) : font(font) {}

  void drawText(float x, float y, float z, UColor color, std::int32_t flags, const UString& text) override;
  void drawRectOutline(float x0, float y0, float x1, float y1, UColor color) override;
  void drawLineStrip(const std::vector<Point>& points, UColor color) override;

 private:
  FontQuad& font;
};
