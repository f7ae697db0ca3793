/*
 * Builds and animates a textured ribbon of vertex pairs. The constructor sizes the buffer, layout
 * stores each point's resting x and u, and writeVertices derives the moving vertices from those
 * stored values, so the wobble does not pile up in them. Run layout before writeVertices: until
 * then bulge is zero, and so are the x and u of the points.
 */
#include "effects/BeamStrip.h"

#include <cmath>

#include "core/ErrorManager.h"
#include "render/Quad.h"
#include "render/Texture.h"

namespace {

constexpr float PI = 3.1415927f;
// Where a strip's vertices wait for the first setShape: off to the side, all in one point.
constexpr float PARKED = -1.0f;

}  // namespace

BeamStrip::BeamStrip(Texture* texture, std::int32_t pairCount) : points(static_cast<std::size_t>(pairCount)) {
  // pointParameter divides by the number of pairs less one, so a single pair would divide by zero.
  XAF_ASSERT(pairCount >= 2 && !texture->skins.empty());
  bSkipVisibility = true;
  const auto* skin = dynamic_cast<const Quad*>(texture->skins[0].get());
  XAF_ASSERT(skin != nullptr);
  strip = new Quad();
  strip->pTexture = texture;
  strip->setSourceRect(skin->sourceRect);
  skinWidth = strip->width;
  skinHeight = strip->height;
  u0 = strip->texCoords.uMin;
  u1 = strip->texCoords.uMax;
  VertexBuffer& buffer = strip->vertexBuffer;
  buffer.resize(2 * pairCount);
  for (std::int32_t i = 0; i < buffer.vertices; ++i)
    buffer.vertexData[i] = Vertex{
        PARKED, PARKED, 0.0f, UColor(0xffffffff), -1.0f, i % 2 == 0 ? strip->texCoords.vMin : strip->texCoords.vMax};
  buffer.upload();
  bOwnsSkin = true;
  pSkin = strip;
  updateXform();
}

void BeamStrip::layout(float length) {
  // With a skin 64 wide and a length of 128, k is 2: bulge becomes 1.5 and u runs over two skin
  // widths. A skin of zero width gives k 0 instead of a division by zero.
  const float k = skinWidth == 0.0f ? 0.0f : length / skinWidth;
  bulge = 0.5f + 0.5f * k;
  const float uEnd = u0 + k * (u1 - u0);
  strip->width = length;
  strip->height = skinHeight;
  Vertex* v = strip->vertexBuffer.vertexData.get();
  for (std::size_t i = 0; i < points.size(); ++i) {
    const float t = pointParameter(static_cast<std::int32_t>(i));
    Point& p = points[i];
    p.x = length / 2 - length * t;
    p.u = u0 + t * (uEnd - u0);
    v[2 * i].x = v[2 * i + 1].x = p.x;
    v[2 * i].u = v[2 * i + 1].u = p.u;
  }
  strip->setAnchor(4);
  bShaped = true;
  updateXform();
}

void BeamStrip::writeVertices(double dt, float uShift, bool bMoveX) {
  Vertex* v = strip->vertexBuffer.vertexData.get();
  for (std::size_t i = 0; i < points.size(); ++i) {
    Point& p = points[i];
    // The ends are half as thick as the skin; the middle swells with the strip's length.
    const float h =
        0.5f * skinHeight * (0.5f + 0.5f * bulge * std::sin(PI * pointParameter(static_cast<std::int32_t>(i))));
    p.phase = static_cast<float>(p.phase + p.speed * dt);
    Vertex& top = v[2 * i];
    Vertex& bottom = v[2 * i + 1];
    // Without bMoveX the vertices keep the x already in the buffer.
    if (bMoveX) top.x = bottom.x = p.x + p.radius * std::cos(p.phase);
    const float centre = p.offset + p.radius * std::sin(p.phase);
    top.y = centre + h;
    bottom.y = centre - h;
    top.u = bottom.u = p.u + uShift;
  }
  strip->vertexBuffer.upload();
}
