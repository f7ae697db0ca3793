/*
 * The constructor settles columns and rows once or throws, and skinsAt derives each position from
 * them.
 */
#include "CellGrid.h"

#include <algorithm>
#include <string>

#include "Recipe.h"

CellGrid::CellGrid(int count, int cellWidth, int cellHeight, int maxSide)
    : count(count), cellWidth(cellWidth), cellHeight(cellHeight) {
  if (count < 1 || cellWidth < 1 || cellHeight < 1) throw RecipeError("a grid needs at least one cell");
  // A single picture may be any size: the texture tiles or halves it.
  if (count == 1) return;
  // Ten cells 100 wide with a side of 256 give 2 columns and 5 rows. A cell wider than the side
  // still gets one column, which keeps the division below valid and leaves the refusal to the size
  // check.
  columns = std::max(1, std::min(count, maxSide / cellWidth));
  rows = (count + columns - 1) / columns;
  if (getWidth() > maxSide || getHeight() > maxSide)
    throw RecipeError(std::to_string(count) + " skins of " + std::to_string(cellWidth) + "x" +
                      std::to_string(cellHeight) + " do not fit " + std::to_string(maxSide) + "x" +
                      std::to_string(maxSide));
}

int CellGrid::maxSideOf(const AssetRow& row) {
  return row.kind == AssetRow::Kind::FONTPAGE ? 2 * AssetList::ATLAS_SIDE : AssetList::ATLAS_SIDE;
}

std::vector<PreloadRecord::Skin> CellGrid::skinsAt(int scale) const {
  std::vector<PreloadRecord::Skin> skins;
  for (int i = 0; i < count; ++i)
    skins.push_back({cellX(i) * scale, cellY(i) * scale, cellWidth * scale, cellHeight * scale, 0, 0});
  return skins;
}
