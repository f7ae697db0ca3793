/*
 * Runs the recipe of every image row in an asset list and shows the resulting skins on one PNG,
 * for looking over by eye. Recipes leave their images in a context, these are cut into labelled
 * tiles, the tiles are given places, and only then is the sheet made, since its height depends on
 * the layout. The first failing row ends the run and no sheet is written.
 */
#include "ContactSheet.h"

#include <cairo.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>

#include "Canvas.h"
#include "Recipe.h"
#include "Style.h"
#include "core/AssetList.h"

namespace fs = std::filesystem;

namespace {

struct Tile {
  std::string label;
  PixelImage image;  // the skin's pixels
};

constexpr int MAX_TILE_WIDTH = 960;  // a larger skin is shown shrunk to fit
constexpr int MAX_TILE_HEIGHT = 480;
// Height of the strip under each tile that holds its label.
constexpr int LABEL = 16;
constexpr int GAP = 8;
constexpr int SHEET_WIDTH = 1400;

// The reverse of Canvas::toImage: colours are multiplied by alpha, rounded to nearest, as cairo
// expects. A channel of 255 at alpha 128 becomes (32640 + 127) / 255 = 128. The caller destroys
// the surface.
cairo_surface_t* surfaceOf(const PixelImage& image) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.getWidth(), image.getHeight());
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < image.getHeight(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < image.getWidth(); ++x) {
      const std::uint32_t p = image.at(x, y);
      const std::uint32_t a = p >> 24;
      auto premultiplied = [&](int shift) { return (((p >> shift) & 255) * a + 127) / 255; };
      row[x] = (a << 24) | (premultiplied(16) << 16) | (premultiplied(8) << 8) | premultiplied(0);
    }
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

}  // namespace

