/*
 * Lays the tiles of a split image edge to edge around the origin and draws them one after another.
 * layout has to run once the tiles and a buffer of four vertices per tile are in place; draw then
 * changes the tint without a new upload.
 */
#include "render/TiledQuad.h"

#include "core/ErrorManager.h"

TiledQuad::~TiledQuad() { tiles.clear(); }

void TiledQuad::draw(UColor color) {
  if (vertexBuffer.vertices < 1) return;
  vertexBuffer.vertexData[0].color = color;
  for (std::int32_t i = 0; i < tileCount; ++i) vertexBuffer.draw(tiles[i]->pTexture, PRIMITIVE_TRIANGLESTRIP, 4 * i, 4);
}

void TiledQuad::layout() {
  XAF_ASSERT(columns >= 0 && rows >= 0 && tileCount == columns * rows &&
             static_cast<std::int32_t>(tiles.size()) == tileCount && vertexBuffer.vertices == 4 * tileCount);
  width = 0.0f;
  for (std::int32_t c = 0; c < columns; ++c) width += tiles[c]->width;
  height = 0.0f;
  for (std::int32_t r = 0; r < rows; ++r) height += tiles[columns * r]->height;

  // The grid is centred on the origin with y growing upwards: two columns of width 100 run from x
  // = -100 to 100, and the first row starts at height / 2.
  float y = height / 2;
  for (std::int32_t r = 0; r < rows; ++r) {
    float x = -width / 2;
    const Quad* tile = nullptr;
    for (std::int32_t c = 0; c < columns; ++c) {
      const std::int32_t index = c + columns * r;
      tile = tiles[index];
      const float w = tile->width, h = tile->height;
      const UVRect& uv = tile->texCoords;
      Vertex* v = vertexBuffer.vertexData.get() + 4 * index;
      v[0] = Vertex{x, y, 0.0f, UColor(0xffffffff), uv.uMin, uv.vMin};
      v[1] = Vertex{x + w, y, 0.0f, UColor(0xffffffff), uv.uMax, uv.vMin};
      v[2] = Vertex{x, y - h, 0.0f, UColor(0xffffffff), uv.uMin, uv.vMax};
      v[3] = Vertex{x + w, y - h, 0.0f, UColor(0xffffffff), uv.uMax, uv.vMax};
      x += w;
    }
    if (tile) y -= tile->height;
  }
  vertexBuffer.upload();
}
