#pragma once
// The skin of an image split into a grid of tile textures: one quad per tile piece, laid out in
// rows from the top left, in one vertex buffer of four vertices per tile, drawn with one draw call
// per tile. Textures build them; the tile quads belong to the tile textures.

#include <cstdint>
#include <vector>

#include "render/Quad.h"
#include "render/Skin.h"

class TiledQuad : public Skin {
 public:
  TiledQuad() = default;
  ~TiledQuad() override;

  // Vertex 0's colour := color, then each tile's four vertices with the tile's texture.
  void draw(UColor color) override;
  // The size from the first row's widths and the first column's heights, and every tile's
  // vertices with the tile's own texture coordinates; uploads them.
  void layout();

  std::int32_t columns = 0;
  std::int32_t rows = 0;
  std::int32_t tileCount = 0;
  std::vector<Quad*> tiles;  // row-major (column + columns * row); not owned
};
