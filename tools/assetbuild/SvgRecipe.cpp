// Hand-drawn art: an SVG file of assets/ rendered with librsvg into each skin's cell.
//   svg=art/<file>.svg   the drawing (required)
//   cell=WxH             the cell of one skin (default: the drawing's own size, for one skin)
//   frames=N             N skins (default the row's skin count), each the drawing turned by
//   rotate=DEG           DEG × i / N degrees about the cell centre (default 0: N equal frames)
// The drawing is scaled to fit its cell, keeping its proportions.

#include <librsvg/rsvg.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "Canvas.h"
#include "CellGrid.h"
#include "Recipe.h"

namespace {

class SvgRecipe : public Recipe {
 public:
  void run(RecipeContext& context) override {
    const AssetRow& row = context.getRow();
    if (row.kind != AssetRow::Kind::TEXTURE) throw RecipeError("the svg recipe draws textures");
    const std::string file = context.requiredParam("svg");
    const std::vector<std::uint8_t> bytes = context.readSource(file);
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, void (*)(gpointer)> handle(
        rsvg_handle_new_from_data(bytes.data(), bytes.size(), &error), g_object_unref);
    if (!handle) {
      const std::string message = error ? error->message : "unknown error";
      if (error) g_error_free(error);
      throw RecipeError(file + ": " + message);
    }
    double svgWidth = 0, svgHeight = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &svgWidth, &svgHeight) || svgWidth <= 0 ||
        svgHeight <= 0)
      throw RecipeError(file + ": the drawing needs a width and height");

    const int frames = context.intParam("frames", row.skins);
    if (frames < row.skins) throw RecipeError("frames is below the row's skin count");
    const double rotate = context.doubleParam("rotate", 0.0);
    const auto [cellWidth, cellHeight] =
        context.sizeParam("cell", {static_cast<int>(std::ceil(svgWidth)), static_cast<int>(std::ceil(svgHeight))});
    const CellGrid grid(frames, cellWidth, cellHeight, CellGrid::maxSideOf(row));
    Canvas canvas(grid.getWidth(), grid.getHeight(), context.getScale());
    cairo_t* cr = canvas.get();
    const double fit = std::min(cellWidth / svgWidth, cellHeight / svgHeight);
    for (int i = 0; i < frames; ++i) {
      cairo_save(cr);
      cairo_rectangle(cr, grid.cellX(i), grid.cellY(i), cellWidth, cellHeight);
      cairo_clip(cr);
      cairo_translate(cr, grid.cellX(i) + cellWidth / 2.0, grid.cellY(i) + cellHeight / 2.0);
      cairo_rotate(cr, rotate * std::numbers::pi / 180.0 * i / frames);
      cairo_scale(cr, fit, fit);
      const RsvgRectangle viewport{-svgWidth / 2, -svgHeight / 2, svgWidth, svgHeight};
      if (!rsvg_handle_render_document(handle.get(), cr, &viewport, &error)) {
        const std::string message = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        throw RecipeError(file + ": " + message);
      }
      cairo_restore(cr);
    }
    context.writeImage(canvas.toImage(), grid.skinsAt(context.getScale()));
  }
};

const RecipeRegistration registration("svg", std::make_unique<SvgRecipe>());

}  // namespace
