/*
 * Builds strip and ring meshes out of vertex pairs and uploads them. A skin call first copies the
 * source's texture and rectangle and writes colour and v; a layout then writes the positions, and
 * may be repeated alone when the shape changes. Strips get their u in the layout, rings in
 * setSkinRing. The vertex buffer must already have the size that segmentCount implies, which the
 * asserts check.
 */
#include "render/SegmentedQuad.h"

#include <algorithm>
#include <cmath>

#include "core/ErrorManager.h"
#include "render/Texture.h"

namespace {

// The float constants the meshes are laid out with.
constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 6.2831855f;
constexpr UColor WHITE(0xffffffffu);

}  // namespace

// With 5 pairs the values are 0, 0.25, 0.5, 0.75 and 1; a single pair would divide by zero, so it
// gets 0.
float SegmentedQuad::stripParameter(std::int32_t i) const {
  return segmentCount - 1 == 0 ? 0.0f : static_cast<float>(i) / static_cast<float>(segmentCount - 1);
}

void SegmentedQuad::takeSourceRect(const Quad* source) {
  XAF_ASSERT(source != nullptr && source->pTexture != nullptr);
  pTexture = source->pTexture;
  texCoords = source->texCoords;
  std::tie(width, height) = getSourceRectSize();
}

void SegmentedQuad::setSkinStrip(const Quad* source) {
  XAF_ASSERT(vertexBuffer.vertices == 2 * segmentCount);
  takeSourceRect(source);
  Vertex* v = vertexBuffer.vertexData.get();
  for (std::int32_t i = 0; i < segmentCount; ++i) {
    v[2 * i].color = v[2 * i + 1].color = WHITE;
    v[2 * i].v = texCoords.vMin;
    v[2 * i + 1].v = texCoords.vMax;
  }
}

template <typename HalfWidth>
void SegmentedQuad::layoutStrip(float length, float newHeight, HalfWidth halfWidth) {
  XAF_ASSERT(vertexBuffer.vertices == 2 * segmentCount);
  width = length;
  height = newHeight;
  Vertex* v = vertexBuffer.vertexData.get();
  for (std::int32_t i = 0; i < segmentCount; ++i) {
    const float t = stripParameter(i);
    const float x = length / 2 - length * t;
    const float half = halfWidth(t);
    // Pixel-exact u follows x, so a longer strip shows more texture instead of stretching it: with
    // sourceWidth 64 and no offset, x = 32 gives 0.5. Otherwise u starts at uMax, because pair 0
    // is the right end.
    const float u = bPixelExact ? (x - texelOffset.x) / static_cast<float>(pTexture->sourceWidth)
                                : texCoords.uMax + (texCoords.uMin - texCoords.uMax) * t;
    Vertex& top = v[2 * i];
    Vertex& bottom = v[2 * i + 1];
    top.x = bottom.x = x;
    top.y = half;
    bottom.y = -half;
    top.z = bottom.z = 0.0f;
    top.u = bottom.u = u;
  }
  vertexBuffer.upload();
}

void SegmentedQuad::layoutTaperedStrip(float length, float widthLeft, float widthRight) {
  // Widths 4 left and 10 right give half widths 5 at t = 0, 3.5 halfway and 2 at t = 1; the height
  // is the larger width, 10.
  layoutStrip(length, widthRight > widthLeft ? widthRight : widthLeft,
              [&](float t) { return widthRight / 2 + (widthLeft / 2 - widthRight / 2) * t; });
}

void SegmentedQuad::layoutBulgingStrip(float length, float endWidth, float middleWidth) {
  // The sine is 0 at both ends and 1 at t = 0.5, so widths 4 and 10 give half widths 2, 5, 2.
  layoutStrip(length, std::max(endWidth, middleWidth),
              [&](float t) { return endWidth / 2 + (middleWidth / 2 - endWidth / 2) * std::sin(PI * t); });
}

void SegmentedQuad::setSkinRing(const Quad* source, float repeats) {
  XAF_ASSERT(vertexBuffer.vertices == 2 * segmentCount + 2);
  takeSourceRect(source);
  Vertex* v = vertexBuffer.vertexData.get();
  // Runs one past the last segment to include the closing pair: 6 segments and 3 repeats step u by
  // 0.5 up to 3.
  for (std::int32_t j = 0; j <= segmentCount; ++j) {
    const float u = segmentCount == 0 ? 0.0f : repeats * static_cast<float>(j) / static_cast<float>(segmentCount);
    v[2 * j].u = v[2 * j + 1].u = u;
    v[2 * j].color = v[2 * j + 1].color = WHITE;
    v[2 * j].v = texCoords.vMin;
    v[2 * j + 1].v = texCoords.vMax;
  }
  // Also uploads the u, v and colours written above.
  layoutRing(0.0f, 0.0f);
}

void SegmentedQuad::layoutRing(float radius1, float radius2) {
  XAF_ASSERT(vertexBuffer.vertices == 2 * segmentCount + 2);
  width = height = 2 * std::max(radius1, radius2);
  Vertex* v = vertexBuffer.vertexData.get();
  for (std::int32_t i = 0; i < segmentCount; ++i) {
    const float a = TWO_PI * static_cast<float>(i) / static_cast<float>(segmentCount);
    const float c = std::cos(a), s = std::sin(a);
    v[2 * i].x = radius1 * c;
    v[2 * i].y = radius1 * s;
    v[2 * i + 1].x = radius2 * c;
    v[2 * i + 1].y = radius2 * s;
    v[2 * i].z = v[2 * i + 1].z = 0.0f;
  }
  // The closing pair repeats pair 0's positions; its u runs on to the repeat count, so the
  // texture meets itself at the seam.
  Vertex& closeInner = v[2 * segmentCount];
  Vertex& closeOuter = v[2 * segmentCount + 1];
  if (segmentCount > 0) {
    closeInner.x = v[0].x;
    closeInner.y = v[0].y;
    closeOuter.x = v[1].x;
    closeOuter.y = v[1].y;
  } else {
    // Without segments the closing pair is pair 0 itself, so there is nothing to copy from and it
    // collapses to the centre.
    closeInner.x = closeInner.y = closeOuter.x = closeOuter.y = 0.0f;
  }
  closeInner.z = closeOuter.z = 0.0f;
  vertexBuffer.upload();
}