// Failures inside the row loop are passed on through error alone, so it must be empty when that
// loop starts.
bool writeContactSheet(const fs::path& listFile, const fs::path& assetRoot, int scale, const fs::path& output,
                       std::string& error) {
  AssetList list;
  if (!list.loadFile(listFile, error)) return false;
  // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
  char scratchName[] = "/tmp/assetbuild-sheet-XXXXXX";
  if (!mkdtemp(scratchName)) {
    error = "cannot make a scratch folder";
    return false;
  }
  const fs::path scratch = scratchName;
  std::vector<Tile> tiles;
  for (const AssetRow& row : list.getRows()) {
    if (!row.isImage()) continue;
    Recipe* recipe = RecipeRegistry::find(row.recipe);
    if (!recipe) {
      error = row.where() + ": unknown recipe " + row.recipe;
      // Leaving the loop instead of returning lets the scratch folder be removed first.
      break;
    }
    RecipeContext context(row, scale, assetRoot, scratch);
    // Has to be set before the recipe runs, as the tiles are cut from the images kept during the
    // run.
    context.keepImages(true);
    try {
      recipe->run(context);
    } catch (const RecipeError& problem) {
      error = row.where() + ": " + problem.what();
      break;
    }
    for (const RecipeContext::KeptImage& kept : context.getKeptImages()) {
      // A font page is reviewed whole, its glyphs side by side as the page holds them, enlarged
      // when its letters are small.
      if (row.kind == AssetRow::Kind::FONTPAGE) {
        // The largest whole zoom up to 3 that fits: a 300 by 200 page is too tall at 3 (600 over
        // 480) and is shown at 2. A page too large even at 1 is shrunk later like any other tile.
        int zoom = 3;
        while (zoom > 1 &&
               (kept.image.getWidth() * zoom > MAX_TILE_WIDTH || kept.image.getHeight() * zoom > MAX_TILE_HEIGHT))
          --zoom;
        Tile tile{row.archive + " " + kept.entry + "  " + std::to_string(kept.skins.size()) + " glyphs",
                  PixelImage(kept.image.getWidth() * zoom, kept.image.getHeight() * zoom)};
        for (int y = 0; y < tile.image.getHeight(); ++y)
          for (int x = 0; x < tile.image.getWidth(); ++x) tile.image.at(x, y) = kept.image.at(x / zoom, y / zoom);
        tiles.push_back(std::move(tile));
        continue;
      }
      for (std::size_t i = 0; i < kept.skins.size(); ++i) {
        const PreloadRecord::Skin& skin = kept.skins[i];
        Tile tile{row.names.front() + ":" + std::to_string(i) + "  " + std::to_string(skin.width) + "x" +
                      std::to_string(skin.height),
                  PixelImage(skin.width, skin.height)};
        for (int y = 0; y < skin.height; ++y)
          for (int x = 0; x < skin.width; ++x) tile.image.at(x, y) = kept.image.at(skin.left + x, skin.top + y);
        tiles.push_back(std::move(tile));
      }
    }
  }
  std::error_code ignored;
  // With an error code the removal does not throw, and a leftover folder does not spoil the
  // result.
  fs::remove_all(scratch, ignored);
  if (!error.empty()) return false;
  if (tiles.empty()) {
    error = listFile.filename().string() + " holds no images: no sheet written";
    return false;
  }

  // Row layout: tiles left to right, wrapping at the sheet's width.
  struct Place {
    int x, y, w, h;
  };
  std::vector<Place> places;
  int x = GAP, y = GAP, rowHeight = 0;
  for (const Tile& tile : tiles) {
    // Tiles are only ever made smaller, with their proportions kept: 1920 by 480 gives 0.5 and is
    // shown at 960 by 240. The lower bound of 1 below keeps very thin skins visible.
    const double shrink = std::min({1.0, static_cast<double>(MAX_TILE_WIDTH) / tile.image.getWidth(),
                                    static_cast<double>(MAX_TILE_HEIGHT) / tile.image.getHeight()});
    const int w = std::max(1, static_cast<int>(tile.image.getWidth() * shrink));
    const int h = std::max(1, static_cast<int>(tile.image.getHeight() * shrink));
    // Label width is estimated at 7 pixels a character, so a narrow skin with 20 characters under
    // it takes 140 pixels and its label keeps clear of the next one.
    const int boxW = std::max(w, static_cast<int>(tile.label.size()) * 7);
    // The second condition keeps a tile that starts a row from wrapping again and leaving an empty
    // row behind.
    if (x + boxW > SHEET_WIDTH && x > GAP) {
      x = GAP;
      y += rowHeight + LABEL + GAP;
      rowHeight = 0;
    }
    places.push_back({x, y, w, h});
    x += boxW + GAP;
    rowHeight = std::max(rowHeight, h);
  }
  const int height = y + rowHeight + LABEL + GAP;
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, SHEET_WIDTH, height);
  cairo_t* cr = cairo_create(sheet);
  style::setColor(cr, 0xFF202020);
  cairo_paint(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 11);
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const Place& place = places[i];
    // Checker board under the skin.
    for (int cy = 0; cy < place.h; cy += 8)
      for (int cx = 0; cx < place.w; cx += 8) {
        style::setColor(cr, ((cx + cy) / 8) % 2 ? 0xFF5A5A5A : 0xFF787878);
        // Squares at the right and bottom are cut to the tile so the board does not show beyond
        // it.
        cairo_rectangle(cr, place.x + cx, place.y + cy, std::min(8, place.w - cx), std::min(8, place.h - cy));
        cairo_fill(cr);
      }
    cairo_surface_t* image = surfaceOf(tiles[i].image);
    cairo_save(cr);
    cairo_translate(cr, place.x, place.y);
    // Maps the full image onto its place, which may be smaller; the save and restore keep this
    // from affecting the label.
    cairo_scale(cr, static_cast<double>(place.w) / tiles[i].image.getWidth(),
                static_cast<double>(place.h) / tiles[i].image.getHeight());
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(image);
    style::setColor(cr, 0xFFE0E0E0);
    // The text position is the baseline, 12 pixels into the 16-pixel strip.
    cairo_move_to(cr, place.x, place.y + place.h + 12);
    cairo_show_text(cr, tiles[i].label.c_str());
  }
  cairo_destroy(cr);
  // The status is kept so that the sheet can be freed on both outcomes.
  const cairo_status_t status = cairo_surface_write_to_png(sheet, output.string().c_str());
  cairo_surface_destroy(sheet);
  if (status != CAIRO_STATUS_SUCCESS) {
    error = "cannot write " + output.string();
    return false;
  }
  return true;
}
