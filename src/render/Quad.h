#pragma once
// A textured rectangle of four vertices in triangle-strip order: top left, top right, bottom left,
// bottom right. Textures make one per skin rectangle of their image; renderables share them.
//
// Texture coordinates come from texCoords, or in pixel-exact mode from the vertex positions: one
// local unit is one source pixel, shifted by texelOffset, so scrolling texelOffset and calling
// setSize again slides the texture across the quad (wrap addressing repeats it).

#include <cstdint>
#include <utility>

#include "core/Rect.h"
#include "core/RuntimeClass.h"
#include "core/UVRect.h"
#include "core/Vector3f.h"
#include "render/Skin.h"

class Texture;

class Quad : public Skin {
  XAF_DECLARE_CLASS(Quad)

 public:
  // An unsized quad with its four vertices (the device buffer is made at once, so quads are made
  // once the graphics device exists).
  Quad();
  ~Quad() override;

  // Vertex 0's colour := color in the system copy only (it reaches the pixels as the texture
  // factor), then all four vertices as a strip with pTexture.
  void draw(UColor color) override;
  // The size of the source rectangle's texture coordinates in source pixels: the width keeps its
  // sign, the height is made positive.
  virtual void fitToSourceRect();
  // The size fitToSourceRect gives, without touching the vertices: texCoords measured in source
  // pixels of pTexture, the width with its sign, the height positive. Needs pTexture.
  std::pair<float, float> getSourceRectSize() const;

  // Stores the size, writes the four vertices (z 0, colour white) and uploads them. Pixel-exact
  // quads need pTexture.
  void setSize(float width, float height);
  // Stores the rectangle, takes its texture coordinates from pTexture, and fits the size to it.
  void setSourceRect(Rect rect);

  bool bPixelExact = false;
  Vector3f texelOffset;         // pixel-exact mode: subtracted (x, y) before dividing by the texture size
  Texture* pTexture = nullptr;  // not owned
  UVRect texCoords;
  Rect sourceRect;
};
