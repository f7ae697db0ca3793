#pragma once
// Lays the skins of an image out as equal cells, row by row, within the side a texture with
// several skins must fit (AssetList::ATLAS_SIDE, twice that for font pages). Positions are in
// unscaled pixels; skinsAt gives them in the pixels of an image drawn at a scale.

#include <vector>

#include "core/AssetList.h"
#include "render/PreloadRecord.h"

class CellGrid {
 public:
  // count cells of cellWidth × cellHeight, as many to a row as fit in maxSide. A layout that does
  // not fit maxSide × maxSide is a RecipeError.
  CellGrid(int count, int cellWidth, int cellHeight, int maxSide);

  // The side a row's texture must fit, unscaled.
  static int maxSideOf(const AssetRow& row);

  int getCount() const { return count; }
  int getColumns() const { return columns; }
  int getWidth() const { return columns * cellWidth; }
  int getHeight() const { return rows * cellHeight; }
  int cellX(int index) const { return index % columns * cellWidth; }
  int cellY(int index) const { return index / columns * cellHeight; }
  int getCellWidth() const { return cellWidth; }
  int getCellHeight() const { return cellHeight; }

  // Every cell as a skin, in the pixels of the image at the scale.
  std::vector<PreloadRecord::Skin> skinsAt(int scale) const;

 private:
  int count;
  int cellWidth;
  int cellHeight;
  int columns = 1;
  int rows = 1;
};
