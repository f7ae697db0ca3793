#pragma once
// A frame that stretches a source skin to any size while its four borders keep their size: four
// columns and four rows of vertices in three triangle strips of eight (top, middle and bottom
// rows), 24 vertices in all. Every owner calls setBorders right after construction and may then
// call setSize with the size it needs.

#include <cstdint>

#include "core/UVRect.h"
#include "render/Quad.h"
#include "render/Skin.h"

class NinePatchFrame : public Skin {
 public:
  static constexpr std::int32_t VERTICES = 24;
  static constexpr std::int32_t STRIP_VERTICES = 8;

  // A frame of the source (not owned) with its 24 vertices, undefined until the first setSize.
  explicit NinePatchFrame(Quad* source);

  // --- virtual operations ---
  // Vertex 0's colour := color in memory only, then the three strips with the source's texture,
  // or only the middle one (one draw call) when the top and bottom borders are both 0.
  void draw(UColor color) override;
  // setSize with the size of the source's texture rectangle.
  virtual void fitToSourceRect();

  // --- shape ---
  // Border widths in local units (source pixels). The inner texture rectangle is the source's
  // rectangle shrunk by the borders in file pixels (times the engine's hq2x); then fitToSourceRect.
  void setBorders(std::int32_t left, std::int32_t top, std::int32_t bottom, std::int32_t right);
  // The frame's size (the source's width or height for a size of 0 or less) and its vertices;
  // uploads once.
  void setSize(float newWidth, float newHeight);

  Quad* pSource;  // not owned
  UVRect innerTexCoords{0.0f, 0.0f, 0.0f, 0.0f};
  std::int32_t borderLeft = 0;
  std::int32_t borderTop = 0;
  std::int32_t borderBottom = 0;
  std::int32_t borderRight = 0;
};
