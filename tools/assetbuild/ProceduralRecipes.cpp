// Seeded procedural images: the same parameters always give the same pixels, at any scale.
//   noise     smooth value noise between two colours (from=, to=; seed=, detail= lattice cells
//             across 256 pixels). layout=strip: repeats along u, 256 wide, height=H per skin,
//             each skin its own seed; layout=tile: repeats both ways, size=WxH; otherwise
//             cell=WxH per skin.
//   gradient  per skin a gradient from= → to=, shape=linear (top to bottom) or radial (centre
//             to edge), in cells of cell=WxH (default 64x64).

#include <cairo.h>

#include <cmath>
#include <memory>

#include "Canvas.h"
#include "CellGrid.h"
#include "Recipe.h"
#include "Style.h"

namespace {

// Fills a rectangle of the image (in scaled pixels) with two octaves of noise that wrap at the
// rectangle's edges, the lattice having `cells` cells across `unitWidth` unscaled pixels.
void fillNoise(PixelImage& image, const PreloadRecord::Skin& area, std::uint32_t seed, int cellsX, int cellsY,
               std::uint32_t from, std::uint32_t to) {
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x) {
      const double u = static_cast<double>(x) / area.width * cellsX;
      const double v = static_cast<double>(y) / area.height * cellsY;
      const double n = 0.65 * style::periodicNoise(seed, u, v, cellsX, cellsY) +
                       0.35 * style::periodicNoise(seed + 1, 2 * u, 2 * v, 2 * cellsX, 2 * cellsY);
      image.at(area.left + x, area.top + y) = style::mix(from, to, n);
    }
}

class NoiseRecipe : public Recipe {
 public:
  void run(RecipeContext& context) override {
    const AssetRow& row = context.getRow();
    if (row.kind != AssetRow::Kind::TEXTURE) throw RecipeError("the noise recipe draws textures");
    const auto seed = static_cast<std::uint32_t>(context.intParam("seed", 1));
    const int detail = context.intParam("detail", 8);
    if (detail < 1 || detail > 256) throw RecipeError("detail is 1 to 256");
    const std::uint32_t from = context.colorParam("from", 0xFF000000u);
    const std::uint32_t to = context.colorParam("to", 0xFFFFFFFFu);
    const int scale = context.getScale();

    std::vector<PreloadRecord::Skin> skins;
    int width = 0, height = 0;
    if (row.layout == AssetRow::Layout::STRIP) {
      const int bandHeight = context.intParam("height", 16);
      width = AssetList::STRIP_WIDTH;
      height = bandHeight * row.skins;
      if (bandHeight < 1 || height > AssetList::ATLAS_SIDE) throw RecipeError("the strip does not fit 256");
      for (int i = 0; i < row.skins; ++i)
        skins.push_back({0, i * bandHeight * scale, width * scale, bandHeight * scale});
    } else if (row.layout == AssetRow::Layout::TILE) {
      std::tie(width, height) = context.sizeParam("size", {256, 256});
      skins.push_back({0, 0, width * scale, height * scale});
    } else {
      const auto [cellWidth, cellHeight] = context.sizeParam("cell", {64, 64});
      const CellGrid grid(row.skins, cellWidth, cellHeight, CellGrid::maxSideOf(row));
      width = grid.getWidth();
      height = grid.getHeight();
      skins = grid.skinsAt(scale);
    }
    PixelImage image(width * scale, height * scale);
    for (std::size_t i = 0; i < skins.size(); ++i) {
      const int cellsX = std::max(1, detail * skins[i].width / (AssetList::STRIP_WIDTH * scale));
      const int cellsY = std::max(1, detail * skins[i].height / (AssetList::STRIP_WIDTH * scale));
      fillNoise(image, skins[i], seed + static_cast<std::uint32_t>(i) * 7919u, cellsX, cellsY, from, to);
    }
    context.writeImage(image, skins);
  }
};

class GradientRecipe : public Recipe {
 public:
  void run(RecipeContext& context) override {
    const AssetRow& row = context.getRow();
    if (row.kind != AssetRow::Kind::TEXTURE) throw RecipeError("the gradient recipe draws textures");
    const std::uint32_t from = context.colorParam("from", 0xFFFFFFFFu);
    const std::uint32_t to = context.colorParam("to", 0x00FFFFFFu);
    const std::string shape = context.param("shape", "radial");
    if (shape != "radial" && shape != "linear") throw RecipeError("shape is radial or linear");
    const auto [cellWidth, cellHeight] = context.sizeParam("cell", {64, 64});
    const CellGrid grid(row.skins, cellWidth, cellHeight, CellGrid::maxSideOf(row));
    Canvas canvas(grid.getWidth(), grid.getHeight(), context.getScale());
    cairo_t* cr = canvas.get();
    for (int i = 0; i < grid.getCount(); ++i) {
      const double x = grid.cellX(i), y = grid.cellY(i);
      cairo_pattern_t* pattern =
          shape == "radial"
              ? cairo_pattern_create_radial(x + cellWidth / 2.0, y + cellHeight / 2.0, 0, x + cellWidth / 2.0,
                                            y + cellHeight / 2.0, std::min(cellWidth, cellHeight) / 2.0)
              : cairo_pattern_create_linear(x, y, x, y + cellHeight);
      for (auto [offset, color] : {std::pair{0.0, from}, std::pair{1.0, to}})
        cairo_pattern_add_color_stop_rgba(pattern, offset, ((color >> 16) & 0xFF) / 255.0,
                                          ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0, (color >> 24) / 255.0);
      cairo_set_source(cr, pattern);
      cairo_rectangle(cr, x, y, cellWidth, cellHeight);
      cairo_fill(cr);
      cairo_pattern_destroy(pattern);
    }
    context.writeImage(canvas.toImage(), grid.skinsAt(context.getScale()));
  }
};

const RecipeRegistration noise("noise", std::make_unique<NoiseRecipe>());
const RecipeRegistration gradient("gradient", std::make_unique<GradientRecipe>());

}  // namespace
