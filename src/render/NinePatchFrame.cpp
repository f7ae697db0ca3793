/*
 * Builds the frame's vertices from two texture rectangles, the source's outer one and an inner one
 * that setBorders derives. setBorders then reaches setSize through fitToSourceRect, and each later
 * setSize rebuilds and uploads all vertices, so draw only has to issue the strips.
 */
#include "render/NinePatchFrame.h"

#include "core/ErrorManager.h"
#include "render/Texture.h"
#include "runtime/Xaf.h"

NinePatchFrame::NinePatchFrame(Quad* source) : pSource(source) {
  XAF_ASSERT(source != nullptr);
  vertexBuffer.resize(VERTICES);
}

void NinePatchFrame::setBorders(std::int32_t left, std::int32_t top, std::int32_t bottom, std::int32_t right) {
  borderLeft = left;
  borderTop = top;
  borderBottom = bottom;
  borderRight = right;
  XAF_ASSERT(pSource->pTexture != nullptr);
  // With hq2x at 2, a border of 4 cuts 8 pixels off the texture rectangle but stays 4 units wide
  // on the frame.
  const std::int32_t k = xaf ? xaf->hq2x : 1;
  const Rect& outer = pSource->sourceRect;
  innerTexCoords = pSource->pTexture->calcUV(
      Rect{outer.left + k * left, outer.top + k * top, outer.bottom - k * bottom, outer.right - k * right});
  fitToSourceRect();
}

void NinePatchFrame::fitToSourceRect() {
  const auto [sourceRectWidth, sourceRectHeight] = pSource->getSourceRectSize();
  setSize(sourceRectWidth, sourceRectHeight);
}

void NinePatchFrame::setSize(float newWidth, float newHeight) {
  width = newWidth > 0.0f ? newWidth : pSource->width;
  height = newHeight > 0.0f ? newHeight : pSource->height;
  const UVRect& outer = pSource->texCoords;
  const UVRect& inner = innerTexCoords;
  // Width 100 with borders 10 left and 20 right gives columns at -50, -40, 30 and 50.
  const float columnX[4] = {-width / 2, -width / 2 + static_cast<float>(borderLeft),
                            width / 2 - static_cast<float>(borderRight), width / 2};
  const float columnU[4] = {outer.uMin, inner.uMin, inner.uMax, outer.uMax};
  const float rowY[4] = {height / 2, height / 2 - static_cast<float>(borderTop),
                         -height / 2 + static_cast<float>(borderBottom), -height / 2};
  const float rowV[4] = {outer.vMin, inner.vMin, inner.vMax, outer.vMax};
  Vertex* v = vertexBuffer.vertexData.get();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      // Even entries lie on the strip's upper edge, odd ones on its lower: strip 1, column 2 fills
      // vertices 12 and 13.
      v[STRIP_VERTICES * r + 2 * c] = Vertex{columnX[c], rowY[r], 0.0f, UColor(0xffffffffu), columnU[c], rowV[r]};
      v[STRIP_VERTICES * r + 2 * c + 1] =
          Vertex{columnX[c], rowY[r + 1], 0.0f, UColor(0xffffffffu), columnU[c], rowV[r + 1]};
    }
  vertexBuffer.upload();
}

void NinePatchFrame::draw(UColor color) {
  vertexBuffer.vertexData[0].color = color;
  if (borderTop != 0 || borderBottom != 0) {
    for (int r = 0; r < 3; ++r)
      vertexBuffer.draw(pSource->pTexture, PRIMITIVE_TRIANGLESTRIP, STRIP_VERTICES * r, STRIP_VERTICES);
  } else {
    // With both borders 0 the top and bottom strips have no height, so skipping them loses
    // nothing.
    vertexBuffer.draw(pSource->pTexture, PRIMITIVE_TRIANGLESTRIP, STRIP_VERTICES, STRIP_VERTICES);
  }
}
