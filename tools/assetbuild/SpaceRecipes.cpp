// Space backdrops in the shared style (Style.h), seeded so every build draws the same sky.
//   starfield  a seamless square tile of stars over a faint nebula (size=, seed=), or with
//              hyperspace=1 streaks along the flight direction on black, for additive drawing.
//              Everything near an edge is drawn again one tile over, so tiles meet without seams.
//   worldmap   the world in equirectangular projection (size=WxH, left edge 180° west, top the
//              north pole) from the coastline polygons of outlines=, over a graticule.

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <sstream>

#include "Canvas.h"
#include "Recipe.h"
#include "Style.h"

namespace {

using namespace style;
constexpr double PI = std::numbers::pi;

// Draws the drawing at the nine places (x + i·w, y + j·h), so anything crossing an edge of the
// tile comes back in on the other side.
template <typename Draw>
void wrapped(cairo_t* cr, double w, double h, Draw draw) {
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) {
      cairo_save(cr);
      cairo_translate(cr, i * w, j * h);
      draw();
      cairo_restore(cr);
    }
}

void drawStars(cairo_t* cr, double side, Random& random) {
  const std::uint32_t tints[] = {WHITE, 0xFFCFE0FF, 0xFFFFF0D0, 0xFFFFD8D0, 0xFFD8FFF8};
  // Many faint ones, some brighter, a few with rays.
  for (int i = 0; i < 260; ++i) {
    const int kind = i < 220 ? 0 : i < 252 ? 1 : 2;
    // Stars keep their cores (and the bright ones their rays) off the tile's edges: a star cut
    // by the edge reads as a seam once tiled. Their halos still wrap.
    const double margin = kind == 2 ? 12 : kind == 1 ? 4 : 1.5;
    const double x = uniform(random, margin, side - margin), y = uniform(random, margin, side - margin);
    const std::uint32_t tint = tints[random() % 5];
    const double brightness = kind == 0 ? uniform(random, 0.25, 0.75) : 1.0;
    const double radius = uniform(random, 0.45, 0.8);
    wrapped(cr, side, side, [&] {
      if (kind == 0) {
        cairo_arc(cr, x, y, radius, 0, 2 * PI);
        setColor(cr, withAlpha(tint, brightness));
        cairo_fill(cr);
        return;
      }
      const double r = kind == 1 ? 2.2 : 5.0;
      cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, 0, x, y, r);
      cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 1);
      cairo_pattern_add_color_stop_rgba(glow, 0.3, ((tint >> 16) & 255) / 255.0, ((tint >> 8) & 255) / 255.0,
                                        (tint & 255) / 255.0, 0.7);
      cairo_pattern_add_color_stop_rgba(glow, 1, 0, 0, 0, 0);
      cairo_set_source(cr, glow);
      cairo_arc(cr, x, y, r, 0, 2 * PI);
      cairo_fill(cr);
      cairo_pattern_destroy(glow);
      if (kind == 2) {
        cairo_set_line_width(cr, 0.8);
        setColor(cr, withAlpha(tint, 0.55));
        cairo_move_to(cr, x - 9, y);
        cairo_line_to(cr, x + 9, y);
        cairo_move_to(cr, x, y - 9);
        cairo_line_to(cr, x, y + 9);
        cairo_stroke(cr);
      }
    });
  }
}

void drawStreaks(cairo_t* cr, double side, Random& random) {
  for (int i = 0; i < 90; ++i) {
    const double x = uniform(random, 0, side), y = uniform(random, 0, side);
    const double length = uniform(random, 30, 140), width = uniform(random, 0.6, 2.2);
    const double brightness = uniform(random, 0.35, 1.0);
    const bool bBlue = random() % 3 != 0;
    wrapped(cr, side, side, [&] {
      cairo_pattern_t* fade = cairo_pattern_create_linear(x, y - length / 2, x, y + length / 2);
      const double r = bBlue ? 0.6 : 1.0, g = bBlue ? 0.8 : 1.0;
      cairo_pattern_add_color_stop_rgba(fade, 0, r, g, 1, 0);
      cairo_pattern_add_color_stop_rgba(fade, 0.7, r, g, 1, brightness);
      cairo_pattern_add_color_stop_rgba(fade, 1, r, g, 1, 0);
      cairo_set_source(cr, fade);
      cairo_set_line_width(cr, width);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_move_to(cr, x, y - length / 2);
      cairo_line_to(cr, x, y + length / 2);
      cairo_stroke(cr);
      cairo_pattern_destroy(fade);
    });
  }
}

