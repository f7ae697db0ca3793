/*
 * Turns a pixel rectangle of a texture into four vertices centred on the local origin.
 * setSourceRect drives the chain: the rectangle becomes texCoords, these give a size in source
 * pixels, and setSize writes and uploads the vertices. pTexture must therefore be set before the
 * rectangle is.
 */
#include "render/Quad.h"

#include <cmath>

#include "core/ErrorManager.h"
#include "render/Texture.h"

XAF_REGISTER_CLASS(Quad, Skin)

Quad::Quad() { vertexBuffer.resize(4); }

Quad::~Quad() = default;

void Quad::draw(UColor color) {
  vertexBuffer.vertexData[0].color = color;
  vertexBuffer.draw(pTexture, PRIMITIVE_TRIANGLESTRIP, 0, -1);
}

void Quad::fitToSourceRect() {
  const auto [sourceRectWidth, sourceRectHeight] = getSourceRectSize();
  setSize(sourceRectWidth, sourceRectHeight);
}

std::pair<float, float> Quad::getSourceRectSize() const {
  XAF_ASSERT(pTexture != nullptr);
  // With u from 0.25 to 0.75 on a texture 256 pixels wide, the width is 128.
  return {(texCoords.uMax - texCoords.uMin) * static_cast<float>(pTexture->sourceWidth),
          std::fabs(texCoords.vMin - texCoords.vMax) * static_cast<float>(pTexture->sourceHeight)};
}

void Quad::setSize(float newWidth, float newHeight) {
  width = newWidth;
  height = newHeight;
  // Local y points up: a 64 x 32 quad spans x -32 to 32, with its top at 16 and its bottom at -16.
  const float left = -newWidth / 2, right = newWidth / 2, top = newHeight / 2, bottom = -newHeight / 2;
  Vertex* v = vertexBuffer.vertexData.get();
  v[0] = Vertex{left, top, 0.0f, UColor(0xffffffff), texCoords.uMin, texCoords.vMin};
  v[1] = Vertex{right, top, 0.0f, UColor(0xffffffff), texCoords.uMax, texCoords.vMin};
  v[2] = Vertex{left, bottom, 0.0f, UColor(0xffffffff), texCoords.uMin, texCoords.vMax};
  v[3] = Vertex{right, bottom, 0.0f, UColor(0xffffffff), texCoords.uMax, texCoords.vMax};
  if (bPixelExact) {
    XAF_ASSERT(pTexture != nullptr);
    const float sourceWidth = static_cast<float>(pTexture->sourceWidth);
    const float sourceHeight = static_cast<float>(pTexture->sourceHeight);
    for (int i = 0; i < 4; ++i) {
      // Replaces the coordinates just written, leaving texCoords alone. At offset 0, x = -32 on a
      // texture 256 wide gives u = -0.125. y is negated below because v grows downwards.
      v[i].u = (v[i].x - texelOffset.x) / sourceWidth;
      v[i].v = (-v[i].y - texelOffset.y) / sourceHeight;
    }
  }
  vertexBuffer.upload();
}

void Quad::setSourceRect(Rect rect) {
  XAF_ASSERT(pTexture != nullptr);
  sourceRect = rect;
  texCoords = pTexture->calcUV(rect);
  // Must follow the texCoords assignment, since the size is measured from them.
  fitToSourceRect();
}
