// Space backdrops in the shared style (Style.h), seeded so every build draws the same sky.
//   starfield  a seamless square tile of evenly spread stars over a faint haze (size=, seed=), or with
//              hyperspace=1 streaks along the flight direction on black, for additive drawing.
//              Everything near an edge is drawn again one tile over, so tiles meet without seams.
//   worldmap   the world in equirectangular projection (size=WxH, left edge 180° west, top the
//              north pole) from the coastline polygons of outlines=, over a graticule; with
//              projection=globe the Earth seen from space instead: the upper half of the globe
//              (its centre on the bottom edge, centred on longitude= and latitude=), lit from the
//              top left, with clouds (seed=) and a thin blue atmosphere.

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <sstream>
#include <utility>
#include <vector>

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

// Points spread evenly over a side × side tile that repeats: each new point keeps at least
// spacing from every other one, measured across the tile's edges too, so no clump forms that the
// eye could pick out again one tile over. Points keep margin off the edges, so that a star's core
// is never split between the tile's first and last pixels.
std::vector<std::pair<double, double>> spreadPoints(Random& random, double side, int count, double spacing,
                                                    double margin) {
  std::vector<std::pair<double, double>> points;
  for (int attempt = 0; attempt < count * 60 && static_cast<int>(points.size()) < count; ++attempt) {
    const double x = uniform(random, margin, side - margin), y = uniform(random, margin, side - margin);
    const bool bFree = std::none_of(points.begin(), points.end(), [&](const auto& p) {
      const double dx = std::min(std::abs(p.first - x), side - std::abs(p.first - x));
      const double dy = std::min(std::abs(p.second - y), side - std::abs(p.second - y));
      return dx * dx + dy * dy < spacing * spacing;
    });
    if (bFree) points.emplace_back(x, y);
  }
  return points;
}

void drawStars(cairo_t* cr, double side, Random& random) {
  const std::uint32_t tints[] = {WHITE, 0xFFCFE0FF, 0xFFFFF0D0, 0xFFFFD8D0, 0xFFD8FFF8};
  // The tile repeats every few hundred pixels, so nothing in it may stand out: an even dust of
  // faint stars, and a sparser, just as even scatter of brighter ones with a small glow. A
  // landmark (a star with rays, a cluster, a gap, a wide empty band along the edges) would show
  // the repeat as a grid. Halos are drawn wrapped, and the texture's spare texels continue the tile.
  for (const auto& [x, y] : spreadPoints(random, side, 300, 9.0, 1.5)) {
    const std::uint32_t tint = tints[random() % 5];
    const double brightness = uniform(random, 0.3, 0.7), radius = uniform(random, 0.45, 0.75);
    wrapped(cr, side, side, [&] {
      cairo_arc(cr, x, y, radius, 0, 2 * PI);
      setColor(cr, withAlpha(tint, brightness));
      cairo_fill(cr);
    });
  }
  for (const auto& [x, y] : spreadPoints(random, side, 26, 38.0, 2.5)) {
    const std::uint32_t tint = tints[random() % 5];
    const double r = uniform(random, 1.6, 2.2), brightness = uniform(random, 0.75, 0.95);
    wrapped(cr, side, side, [&] {
      cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, 0, x, y, r);
      cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, brightness);
      cairo_pattern_add_color_stop_rgba(glow, 0.3, ((tint >> 16) & 255) / 255.0, ((tint >> 8) & 255) / 255.0,
                                        (tint & 255) / 255.0, 0.6 * brightness);
      cairo_pattern_add_color_stop_rgba(glow, 1, 0, 0, 0, 0);
      cairo_set_source(cr, glow);
      cairo_arc(cr, x, y, r, 0, 2 * PI);
      cairo_fill(cr);
      cairo_pattern_destroy(glow);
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
    // The backdrop: black for hyperspace (drawn additively), else deep space with the faintest
    // haze of fine periodic noise, so it wraps like the stars: clouds large enough to tell apart
    // would show the tile's repeat.
    PixelImage image(pixels, pixels);
    for (int y = 0; y < pixels; ++y)
      for (int x = 0; x < pixels; ++x) {
        if (bHyperspace) {
          image.at(x, y) = 0xFF000000u;
          continue;
        }
        const double u = 8.0 * x / pixels, v = 8.0 * y / pixels;
        const double cloud =
            periodicNoise(seed, u, v, 8, 8) * 0.6 + periodicNoise(seed + 1, 2 * u, 2 * v, 16, 16) * 0.4;
        const double tint = periodicNoise(seed + 2, u, v, 8, 8);
        const double amount = 0.06 + std::clamp(cloud - 0.3, 0.0, 0.4) * 0.3;
        image.at(x, y) = mix(0xFF030612, mix(0xFF1A1448, 0xFF0E2A50, tint), amount) | 0xFF000000u;
      }
    Canvas canvas(side, side, scale);
    Random random(seed);
    if (bHyperspace)
      drawStreaks(canvas.get(), side, random);
    else
      drawStars(canvas.get(), side, random);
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
    // Each tile reaches from its grid point to the next one to the right and upward: the skin's
    // origin is its bottom-left corner.
    context.writeImage(texture, {{0, 0, pixels, pixels, pixels / 2, -pixels / 2}});
  }
};