class StarfieldRecipe : public Recipe {
 public:
  void run(RecipeContext& context) override {
    if (context.getRow().kind != AssetRow::Kind::TEXTURE) throw RecipeError("the starfield recipe draws textures");
    const int side = context.intParam("size", 254);
    const bool bHyperspace = context.intParam("hyperspace", 0) != 0;
    const auto seed = static_cast<std::uint32_t>(context.intParam("seed", 1));
    const int scale = context.getScale();
    const int pixels = side * scale;
    // The backdrop: black for hyperspace (drawn additively), else deep space with a faint
    // nebula of periodic noise, so it wraps like the stars.
    PixelImage image(pixels, pixels);
    for (int y = 0; y < pixels; ++y)
      for (int x = 0; x < pixels; ++x) {
        if (bHyperspace) {
          image.at(x, y) = 0xFF000000u;
          continue;
        }
        const double u = 4.0 * x / pixels, v = 4.0 * y / pixels;
        const double cloud = periodicNoise(seed, u, v, 4, 4) * 0.6 + periodicNoise(seed + 1, 2 * u, 2 * v, 8, 8) * 0.4;
        const double tint = periodicNoise(seed + 2, u, v, 4, 4);
        const double amount = std::clamp((cloud - 0.45) * 1.6, 0.0, 1.0) * 0.55;
        image.at(x, y) = mix(0xFF030612, mix(0xFF1A1448, 0xFF0E2A50, tint), amount) | 0xFF000000u;
      }
    Canvas canvas(side, side, scale);
    Random random(seed);
    if (bHyperspace) drawStreaks(canvas.get(), side, random);
    else drawStars(canvas.get(), side, random);
    const PixelImage stars = canvas.toImage();
    if (bHyperspace) {
      // Additive on black: the streaks' light adds up.
      for (int y = 0; y < pixels; ++y)
        for (int x = 0; x < pixels; ++x) {
          const std::uint32_t s = stars.at(x, y);
          const double a = (s >> 24) / 255.0;
          std::uint32_t out = 0xFF000000u;
          for (int shift = 0; shift < 24; shift += 8)
            out |= static_cast<std::uint32_t>(std::lround(((s >> shift) & 255) * a)) << shift;
          image.at(x, y) = out;
        }
    } else {
      blendOnto(image, stars, 0, 0);
    }
    // The tile sits in a power-of-two image, as the device stores it anyway, and the spare
    // columns and rows carry on the tile across its edges: the renderer samples between texels, so
    // a tile's edge pixels blend with their neighbours in the texture, and those must be the
    // neighbours the tile has when repeated (the first spare ones continue it to the right and
    // down, the last ones, reached by wrapping, to the left and up).
    int padded = 1;
    while (padded < pixels) padded *= 2;
    PixelImage texture(padded, padded);
    const int spare = padded - pixels;
    auto source = [&](int i) { return i < pixels ? i : i - pixels < spare / 2 ? i - pixels : pixels - (padded - i); };
    for (int y = 0; y < padded; ++y)
      for (int x = 0; x < padded; ++x) texture.at(x, y) = image.at(source(x), source(y));
    context.writeImage(texture, {{0, 0, pixels, pixels, 0, 0}});
  }
};

