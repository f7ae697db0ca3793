// The stand-in for assets whose art or sound is not made yet: a valid file of every kind that
// meets its row (skin count, layout, flags, loop length), plainly marked as a placeholder.
//   textures   labelled cells (cell=WxH, default 64x64), strips 256 wide (height=H per skin,
//              default 16) or one seamless tile (size=WxH, default 256x256)
//   font pages an outlined box per glyph (cell=WxH, default 8x12)
//   sounds     a short tone of the row's length; a looping sound or stream is silence of exactly
//              its length
//   data       the code-point table of a font code page: entries=N (default 256) mapping each
//              symbol to the code point of the same number

#include <cairo.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "Canvas.h"
#include "CellGrid.h"
#include "Recipe.h"
#include "core/CodePageTable.h"
#include "core/Md5.h"

namespace {

constexpr double TONE_AMPLITUDE = 0.3;

// The label of skin i: its role when the row names one, else its number.
std::string skinLabel(const AssetRow& row, int i) {
  return i < static_cast<int>(row.roles.size()) ? row.roles[static_cast<std::size_t>(i)] : std::to_string(i);
}

void drawCell(const Canvas& canvas, const AssetRow& row, int i, double x, double y, double w, double h) {
  cairo_t* cr = canvas.get();
  const std::uint32_t fill = Canvas::colorOfName(row.names.front(), 0.8);
  canvas.setColor(fill & 0xC0FFFFFFu);
  cairo_rectangle(cr, x + 1, y + 1, w - 2, h - 2);
  cairo_fill_preserve(cr);
  canvas.setColor(0xFFFFFFFFu);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  if (row.layout == AssetRow::Layout::FRAMES) {
    // A hand that turns with the frame number, so an animation visibly runs.
    const double angle = 2.0 * std::numbers::pi * i / std::max(1, row.skins);
    cairo_move_to(cr, x + w / 2, y + h / 2);
    cairo_line_to(cr, x + w / 2 + std::sin(angle) * w * 0.4, y + h / 2 - std::cos(angle) * h * 0.4);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
  }
  canvas.drawLabel(row.names.front(), x + 2, y + 2, w - 4, h * 0.5 - 2, 0xFF000000u);
  canvas.drawLabel(skinLabel(row, i), x + 2, y + h * 0.5, w - 4, h * 0.5 - 2, 0xFF000000u);
}

void makeCells(RecipeContext& context) {
  const AssetRow& row = context.getRow();
  const auto [cellWidth, cellHeight] = context.sizeParam("cell", {64, 64});
  const CellGrid grid(row.skins, cellWidth, cellHeight, CellGrid::maxSideOf(row));
  Canvas canvas(grid.getWidth(), grid.getHeight(), context.getScale());
  for (int i = 0; i < grid.getCount(); ++i)
    drawCell(canvas, row, i, grid.cellX(i), grid.cellY(i), cellWidth, cellHeight);
  context.writeImage(canvas.toImage(), grid.skinsAt(context.getScale()));
}

// Diagonal stripes whose period divides the strip's width, so the strip repeats without a seam.
void makeStrip(RecipeContext& context) {
  const AssetRow& row = context.getRow();
  const int bandHeight = context.intParam("height", 16);
  if (bandHeight < 1 || bandHeight * row.skins > AssetList::ATLAS_SIDE)
    throw RecipeError("a strip of " + std::to_string(row.skins) + " skins of height " + std::to_string(bandHeight) +
                      " does not fit " + std::to_string(AssetList::ATLAS_SIDE));
  const int width = AssetList::STRIP_WIDTH;
  Canvas canvas(width, bandHeight * row.skins, context.getScale());
  cairo_t* cr = canvas.get();
  std::vector<PreloadRecord::Skin> skins;
  const std::uint32_t color = Canvas::colorOfName(row.names.front(), 0.9);
  for (int i = 0; i < row.skins; ++i) {
    const double top = i * bandHeight;
    canvas.setColor(color & 0xA0FFFFFFu);
    cairo_rectangle(cr, 0, top, width, bandHeight);
    cairo_fill(cr);
    canvas.setColor(0x80FFFFFFu);
    for (int x = -bandHeight; x < width; x += 32) {
      cairo_move_to(cr, x, top + bandHeight);
      cairo_line_to(cr, x + bandHeight, top);
      cairo_line_to(cr, x + bandHeight + 8, top);
      cairo_line_to(cr, x + 8, top + bandHeight);
      cairo_close_path(cr);
    }
    cairo_save(cr);
    cairo_rectangle(cr, 0, top, width, bandHeight);
    cairo_clip(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    canvas.drawLabel(row.names.front() + " " + skinLabel(row, i), 64, top, 128, bandHeight, 0xFF000000u);
    const int scale = context.getScale();
    skins.push_back({0, i * bandHeight * scale, width * scale, bandHeight * scale, 0, 0});
  }
  context.writeImage(canvas.toImage(), skins);
}

// A checkerboard whose squares divide the tile, so it repeats without a seam.
void makeTile(RecipeContext& context) {
  const AssetRow& row = context.getRow();
  const auto [width, height] = context.sizeParam("size", {256, 256});
  if (width % 32 || height % 32) throw RecipeError("a tile's size is a multiple of 32");
  Canvas canvas(width, height, context.getScale());
  cairo_t* cr = canvas.get();
  const std::uint32_t color = Canvas::colorOfName(row.names.front(), 0.5);
  canvas.setColor(color);
  cairo_paint(cr);
  canvas.setColor(0x30FFFFFFu);
  for (int y = 0; y < height; y += 32)
    for (int x = (y / 32) % 2 * 32; x < width; x += 64) cairo_rectangle(cr, x, y, 32, 32);
  cairo_fill(cr);
  canvas.drawLabel(row.names.front(), 0, height / 2.0 - 16, width, 32, 0xFFFFFFFFu);
  context.writeImage(canvas.toImage(), {});
}

void makeFontPage(RecipeContext& context) {
  const AssetRow& row = context.getRow();
  const auto [cellWidth, cellHeight] = context.sizeParam("cell", {8, 12});
  const CellGrid grid(row.skins, cellWidth, cellHeight, CellGrid::maxSideOf(row));
  Canvas canvas(grid.getWidth(), grid.getHeight(), context.getScale());
  cairo_t* cr = canvas.get();
  canvas.setColor(0xFFFFFFFFu);
  cairo_set_line_width(cr, 1.0);
  for (int i = 0; i < grid.getCount(); ++i)
    cairo_rectangle(cr, grid.cellX(i) + 1.5, grid.cellY(i) + 1.5, cellWidth - 3, cellHeight - 3);
  cairo_stroke(cr);
  context.writeImage(canvas.toImage(), grid.skinsAt(context.getScale()));
}

void makeSound(RecipeContext& context) {
  const AssetRow& row = context.getRow();
  const std::int64_t frames = row.loopFrames();
  std::vector<float> samples(static_cast<std::size_t>(frames), 0.0f);
  if (!row.loops()) {
    // A short falling-off tone, its pitch taken from the name.
    const double hz = 220.0 + md5Digest(row.names.front().data(), row.names.front().size())[0] * 3.0;
    for (std::int64_t i = 0; i < frames; ++i) {
      const double t = static_cast<double>(i) / AssetList::SAMPLE_RATE;
      const double envelope = 1.0 - static_cast<double>(i) / static_cast<double>(frames);
      samples[static_cast<std::size_t>(i)] =
          static_cast<float>(TONE_AMPLITUDE * envelope * std::sin(2.0 * std::numbers::pi * hz * t));
    }
  }
  context.writeSound(samples, 1);
}

void makeCodePointTable(RecipeContext& context) {
  const AssetRow& row = context.getRow();
  if (!row.path.ends_with(".codepointLUT.bin")) throw RecipeError("no placeholder for the data file " + row.path);
  const int entries = context.intParam("entries", 256);
  if (entries < 1 || entries > 0x10000) throw RecipeError("entries is 1 to 65536");
  std::vector<std::uint16_t> identity(static_cast<std::size_t>(entries));
  for (int i = 0; i < entries; ++i) identity[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i);
  context.writeBytes(CodePageTable::writeFile(identity));
}

class PlaceholderRecipe : public Recipe {
 public:
  void run(RecipeContext& context) override {
    const AssetRow& row = context.getRow();
    switch (row.kind) {
      case AssetRow::Kind::TEXTURE:
        if (row.layout == AssetRow::Layout::STRIP) return makeStrip(context);
        if (row.layout == AssetRow::Layout::TILE) return makeTile(context);
        return makeCells(context);
      case AssetRow::Kind::FONTPAGE:
        return makeFontPage(context);
      case AssetRow::Kind::SOUND:
      case AssetRow::Kind::STREAM:
        return makeSound(context);
      case AssetRow::Kind::DATA:
        return makeCodePointTable(context);
    }
  }
};

const RecipeRegistration registration("placeholder", std::make_unique<PlaceholderRecipe>());

}  // namespace