class WorldmapRecipe : public Recipe {
 public:
  void run(RecipeContext& context) override {
    if (context.getRow().kind != AssetRow::Kind::TEXTURE) throw RecipeError("the worldmap recipe draws textures");
    const auto [width, height] = context.sizeParam("size", {960, 480});
    const std::string file = context.requiredParam("outlines");
    const std::vector<std::uint8_t> bytes = context.readSource(file);
    const std::vector<std::vector<std::pair<double, double>>> polygons =
        parse(file, std::string(bytes.begin(), bytes.end()));
    if (context.param("projection", "flat") == "globe") return drawGlobe(context, polygons, width, height);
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
  using Polygons = std::vector<std::vector<std::pair<double, double>>>;

  static void drawGlobe(RecipeContext& context, const Polygons& polygons, int width, int height) {
    const double lon0 = context.doubleParam("longitude", 0) * PI / 180,
                 lat0 = context.doubleParam("latitude", 0) * PI / 180;
    const std::uint32_t seed = static_cast<std::uint32_t>(context.intParam("seed", 3));
    const double cx = width / 2.0, cy = height, radius = std::min(width / 2.0, static_cast<double>(height)) - 14;
    Canvas canvas(width, height, context.getScale());
    cairo_t* cr = canvas.get();
    // The atmosphere's glow beyond the rim, fading to nothing before the picture's edge.
    cairo_pattern_t* air = cairo_pattern_create_radial(cx, cy, radius - 4, cx, cy, radius + 13);
    addStop(air, 0, withAlpha(0xFF7FD0FF, 0.9));
    addStop(air, 0.35, withAlpha(0xFF4FA8FF, 0.45));
    addStop(air, 1, withAlpha(0xFF2F6FE0, 0));
    cairo_set_source(cr, air);
    cairo_arc(cr, cx, cy, radius + 13, PI, 2 * PI);
    cairo_line_to(cr, cx + radius + 13, cy);
    cairo_fill(cr);
    cairo_pattern_destroy(air);
    cairo_save(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * PI);
    cairo_clip(cr);
    // Ocean.
    setColor(cr, 0xFF1E5AB8);
    cairo_paint(cr);
    // Land, orthographic: a point past the limb is pulled onto it, so a coast that runs round
    // the back closes along the rim.
    auto project = [&](double longitude, double latitude) {
      const double lon = longitude * PI / 180 - lon0, lat = latitude * PI / 180;
      double x = std::cos(lat) * std::sin(lon);
      double y = std::cos(lat0) * std::sin(lat) - std::sin(lat0) * std::cos(lat) * std::cos(lon);
      const double facing = std::sin(lat0) * std::sin(lat) + std::cos(lat0) * std::cos(lat) * std::cos(lon);
      if (facing < 0) {
        const double length = std::max(1e-6, std::hypot(x, y));
        x /= length;
        y /= length;
      }
      return std::pair{cx + radius * x, cy - radius * y};
    };
    cairo_new_path(cr);
    for (const auto& polygon : polygons) {
      cairo_new_sub_path(cr);
      for (const auto& [longitude, latitude] : polygon) {
        const auto [x, y] = project(longitude, latitude);
        cairo_line_to(cr, x, y);
      }
      cairo_close_path(cr);
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_pattern_t* land = cairo_pattern_create_linear(0, cy - radius, 0, cy);
    addStop(land, 0, 0xFFF2F6FA);
    addStop(land, 0.12, 0xFFB8C8B0);
    addStop(land, 0.3, 0xFF4E9A40);
    addStop(land, 0.7, 0xFF6AA848);
    addStop(land, 0.85, 0xFFC8A860);
    addStop(land, 1, 0xFFB89050);
    cairo_set_source(cr, land);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(land);
    setColor(cr, withAlpha(INK, 0.45));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Clouds: seeded streaks of soft puffs along the lines of latitude, thinning toward the rim
    // where they are seen edge on.
    Random random(seed);
    for (int i = 0; i < 42; ++i) {
      const double a = uniform(random, PI * 1.03, PI * 1.97), d = std::sqrt(uniform(random, 0.02, 0.85)) * radius;
      const double x0 = cx + d * std::cos(a), y0 = cy + d * std::sin(a);
      const double squash = 0.28 * std::sqrt(std::max(0.05, 1 - std::pow(d / radius, 2))) + 0.12;
      const int puffs = 3 + static_cast<int>(random() % 4);
      const double step = uniform(random, 5, 9), tilt = uniform(random, -0.25, 0.25);
      for (int k = 0; k < puffs; ++k) {
        const double r = uniform(random, 4, 9);
        cairo_save(cr);
        cairo_translate(cr, x0 + k * step, y0 + k * step * tilt + uniform(random, -1.5, 1.5));
        cairo_scale(cr, 1, squash * 2);
        cairo_pattern_t* puff = cairo_pattern_create_radial(0, 0, 0, 0, 0, r);
        addStop(puff, 0, withAlpha(WHITE, 0.6));
        addStop(puff, 0.6, withAlpha(WHITE, 0.3));
        addStop(puff, 1, withAlpha(WHITE, 0));
        cairo_set_source(cr, puff);
        cairo_arc(cr, 0, 0, r, 0, 2 * PI);
        cairo_fill(cr);
        cairo_pattern_destroy(puff);
        cairo_restore(cr);
      }
    }
    // Light from the top left, night toward the bottom right, a bright rim of air.
    cairo_pattern_t* shade =
        cairo_pattern_create_radial(cx - radius * 0.45, cy - radius * 0.55, radius * 0.1, cx, cy, radius * 1.05);
    addStop(shade, 0, withAlpha(WHITE, 0.3));
    addStop(shade, 0.45, withAlpha(WHITE, 0));
    addStop(shade, 0.8, withAlpha(SPACE, 0.25));
    addStop(shade, 1, withAlpha(SPACE, 0.7));
    cairo_set_source(cr, shade);
    cairo_paint(cr);
    cairo_pattern_destroy(shade);
    cairo_restore(cr);
    cairo_arc(cr, cx, cy, radius - 1.5, PI, 2 * PI);
    setColor(cr, withAlpha(0xFF9FE0FF, 0.8));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    context.writeImage(canvas.toImage(), {{0, 0, width * context.getScale(), height * context.getScale(), 0, 0}});
  }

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