class WorldmapRecipe : public Recipe {
 public:
  void run(RecipeContext& context) override {
    if (context.getRow().kind != AssetRow::Kind::TEXTURE) throw RecipeError("the worldmap recipe draws textures");
    const auto [width, height] = context.sizeParam("size", {960, 480});
    const std::string file = context.requiredParam("outlines");
    const std::vector<std::uint8_t> bytes = context.readSource(file);
    const std::vector<std::vector<std::pair<double, double>>> polygons = parse(file, std::string(bytes.begin(), bytes.end()));
    Canvas canvas(width, height, context.getScale());
    cairo_t* cr = canvas.get();
    auto toX = [&](double longitude) { return (longitude + 180.0) / 360.0 * width; };
    auto toY = [&](double latitude) { return (90.0 - latitude) / 180.0 * height; };
    // Ocean: deeper toward the poles.
    cairo_pattern_t* ocean = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgb(ocean, 0, 0.03, 0.07, 0.18);
    cairo_pattern_add_color_stop_rgb(ocean, 0.5, 0.07, 0.2, 0.42);
    cairo_pattern_add_color_stop_rgb(ocean, 1, 0.03, 0.07, 0.18);
    cairo_set_source(cr, ocean);
    cairo_paint(cr);
    cairo_pattern_destroy(ocean);
    // Graticule every 30 degrees.
    setColor(cr, withAlpha(STEEL, 0.22));
    cairo_set_line_width(cr, 1);
    for (int longitude = -150; longitude < 180; longitude += 30) {
      cairo_move_to(cr, toX(longitude), 0);
      cairo_line_to(cr, toX(longitude), height);
    }
    for (int latitude = -60; latitude <= 60; latitude += 30) {
      cairo_move_to(cr, 0, toY(latitude));
      cairo_line_to(cr, width, toY(latitude));
    }
    cairo_stroke(cr);
    auto path = [&] {
      cairo_new_path(cr);
      for (const auto& polygon : polygons) {
        cairo_new_sub_path(cr);
        for (const auto& [longitude, latitude] : polygon) cairo_line_to(cr, toX(longitude), toY(latitude));
        cairo_close_path(cr);
      }
    };
    // Shallow water around the coasts, then the land.
    path();
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, withAlpha(0xFF3F8FD0, 0.35));
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    path();
    cairo_pattern_t* land = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgb(land, 0, 0.85, 0.9, 0.92);
    cairo_pattern_add_color_stop_rgb(land, 0.17, 0.45, 0.6, 0.4);
    cairo_pattern_add_color_stop_rgb(land, 0.35, 0.4, 0.62, 0.3);
    cairo_pattern_add_color_stop_rgb(land, 0.45, 0.72, 0.64, 0.38);
    cairo_pattern_add_color_stop_rgb(land, 0.52, 0.3, 0.58, 0.25);
    cairo_pattern_add_color_stop_rgb(land, 0.65, 0.6, 0.6, 0.35);
    cairo_pattern_add_color_stop_rgb(land, 0.85, 0.45, 0.6, 0.4);
    cairo_pattern_add_color_stop_rgb(land, 0.92, 0.88, 0.92, 0.95);
    cairo_set_source(cr, land);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(land);
    setColor(cr, withAlpha(INK, 0.7));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    context.writeImage(canvas.toImage(), {});
  }

 private:
  static std::vector<std::vector<std::pair<double, double>>> parse(const std::string& file, const std::string& text) {
    std::vector<std::vector<std::pair<double, double>>> polygons;
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
      ++number;
      if (line.empty() || line[0] == '#') continue;
      const std::size_t colon = line.find(':');
      if (colon == std::string::npos) throw RecipeError(file + ":" + std::to_string(number) + ": no name before ':'");
      std::vector<std::pair<double, double>> polygon;
      std::istringstream points(line.substr(colon + 1));
      for (std::string point; std::getline(points, point, ',');) {
        std::istringstream pair(point);
        double longitude = 0, latitude = 0;
        if (!(pair >> longitude >> latitude) || std::abs(longitude) > 180 || std::abs(latitude) > 90)
          throw RecipeError(file + ":" + std::to_string(number) + ": bad point '" + point + "'");
        polygon.emplace_back(longitude, latitude);
      }
      if (polygon.size() < 3) throw RecipeError(file + ":" + std::to_string(number) + ": a polygon needs three points");
      polygons.push_back(std::move(polygon));
    }
    return polygons;
  }
};

const RecipeRegistration starfield("starfield", std::make_unique<StarfieldRecipe>());
const RecipeRegistration worldmap("worldmap", std::make_unique<WorldmapRecipe>());

}  // namespace
