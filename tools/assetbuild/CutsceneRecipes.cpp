// The cutscenes' props, drawn with cairo in the shared style (Style.h): the galaxy of the map
// scenes, the sun and its corona, the black hole, the enemy's station, the space burger, the egg
// thrown at the camera, the road-side signs and the Solar System's planets. Signs carry shapes and
// neutral pictograms, never words: texts belong to the language table. One engine, "cutscene",
// picks the drawing by draw=<name>:
//   draw=galaxy        a spiral galaxy on black, centred, its lit disc about 900 × 570 (size=)
//   draw=sun | sunCorona | blackHole | introEgg | saturn | enterprise
//   draw=grennox       the station: 0 body, 1 dish (drawn white: the scene tints it), 2-5 the
//                      overlays of construction stages 0 to 3 (least to most finished)
//   draw=spaceBurger   two looks of the burger diner, its lights on and off
//   draw=underConstruction | roadSignFood | confusingSign | billboard | grandOpening
// Randomness comes from seed= (same seed, same art). Every drawing keeps a clear border: textures
// wrap, and a neighbour's pixel would bleed into a skin's edge.

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Recipe.h"
#include "Style.h"

namespace {

using namespace style;
constexpr double PI = std::numbers::pi;

// One picture of w × h drawn by draw(cr).
void single(RecipeContext& context, int w, int h, const std::function<void(cairo_t*)>& draw) {
  const Canvas canvas(w, h, context.getScale());
  draw(canvas.get());
  writeCells(context, canvas, {{0, 0, double(w), double(h)}});
}

// Pictures side by side in one image, each clipped to its cell and drawn with the cell's top left
// at (0, 0).
void cells(RecipeContext& context, int w, int h, const std::vector<Cell>& layout,
           const std::function<void(cairo_t*, int)>& draw) {
  const Canvas canvas(w, h, context.getScale());
  cairo_t* cr = canvas.get();
  for (int i = 0; i < static_cast<int>(layout.size()); ++i) {
    cairo_save(cr);
    cairo_rectangle(cr, layout[i].x, layout[i].y, layout[i].w, layout[i].h);
    cairo_clip(cr);
    cairo_translate(cr, layout[i].x, layout[i].y);
    draw(cr, i);
    cairo_restore(cr);
  }
  writeCells(context, canvas, layout);
}

double smoothstep(double a, double b, double x) {
  const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// A soft radial glow of the colour from alpha at the centre to nothing at radius.
void softGlow(cairo_t* cr, double cx, double cy, double radius, std::uint32_t color, double alpha) {
  cairo_pattern_t* pattern = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
  for (int i = 0; i <= 8; ++i) {
    const double t = i / 8.0;
    addStop(pattern, t, withAlpha(color, alpha * std::pow(1 - t * t, 2)));
  }
  cairo_set_source(cr, pattern);
  cairo_arc(cr, cx, cy, radius, 0, 2 * PI);
  cairo_fill(cr);
  cairo_pattern_destroy(pattern);
}

// Fills the current path with a top-lit gradient and outlines it in ink.
void litFill(cairo_t* cr, double top, double bottom, std::uint32_t light, std::uint32_t dark, double outline = 1.0) {
  setVerticalGradient(cr, top, bottom, light, dark);
  cairo_fill_preserve(cr);
  setColor(cr, INK);
  cairo_set_line_width(cr, OUTLINE * outline);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// A thick ink stroke of the current path with a coloured core (pictogram lines, poles).
void inkedStroke(cairo_t* cr, double width, std::uint32_t color) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColor(cr, INK);
  cairo_set_line_width(cr, width + 2 * OUTLINE);
  cairo_stroke_preserve(cr);
  setColor(cr, color);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// A sign post from (x, top) down to the foot at bottom, with a small base plate.
void signPost(cairo_t* cr, double x, double top, double bottom) {
  cairo_rectangle(cr, x - 3, top, 6, bottom - top - 4);
  cairo_pattern_t* metal = cairo_pattern_create_linear(x - 3, 0, x + 3, 0);
  addStop(metal, 0, STEEL_LIGHT);
  addStop(metal, 1, STEEL_DARK);
  cairo_set_source(cr, metal);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(metal);
  setColor(cr, INK);
  cairo_set_line_width(cr, OUTLINE);
  cairo_stroke(cr);
  roundedRect(cr, x - 10, bottom - 6, 20, 5, 2);
  litFill(cr, bottom - 6, bottom - 1, STEEL, STEEL_DARK);
}

// Lines of "text" as rounded bars: signs show shapes, never words.
void textBars(cairo_t* cr, double x, double y, double w, int lines, double height, std::uint32_t color,
              Random& random) {
  for (int i = 0; i < lines; ++i) {
    const double length = i == lines - 1 && lines > 1 ? w * uniform(random, 0.45, 0.7) : w * uniform(random, 0.8, 1.0);
    roundedRect(cr, x, y + i * height * 1.8, length, height, height / 2);
    setColor(cr, color);
    cairo_fill(cr);
  }
}

// An arrow board pointing along +x from the origin, length long and h high.
void arrowBoard(cairo_t* cr, double length, double h, std::uint32_t color) {
  const double head = h * 0.7;
  cairo_move_to(cr, 0, -h / 2);
  cairo_line_to(cr, length - head, -h / 2);
  cairo_line_to(cr, length, 0);
  cairo_line_to(cr, length - head, h / 2);
  cairo_line_to(cr, 0, h / 2);
  cairo_close_path(cr);
  litFill(cr, -h / 2, h / 2, mix(color, WHITE, 0.35), mix(color, INK, 0.15));
}

// --- the galaxy ------------------------------------------------------------------------------

void drawGalaxy(RecipeContext& context) {
  const auto [w, h] = context.sizeParam("size", {1024, 640});
  const int scale = context.getScale();
  const std::uint32_t seed = static_cast<std::uint32_t>(context.intParam("seed", 7));
  // The disc, tilted a little: its long axis turned 12° up from the x axis (y up, as the scene
  // lays the route out), with radii that keep the whole route on the lit disc and the picture's
  // edges black.
  const double tilt = 12.0 * PI / 180.0, radiusA = 450, radiusB = 285;
  const double cosT = std::cos(tilt), sinT = std::sin(tilt);
  PixelImage image(w * scale, h * scale);
  for (int py = 0; py < h * scale; ++py)
    for (int px = 0; px < w * scale; ++px) {
      const double x = (px + 0.5) / scale - w / 2.0, y = h / 2.0 - (py + 0.5) / scale;
      const double u = (x * cosT + y * sinT) / radiusA, v = (-x * sinT + y * cosT) / radiusB;
      const double r = std::hypot(u, v);
      const double angle = std::atan2(v, u);
      // Two logarithmic arms, broken up by noise into knots and dust.
      const double noise = periodicNoise(seed, u * 9 + 40, v * 9 + 40, 256, 256);
      const double fine = periodicNoise(seed + 1, u * 30 + 40, v * 30 + 40, 256, 256);
      const double phase = angle - 2.3 * std::log(std::max(r, 0.02)) + 0.6 * noise;
      const double arm = std::pow(0.5 + 0.5 * std::cos(2 * phase), 3.0);
      const double fade = 1 - smoothstep(0.86, 1.08, r);
      const double disc = std::pow(std::max(0.0, 1 - r * r), 0.6) * fade;
      const double core = std::exp(-std::pow(r / 0.16, 2));
      const double armLight = arm * (0.55 + 0.6 * fine) * std::exp(-r * 1.1) * fade * smoothstep(0.05, 0.25, r);
      const double dust = (1 - 0.55 * std::pow(0.5 + 0.5 * std::cos(2 * phase + 1.9), 6) * smoothstep(0.1, 0.3, r));
      // Colour: a warm core, blue-white arms with pink knots, a faint violet disc.
      double red = 0.36 * disc + 1.10 * core + 0.75 * armLight;
      double green = 0.30 * disc + 0.95 * core + 0.85 * armLight;
      double blue = 0.52 * disc + 0.65 * core + 1.15 * armLight;
      const double knot = std::pow(std::max(0.0, fine - 0.72) / 0.28, 2) * arm * fade;
      red += 0.7 * knot;
      blue += 0.35 * knot;
      red *= dust;
      green *= dust;
      blue *= dust;
      auto channel = [](double c) { return static_cast<std::uint32_t>(std::lround(255 * std::clamp(c, 0.0, 1.0))); };
      image.at(px, py) = 0xFF000000u | channel(red) << 16 | channel(green) << 8 | channel(blue);
    }
  // Stars of the galaxy and in front of it, thicker toward the centre.
  Canvas stars(w, h, scale);
  cairo_t* cr = stars.get();
  Random random(seed);
  for (int i = 0; i < 900; ++i) {
    const double r = std::sqrt(uniform(random, 0, 1)) * 1.05, a = uniform(random, 0, 2 * PI);
    const double u = r * std::cos(a) * radiusA, v = r * std::sin(a) * radiusB;
    const double x = w / 2.0 + u * cosT - v * sinT, y = h / 2.0 - (u * sinT + v * cosT);
    const double size = uniform(random, 0.4, 1.0) * (i % 40 == 0 ? 2.2 : 1.0);
    const std::uint32_t tint = i % 3 == 0 ? 0xFFFFE8C8 : i % 3 == 1 ? 0xFFD0E0FF : WHITE;
    softGlow(cr, x, y, size * 2.2, tint, uniform(random, 0.35, 0.9) * (1 - smoothstep(0.85, 1.05, r)));
  }
  blendOnto(image, stars.toImage(), 0, 0);
  context.writeImage(image, {{0, 0, w * scale, h * scale, 0, 0}});
}

// --- sun, corona, black hole -----------------------------------------------------------------

void drawSun(RecipeContext& context) {
  single(context, 128, 128, [&](cairo_t* cr) {
    const double c = 64, r = 46;
    softGlow(cr, c, c, 62, GOLD, 0.75);
    cairo_arc(cr, c, c, r, 0, 2 * PI);
    cairo_pattern_t* ball = cairo_pattern_create_radial(c - 14, c - 16, 4, c, c, r);
    addStop(ball, 0, 0xFFFFFCE8);
    addStop(ball, 0.45, GOLD_LIGHT);
    addStop(ball, 0.8, GOLD);
    addStop(ball, 1, ORANGE);
    cairo_set_source(cr, ball);
    cairo_fill(cr);
    cairo_pattern_destroy(ball);
    // Granules and a few darker spots, then a warm rim.
    Random random(static_cast<std::uint32_t>(context.intParam("seed", 5)));
    for (int i = 0; i < 40; ++i) {
      const double a = uniform(random, 0, 2 * PI), d = std::sqrt(uniform(random, 0, 1)) * (r - 6);
      softGlow(cr, c + d * std::cos(a), c + d * std::sin(a), uniform(random, 3, 7), i % 8 == 0 ? ORANGE : WHITE,
               i % 8 == 0 ? 0.35 : 0.25);
    }
    cairo_arc(cr, c, c, r - 1, 0, 2 * PI);
    setColor(cr, withAlpha(ORANGE, 0.9));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
  });
}

void drawSunCorona(RecipeContext& context) {
  single(context, 128, 128, [&](cairo_t* cr) {
    const double c = 64;
    Random random(static_cast<std::uint32_t>(context.intParam("seed", 9)));
    softGlow(cr, c, c, 62, ORANGE, 0.55);
    // Wavy flames around the disc, long and short in turn; each fades out toward its tip.
    const int flames = 18;
    for (int i = 0; i < flames; ++i) {
      const double a = i * 2 * PI / flames + uniform(random, -0.08, 0.08);
      const double length = (i % 2 ? 50 : 60) * uniform(random, 0.9, 1.0), width = i % 2 ? 0.16 : 0.22;
      cairo_save(cr);
      cairo_translate(cr, c, c);
      cairo_rotate(cr, a);
      cairo_pattern_t* along = cairo_pattern_create_linear(28, 0, length, 0);
      addStop(along, 0, withAlpha(GOLD_LIGHT, 0.95));
      addStop(along, 0.5, withAlpha(GOLD, 0.7));
      addStop(along, 1, withAlpha(ORANGE, 0));
      cairo_move_to(cr, 24, -24 * width * 2);
      cairo_curve_to(cr, 40, -24 * width, 46, 6, length, 0);
      cairo_curve_to(cr, 44, 10, 38, 24 * width * 1.5, 24, 24 * width * 2);
      cairo_close_path(cr);
      cairo_set_source(cr, along);
      cairo_fill(cr);
      cairo_pattern_destroy(along);
      cairo_restore(cr);
    }
    softGlow(cr, c, c, 44, GOLD_LIGHT, 0.9);
  });
}

void drawBlackHole(RecipeContext& context) {
  single(context, 128, 128, [&](cairo_t* cr) {
    const double c = 64;
    Random random(static_cast<std::uint32_t>(context.intParam("seed", 13)));
    softGlow(cr, c, c, 62, 0xFF9A5BD0, 0.55);
    // The accretion swirl: spiral streaks that wind into the middle (the hole turns clockwise,
    // so they trail counter-clockwise).
    for (int i = 0; i < 40; ++i) {
      const double start = uniform(random, 0, 2 * PI), r0 = uniform(random, 34, 58);
      const std::uint32_t color = i % 3 == 0 ? ORANGE : i % 3 == 1 ? 0xFFD35BC8 : GOLD_LIGHT;
      cairo_new_path(cr);
      for (int k = 0; k <= 24; ++k) {
        const double t = k / 24.0, radius = r0 - (r0 - 18) * t, a = start + 2.2 * t;
        const double x = c + radius * std::cos(a), y = c + radius * std::sin(a);
        if (k == 0)
          cairo_move_to(cr, x, y);
        else
          cairo_line_to(cr, x, y);
      }
      cairo_pattern_t* fade = cairo_pattern_create_radial(c, c, 16, c, c, r0);
      addStop(fade, 0, withAlpha(color, 0.9));
      addStop(fade, 1, withAlpha(color, 0));
      cairo_set_source(cr, fade);
      cairo_set_line_width(cr, uniform(random, 1.2, 3.0));
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
      cairo_pattern_destroy(fade);
    }
    // The bright edge of the horizon and the dark hole itself.
    cairo_arc(cr, c, c, 21, 0, 2 * PI);
    setColor(cr, withAlpha(GOLD_LIGHT, 0.85));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_pattern_t* hole = cairo_pattern_create_radial(c, c, 0, c, c, 20);
    addStop(hole, 0, 0xFF000000);
    addStop(hole, 0.8, 0xFF05000A);
    addStop(hole, 1, 0xFF3A1050);
    cairo_arc(cr, c, c, 20, 0, 2 * PI);
    cairo_set_source(cr, hole);
    cairo_fill(cr);
    cairo_pattern_destroy(hole);
  });
}

// --- the station ------------------------------------------------------------------------------

// Station layout in its 128 × 128 cell: a sphere about the middle.
constexpr double STATION_C = 64, STATION_R = 50;

void stationBody(cairo_t* cr) {
  const double c = STATION_C, r = STATION_R;
  // The comb on top, a chicken's red crest of three fins.
  for (auto [dx, rr] : {std::pair{-16.0, 10.0}, std::pair{0.0, 13.0}, std::pair{16.0, 10.0}}) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, c + dx, c - r + 2, rr, 0, 2 * PI);
  }
  shadeAndOutline(cr, c - 4, c - r - 4, 20, mix(RED, WHITE, 0.45), RED_DARK);
  // The hull.
  cairo_arc(cr, c, c, r, 0, 2 * PI);
  shadeAndOutline(cr, c, c, r, 0xFFE8EDF5, 0xFF4A5870);
  cairo_save(cr);
  cairo_arc(cr, c, c, r - 1, 0, 2 * PI);
  cairo_clip(cr);
  // Plating: lines of latitude and longitude.
  setColor(cr, withAlpha(STEEL_DARK, 0.55));
  cairo_set_line_width(cr, 0.9);
  for (double lat : {-0.6, -0.3, 0.3, 0.6}) {
    ellipsePath(cr, c, c + lat * r, r * std::sqrt(1 - lat * lat), r * 0.12 * std::sqrt(1 - lat * lat));
    cairo_stroke(cr);
  }
  for (double lon : {-0.5, 0.0, 0.5}) {
    ellipsePath(cr, c, c, r * std::abs(lon) + 0.01, r);
    cairo_stroke(cr);
  }
  // The equator trench and its row of lit windows.
  cairo_rectangle(cr, c - r, c - 4, 2 * r, 8);
  setColor(cr, 0xFF2A3550);
  cairo_fill(cr);
  for (int i = -5; i <= 5; ++i) {
    cairo_rectangle(cr, c + i * 8.5 - 1.5, c - 1.5, 3, 3);
    setColor(cr, i % 2 ? GOLD_LIGHT : CYAN);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  // The eye: a big round window, top left, looking out.
  cairo_arc(cr, c - 18, c - 20, 12, 0, 2 * PI);
  shadeAndOutline(cr, c - 18, c - 20, 12, 0xFFFFF1B0, 0xFFB07A20, 0.9);
  cairo_arc(cr, c - 16, c - 19, 5.5, 0, 2 * PI);
  setColor(cr, INK);
  cairo_fill(cr);
  glint(cr, c - 22, c - 24, 2.6);
  // The beak: the docking bay, pointing right.
  cairo_move_to(cr, c + r - 6, c + 10);
  cairo_line_to(cr, c + r + 12, c + 17);
  cairo_line_to(cr, c + r - 4, c + 26);
  cairo_close_path(cr);
  litFill(cr, c + 10, c + 26, mix(ORANGE, WHITE, 0.4), mix(ORANGE, INK, 0.2));
}

void stationDish(cairo_t* cr) {
  // Drawn in light greys: the scene tints it toward magenta as it charges.
  const double c = 32;
  cairo_move_to(cr, c + 4, c + 6);
  cairo_line_to(cr, c + 10, c + 24);
  inkedStroke(cr, 3, 0xFFB8BEC8);
  roundedRect(cr, c + 2, c + 22, 16, 6, 2);
  litFill(cr, c + 22, c + 28, WHITE, 0xFFA8AEB8);
  // The bowl, opening to the upper left, with its feed horn.
  cairo_save(cr);
  cairo_translate(cr, c, c);
  cairo_rotate(cr, -PI / 4);
  cairo_move_to(cr, -22, -4);
  cairo_curve_to(cr, -18, 14, 18, 14, 22, -4);
  cairo_curve_to(cr, 10, 2, -10, 2, -22, -4);
  cairo_close_path(cr);
  litFill(cr, -4, 12, WHITE, 0xFFB0B6C2);
  cairo_move_to(cr, 0, 6);
  cairo_line_to(cr, 0, -14);
  inkedStroke(cr, 1.6, 0xFFDDE2EA);
  cairo_arc(cr, 0, -16, 3.2, 0, 2 * PI);
  shadeAndOutline(cr, 0, -16, 3.2, WHITE, 0xFFB0B6C2, 0.7);
  cairo_restore(cr);
}

// The overlay of construction stage s (0 least finished, 3 nearly done), 128 × 64, centred on the
// station: along the equator, scaffolding over the parts not yet plated, cranes and welding sparks.
void stationOverlay(cairo_t* cr, int stage) {
  const double c = 64, cy = 32, r = STATION_R;
  const int open = 4 - stage;  // open bays along the band, from the right
  for (int b = 0; b < open; ++b) {
    const double x1 = c + r - 2 - b * 22, x0 = x1 - 20;
    // The bare girders of the bay: a dark opening with a criss-cross lattice.
    const double half = 12 + 2 * std::sin(b * 1.7);
    cairo_rectangle(cr, x0, cy - half, 20, 2 * half);
    setColor(cr, 0xFF1A2238);
    cairo_fill_preserve(cr);
    setColor(cr, INK);
    cairo_set_line_width(cr, OUTLINE);
    cairo_stroke(cr);
    cairo_move_to(cr, x0, cy - half);
    cairo_line_to(cr, x0 + 20, cy + half);
    cairo_move_to(cr, x0 + 20, cy - half);
    cairo_line_to(cr, x0, cy + half);
    cairo_move_to(cr, x0 + 10, cy - half);
    cairo_line_to(cr, x0 + 10, cy + half);
    setColor(cr, GOLD_DARK);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
  }
  // Scaffold rails around the open part.
  if (open > 0) {
    const double x0 = c + r - 2 - (open - 1) * 22 - 22, x1 = c + r + 4;
    for (double y : {cy - 16.0, cy + 16.0}) {
      cairo_move_to(cr, x0, y);
      cairo_line_to(cr, x1, y);
    }
    inkedStroke(cr, 1.6, GOLD);
  }
  // A crane reaching up from the band, hook hanging, and a welding spark.
  const double craneX = c + r - 20 - (open - 1) * 22;
  cairo_move_to(cr, craneX, cy - 4);
  cairo_line_to(cr, craneX, cy - 28);
  cairo_line_to(cr, craneX + 22, cy - 28);
  inkedStroke(cr, 2.2, GOLD);
  cairo_move_to(cr, craneX + 18, cy - 28);
  cairo_line_to(cr, craneX + 18, cy - 16);
  setColor(cr, INK);
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
  roundedRect(cr, craneX + 14, cy - 17, 8, 5, 1.5);
  litFill(cr, cy - 17, cy - 12, 0xFFB8BEC8, STEEL_DARK, 0.7);
  const double sparkX = c + r - 22 - (open - 1) * 22 + 2 * stage, sparkY = cy + 14;  // on the last open bay
  softGlow(cr, sparkX, sparkY, 6, GOLD_LIGHT, 0.95);
  starPath(cr, sparkX, sparkY, 4.5, 1.2, 4, PI / 8);
  setColor(cr, WHITE);
  cairo_fill(cr);
}

void drawGrennox(RecipeContext& context) {
  // 0 body 128 × 128, 1 dish 64 × 64, 2 to 5 the stage overlays 128 × 64: one 256 × 256 atlas.
  const std::vector<Cell> layout = {{0, 0, 128, 128},   {0, 128, 64, 64},    {128, 0, 128, 64},
                                    {128, 64, 128, 64}, {128, 128, 128, 64}, {128, 192, 128, 64}};
  cells(context, 256, 256, layout, [&](cairo_t* cr, int i) {
    if (i == 0)
      stationBody(cr);
    else if (i == 1)
      stationDish(cr);
    else
      stationOverlay(cr, i - 2);
  });
}

// --- the space burger --------------------------------------------------------------------------

void burgerDiner(cairo_t* cr, bool bLit) {
  const double cx = 64;
  // The antenna with its beacon.
  cairo_move_to(cr, cx + 18, 26);
  cairo_line_to(cr, cx + 25, 11);
  inkedStroke(cr, 1.6, STEEL);
  if (bLit) softGlow(cr, cx + 25, 10, 8, RED, 0.8);
  cairo_arc(cr, cx + 25, 10, 3.2, 0, 2 * PI);
  shadeAndOutline(cr, cx + 25, 10, 3.2, bLit ? 0xFFFFD0D0 : 0xFFB06060, bLit ? RED : RED_DARK, 0.7);
  // Bottom bun with landing legs, patty, cheese, lettuce, then the top bun: a dome of decks.
  for (double side : {-1.0, 1.0}) {
    cairo_move_to(cr, cx + side * 30, 92);
    cairo_line_to(cr, cx + side * 40, 104);
    inkedStroke(cr, 2.2, STEEL);
    cairo_move_to(cr, cx + side * 35, 104);
    cairo_line_to(cr, cx + side * 45, 104);
    inkedStroke(cr, 2.2, STEEL);
  }
  roundedRect(cr, cx - 46, 80, 92, 16, 8);
  litFill(cr, 80, 96, 0xFFF0B868, 0xFFB06A28);
  roundedRect(cr, cx - 52, 68, 104, 14, 6);
  litFill(cr, 68, 82, 0xFF8A4A2A, 0xFF4A2410);
  // Cheese corners drooping over the patty.
  cairo_move_to(cr, cx - 50, 66);
  cairo_line_to(cr, cx + 50, 66);
  cairo_line_to(cr, cx + 46, 76);
  cairo_line_to(cr, cx + 38, 70);
  cairo_line_to(cr, cx - 36, 70);
  cairo_line_to(cr, cx - 44, 78);
  cairo_close_path(cr);
  litFill(cr, 66, 78, GOLD_LIGHT, GOLD);
  cairo_move_to(cr, cx - 54, 64);
  for (int k = 0; k <= 12; ++k) cairo_line_to(cr, cx - 54 + k * 9, k % 2 ? 69 : 62);
  cairo_line_to(cr, cx + 54, 60);
  cairo_line_to(cr, cx - 54, 60);
  cairo_close_path(cr);
  litFill(cr, 60, 69, 0xFF8CE060, 0xFF3A9A28);
  cairo_move_to(cr, cx - 50, 61);
  cairo_curve_to(cr, cx - 50, 20, cx + 50, 20, cx + 50, 61);
  cairo_close_path(cr);
  litFill(cr, 24, 61, 0xFFF6C070, 0xFFC07A30);
  // Windows along the bun, lit or dark, and the sesame seeds above them.
  for (int i = -3; i <= 3; ++i) {
    const double x = cx + i * 12, y = 50 - (3 - std::abs(i)) * 0.8;
    roundedRect(cr, x - 4, y - 4, 8, 7, 2.5);
    const bool on = bLit ? i % 2 == 0 || i == 1 : i % 2 != 0;
    litFill(cr, y - 4, y + 3, on ? 0xFFFFF6C8 : 0xFF4A5A7A, on ? GOLD : 0xFF26324E, 0.6);
  }
  for (auto [x, y] : {std::pair{-26.0, 38.0}, std::pair{-10.0, 32.0}, std::pair{6.0, 31.0}, std::pair{22.0, 35.0},
                      std::pair{-18.0, 42.0}, std::pair{14.0, 40.0}, std::pair{32.0, 44.0}}) {
    ellipsePath(cr, cx + x, y, 2.4, 1.3);
    setColor(cr, 0xFFFFF4D8);
    cairo_fill(cr);
  }
  glint(cr, cx - 26, 32, 5, 0.55);
  // The neon ring around the diner: dots that light in turn.
  for (int i = 0; i < 14; ++i) {
    const double x = cx - 52 + i * 8, y = 74.5;
    if ((i % 2 == 0) == bLit) softGlow(cr, x, y, 4, GOLD_LIGHT, 0.9);
  }
}

void drawSpaceBurger(RecipeContext& context) {
  cells(context, 256, 112, {{0, 0, 128, 112}, {128, 0, 128, 112}},
        [&](cairo_t* cr, int i) { burgerDiner(cr, i == 1); });
}

// --- props ------------------------------------------------------------------------------------

void drawIntroEgg(RecipeContext& context) {
  single(context, 64, 80, [&](cairo_t* cr) {
    eggPath(cr, 32, 40, 27, 37);
    shadeAndOutline(cr, 32, 40, 37, 0xFFFFFFFF, 0xFFC8C0AE, 1.4);
    glint(cr, 22, 20, 6);
    glint(cr, 17, 29, 2.2, 0.6);
  });
}

void drawUnderConstruction(RecipeContext& context) {
  single(context, 128, 128, [&](cairo_t* cr) {
    signPost(cr, 64, 60, 126);
    // The diamond: yellow with an ink border, corners rounded.
    cairo_save(cr);
    cairo_translate(cr, 64, 52);
    cairo_rotate(cr, PI / 4);
    roundedRect(cr, -34, -34, 68, 68, 7);
    litFill(cr, -34, 34, GOLD_LIGHT, GOLD, 1.3);
    roundedRect(cr, -29, -29, 58, 58, 5);
    setColor(cr, INK);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    cairo_restore(cr);
    // The worker with his shovel and the heap, in ink.
    setColor(cr, INK);
    cairo_arc(cr, 55, 34, 4.5, 0, 2 * PI);
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, 53, 40);
    cairo_line_to(cr, 58, 54);  // body, leaning in
    cairo_move_to(cr, 58, 54);
    cairo_line_to(cr, 52, 66);  // back leg
    cairo_move_to(cr, 58, 54);
    cairo_line_to(cr, 66, 62);
    cairo_line_to(cr, 66, 68);  // front leg
    cairo_move_to(cr, 54, 44);
    cairo_line_to(cr, 64, 48);  // arms to the shovel
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2.2);
    cairo_move_to(cr, 60, 40);
    cairo_line_to(cr, 72, 60);  // handle
    cairo_stroke(cr);
    cairo_move_to(cr, 69, 59);
    cairo_line_to(cr, 76, 57);
    cairo_line_to(cr, 78, 64);
    cairo_line_to(cr, 73, 66);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_move_to(cr, 72, 74);
    cairo_curve_to(cr, 76, 64, 86, 64, 90, 74);
    cairo_close_path(cr);
    cairo_fill(cr);
    // A striped barrier at the foot.
    roundedRect(cr, 30, 104, 68, 9, 2);
    litFill(cr, 104, 113, WHITE, 0xFFD8DEE8);
    cairo_save(cr);
    roundedRect(cr, 30, 104, 68, 9, 2);
    cairo_clip(cr);
    for (int i = 0; i < 7; ++i) {
      cairo_move_to(cr, 30 + i * 12, 113);
      cairo_line_to(cr, 36 + i * 12, 104);
      cairo_line_to(cr, 42 + i * 12, 104);
      cairo_line_to(cr, 36 + i * 12, 113);
      cairo_close_path(cr);
    }
    setColor(cr, RED);
    cairo_fill(cr);
    cairo_restore(cr);
    roundedRect(cr, 30, 104, 68, 9, 2);
    setColor(cr, INK);
    cairo_set_line_width(cr, OUTLINE);
    cairo_stroke(cr);
    for (double x : {36.0, 92.0}) {
      cairo_move_to(cr, x, 113);
      cairo_line_to(cr, x, 124);
      inkedStroke(cr, 2.5, STEEL);
    }
    // A warning lamp on the barrier.
    softGlow(cr, 36, 100, 7, ORANGE, 0.9);
    cairo_arc(cr, 36, 100, 3, 0, 2 * PI);
    shadeAndOutline(cr, 36, 100, 3, GOLD_LIGHT, ORANGE, 0.7);
  });
}

// Knife and fork crossed below a burger dome, in white: the road sign pictogram for food.
void drawRoadSignFood(RecipeContext& context) {
  single(context, 128, 128, [&](cairo_t* cr) {
    signPost(cr, 64, 90, 126);
    roundedRect(cr, 18, 6, 92, 88, 10);
    litFill(cr, 6, 94, 0xFF4C8AF0, 0xFF1E4AA8, 1.3);
    roundedRect(cr, 23, 11, 82, 78, 7);
    setColor(cr, WHITE);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    // The fork: four tines over a handle.
    setColor(cr, WHITE);
    for (int t = 0; t < 4; ++t) {
      roundedRect(cr, 44 + t * 4, 20, 2.4, 14, 1.2);
      cairo_fill(cr);
    }
    roundedRect(cr, 44, 32, 14.4, 6, 3);
    cairo_fill(cr);
    roundedRect(cr, 48.5, 36, 5.5, 36, 2.7);
    cairo_fill(cr);
    // The knife: a blade rounded at its back, then the handle.
    cairo_move_to(cr, 74, 20);
    cairo_curve_to(cr, 84, 24, 84, 40, 80, 46);
    cairo_line_to(cr, 74, 46);
    cairo_close_path(cr);
    cairo_fill(cr);
    roundedRect(cr, 73.5, 44, 6, 28, 3);
    cairo_fill(cr);
    // An arrow below: the services are off to the right.
    cairo_move_to(cr, 38, 80);
    cairo_line_to(cr, 80, 80);
    setColor(cr, WHITE);
    cairo_set_line_width(cr, 3.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_move_to(cr, 90, 80);
    cairo_line_to(cr, 80, 74);
    cairo_line_to(cr, 80, 86);
    cairo_close_path(cr);
    cairo_fill(cr);
    glint(cr, 30, 18, 4, 0.35);
  });
}

void drawConfusingSign(RecipeContext& context) {
  single(context, 160, 160, [&](cairo_t* cr) {
    Random random(static_cast<std::uint32_t>(context.intParam("seed", 3)));
    signPost(cr, 80, 22, 158);
    // Boards pointing every which way, left and right, up and down, one back at the post.
    struct Board {
      double y, angle, length;
      std::uint32_t color;
    };
    const Board boards[] = {{30, 0.15, 62, GREEN},       {44, PI - 0.2, 60, BLUE},  {60, -0.55, 56, RED},
                            {74, PI + 0.45, 58, ORANGE}, {90, 0.6, 54, 0xFF9A5BD0}, {104, PI, 62, GOLD_DARK}};
    for (const Board& board : boards) {
      cairo_save(cr);
      cairo_translate(cr, 80, board.y);
      cairo_rotate(cr, -board.angle);
      cairo_translate(cr, -12, 0);
      arrowBoard(cr, board.length + 12, 13, board.color);
      textBars(cr, 2, -2, board.length - 16, 1, 3.5, withAlpha(WHITE, 0.9), random);
      cairo_restore(cr);
      cairo_arc(cr, 80, board.y, 1.6, 0, 2 * PI);
      setColor(cr, INK);
      cairo_fill(cr);
    }
    // A question mark on a round plate at the top.
    cairo_arc(cr, 80, 16, 12, 0, 2 * PI);
    shadeAndOutline(cr, 80, 16, 12, WHITE, ICE_SHADE);
    centredText(cr, "?", 80, 17, 17, RED, false);
  });
}

// The cartoon chicken head of the billboard's picture.
void posterChicken(cairo_t* cr, double cx, double cy, double r) {
  for (auto [dx, dy, rr] :
       {std::tuple{-0.3, -0.95, 0.3}, std::tuple{0.05, -1.1, 0.34}, std::tuple{0.38, -0.92, 0.28}}) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + dx * r, cy + dy * r, rr * r, 0, 2 * PI);
  }
  fillAndOutline(cr, RED, 0.8);
  cairo_arc(cr, cx, cy, r, 0, 2 * PI);
  shadeAndOutline(cr, cx, cy, r, WHITE, 0xFFC9CBD6, 0.9);
  for (double side : {-1.0, 1.0}) {
    cairo_arc(cr, cx + side * r * 0.35, cy - r * 0.2, r * 0.28, 0, 2 * PI);
    fillAndOutline(cr, WHITE, 0.6);
    cairo_arc(cr, cx + side * r * 0.3, cy - r * 0.12, r * 0.13, 0, 2 * PI);
    setColor(cr, INK);
    cairo_fill(cr);
  }
  cairo_move_to(cr, cx - r * 0.25, cy + r * 0.2);
  cairo_line_to(cr, cx + r * 0.25, cy + r * 0.2);
  cairo_line_to(cr, cx, cy + r * 0.6);
  cairo_close_path(cr);
  fillAndOutline(cr, ORANGE, 0.7);
}

void drawBillboard(RecipeContext& context) {
  single(context, 192, 144, [&](cairo_t* cr) {
    Random random(static_cast<std::uint32_t>(context.intParam("seed", 5)));
    for (double x : {50.0, 142.0}) signPost(cr, x, 100, 142);
    bevelPanel(cr, 4, 4, 184, 100, 6, NAVY_LIGHT, NAVY);
    // The picture: a hero's ship chasing a startled chicken across a starry sky, and a burst.
    roundedRect(cr, 12, 12, 112, 84, 4);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 12, 0, 96);
    addStop(sky, 0, 0xFF0A1640);
    addStop(sky, 1, 0xFF2A2060);
    cairo_set_source(cr, sky);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(sky);
    setColor(cr, INK);
    cairo_set_line_width(cr, OUTLINE);
    cairo_stroke(cr);
    cairo_save(cr);
    roundedRect(cr, 12, 12, 112, 84, 4);
    cairo_clip(cr);
    for (int i = 0; i < 24; ++i) {
      cairo_arc(cr, uniform(random, 14, 122), uniform(random, 14, 94), uniform(random, 0.5, 1.1), 0, 2 * PI);
      setColor(cr, withAlpha(WHITE, uniform(random, 0.5, 1)));
      cairo_fill(cr);
    }
    starPath(cr, 94, 38, 18, 8, 9, 0.2);
    fillAndOutline(cr, GOLD, 0.8);
    starPath(cr, 94, 38, 10, 5, 9, 0.4);
    setColor(cr, GOLD_LIGHT);
    cairo_fill(cr);
    posterChicken(cr, 92, 40, 11);
    // The ship: a dart pointing up and right, with its flame.
    cairo_save(cr);
    cairo_translate(cr, 40, 72);
    cairo_rotate(cr, -PI / 5);
    softGlow(cr, -20, 0, 10, ORANGE, 0.9);
    cairo_move_to(cr, 18, 0);
    cairo_line_to(cr, -10, -11);
    cairo_line_to(cr, -5, 0);
    cairo_line_to(cr, -10, 11);
    cairo_close_path(cr);
    litFill(cr, -11, 11, 0xFFE8F2FF, STEEL);
    ellipsePath(cr, 5, 0, 5, 2.8);
    fillAndOutline(cr, CYAN, 0.6);
    cairo_restore(cr);
    // Laser shots toward the chicken.
    for (double t : {0.35, 0.6}) {
      cairo_move_to(cr, 52 + t * 40, 62 - t * 28);
      cairo_line_to(cr, 58 + t * 40, 58 - t * 28);
      setColor(cr, GREEN);
      cairo_set_line_width(cr, 2.2);
      cairo_stroke(cr);
    }
    cairo_restore(cr);
    // The caption beside it: bars of "text" and a row of medal stars.
    textBars(cr, 132, 18, 48, 4, 5, STEEL_LIGHT, random);
    for (int i = 0; i < 3; ++i) {
      starPath(cr, 140 + i * 15, 82, 6, 2.6, 5, -PI / 2);
      fillAndOutline(cr, GOLD, 0.7);
    }
    // Spotlights on top of the board.
    for (double x : {40.0, 152.0}) softGlow(cr, x, 10, 7, GOLD_LIGHT, 0.7);
  });
}

void drawGrandOpening(RecipeContext& context) {
  single(context, 176, 128, [&](cairo_t* cr) {
    Random random(static_cast<std::uint32_t>(context.intParam("seed", 9)));
    // Balloons behind either side of the board.
    const std::pair<double, std::uint32_t> balloons[] = {{16, RED}, {30, GOLD}, {146, 0xFF4C7FE0}, {160, GREEN}};
    for (auto [x, color] : balloons) {
      const double y = 22 + (static_cast<int>(x) % 3) * 5;
      cairo_move_to(cr, x, y + 12);
      cairo_curve_to(cr, x - 4, y + 24, x + 4, y + 32, x < 88 ? 26.0 : 150.0, 48);
      setColor(cr, withAlpha(INK, 0.8));
      cairo_set_line_width(cr, 0.9);
      cairo_stroke(cr);
      ellipsePath(cr, x, y, 10, 12);
      shadeAndOutline(cr, x, y, 12, mix(color, WHITE, 0.6), mix(color, INK, 0.2));
      glint(cr, x - 3.5, y - 5, 2.4);
    }
    for (double x : {50.0, 126.0}) signPost(cr, x, 80, 126);
    bevelPanel(cr, 22, 36, 132, 56, 8, 0xFFD83A6A, 0xFF8A1640);
    // A banner of "text" bars under a big star, and a row of stars.
    Random bars(static_cast<std::uint32_t>(uniform(random, 0, 1000)));
    textBars(cr, 46, 50, 84, 2, 6, GOLD_LIGHT, bars);
    for (int i = 0; i < 5; ++i) {
      starPath(cr, 50 + i * 19, 80, 4.5, 2, 5, -PI / 2);
      fillAndOutline(cr, GOLD, 0.6);
    }
    // The ribbon across the whole board, tied in a bow in the middle, waiting for the scissors.
    cairo_move_to(cr, 10, 66);
    cairo_curve_to(cr, 50, 72, 126, 72, 166, 66);
    inkedStroke(cr, 5, RED);
    for (double side : {-1.0, 1.0}) {
      cairo_move_to(cr, 88, 68);
      cairo_curve_to(cr, 88 + side * 10, 52, 88 + side * 24, 56, 88 + side * 20, 68);
      cairo_curve_to(cr, 88 + side * 18, 76, 88 + side * 8, 74, 88, 68);
      cairo_close_path(cr);
      litFill(cr, 54, 76, mix(RED, WHITE, 0.35), RED_DARK);
      cairo_move_to(cr, 88, 70);
      cairo_line_to(cr, 88 + side * 10, 92);
      cairo_line_to(cr, 88 + side * 5, 90);
      cairo_line_to(cr, 88 + side * 3, 95);
      cairo_close_path(cr);
      litFill(cr, 70, 95, mix(RED, WHITE, 0.2), RED_DARK, 0.8);
    }
    cairo_arc(cr, 88, 68, 5, 0, 2 * PI);
    shadeAndOutline(cr, 88, 68, 5, mix(RED, WHITE, 0.45), RED_DARK, 0.8);
    // Sparkles.
    for (auto [x, y] : {std::pair{12.0, 70.0}, std::pair{166.0, 86.0}, std::pair{88.0, 24.0}}) {
      starPath(cr, x, y, 6, 1.4, 4);
      setColor(cr, withAlpha(WHITE, 0.95));
      cairo_fill(cr);
    }
    // Confetti.
    const std::uint32_t confetti[] = {RED, GOLD, CYAN, GREEN, 0xFFD35BC8};
    for (int i = 0; i < 22; ++i) {
      const double x = uniform(random, 8, 168), y = uniform(random, 4, 34);
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_rotate(cr, uniform(random, 0, PI));
      cairo_rectangle(cr, -2, -1, 4, 2);
      cairo_restore(cr);
      setColor(cr, confetti[i % 5]);
      cairo_fill(cr);
    }
  });
}

void drawSaturn(RecipeContext& context) {
  single(context, 192, 112, [&](cairo_t* cr) {
    const double cx = 96, cy = 56, r = 34;
    const double tilt = -0.22;
    auto ring = [&](bool front) {
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      cairo_rotate(cr, tilt);
      // The far half above the planet's middle, the near half below it.
      cairo_rectangle(cr, -100, front ? 0 : -60, 200, 60);
      cairo_clip(cr);
      for (auto [rx, width, color] : {std::tuple{86.0, 9.0, 0xFFE8D2A0u}, std::tuple{72.0, 7.0, 0xFFC8A868u},
                                      std::tuple{60.0, 4.0, 0xFFF2E2B8u}}) {
        ellipsePath(cr, 0, 0, rx, rx * 0.24);
        setColor(cr, INK);
        cairo_set_line_width(cr, width + 2 * OUTLINE);
        cairo_stroke(cr);
      }
      for (auto [rx, width, color] : {std::tuple{86.0, 9.0, 0xFFE8D2A0u}, std::tuple{72.0, 7.0, 0xFFC8A868u},
                                      std::tuple{60.0, 4.0, 0xFFF2E2B8u}}) {
        ellipsePath(cr, 0, 0, rx, rx * 0.24);
        setColor(cr, front ? color : mix(color, INK, 0.3));
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
      }
      cairo_restore(cr);
    };
    ring(false);
    cairo_arc(cr, cx, cy, r, 0, 2 * PI);
    cairo_pattern_t* bands = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    const std::uint32_t colors[] = {0xFFF2DDA8, 0xFFE0B870, 0xFFF0D49A, 0xFFC89858, 0xFFEACB8A, 0xFFD0A060, 0xFFE8C888};
    for (int i = 0; i < 7; ++i) {
      addStop(bands, i / 6.0 - 0.04, colors[i]);
      addStop(bands, i / 6.0 + 0.04, colors[i]);
    }
    cairo_set_source(cr, bands);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(bands);
    // The shade of its night side over the bands.
    cairo_pattern_t* shade = cairo_pattern_create_radial(cx - r * 0.4, cy - r * 0.45, r * 0.1, cx, cy, r * 1.15);
    addStop(shade, 0, withAlpha(WHITE, 0.45));
    addStop(shade, 0.5, withAlpha(WHITE, 0));
    addStop(shade, 1, withAlpha(INK, 0.55));
    cairo_set_source(cr, shade);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shade);
    setColor(cr, INK);
    cairo_set_line_width(cr, OUTLINE);
    cairo_stroke(cr);
    ring(true);
  });
}

void drawEnterprise(RecipeContext& context) {
  single(context, 224, 112, [&](cairo_t* cr) {
    // A long, slow cruiser pointing right: engine pods above and below, the hull, the bridge dome.
    for (double y : {22.0, 90.0}) {
      cairo_move_to(cr, 96, 56);
      cairo_line_to(cr, 70, y);
      inkedStroke(cr, 6, STEEL);
      roundedRect(cr, 16, y - 8, 92, 16, 8);
      litFill(cr, y - 8, y + 8, 0xFFE0E8F4, STEEL_DARK);
      roundedRect(cr, 96, y - 5, 14, 10, 5);
      litFill(cr, y - 5, y + 5, 0xFFFF8A8A, RED_DARK, 0.8);
      softGlow(cr, 14, y, 12, CYAN, 0.85);
      cairo_rectangle(cr, 30, y - 2, 60, 4);
      setColor(cr, withAlpha(CYAN, 0.8));
      cairo_fill(cr);
    }
    cairo_move_to(cr, 40, 46);
    cairo_line_to(cr, 176, 42);
    cairo_curve_to(cr, 214, 44, 214, 68, 176, 70);
    cairo_line_to(cr, 40, 66);
    cairo_curve_to(cr, 32, 62, 32, 50, 40, 46);
    cairo_close_path(cr);
    litFill(cr, 42, 70, 0xFFF2F6FC, 0xFF8A9AB8);
    // Stripe and windows along the hull.
    cairo_rectangle(cr, 48, 58, 130, 3);
    setColor(cr, BLUE);
    cairo_fill(cr);
    for (int i = 0; i < 11; ++i) {
      cairo_arc(cr, 56 + i * 11, 52, 1.8, 0, 2 * PI);
      setColor(cr, GOLD_LIGHT);
      cairo_fill(cr);
    }
    // The bridge dome on top, where the crew argue.
    cairo_move_to(cr, 150, 44);
    cairo_curve_to(cr, 152, 28, 182, 28, 184, 44);
    cairo_close_path(cr);
    litFill(cr, 30, 44, 0xFFB8F0FF, 0xFF2A90C0);
    glint(cr, 160, 36, 3.5, 0.7);
    // The engine glow at the stern and a beacon at the bow.
    softGlow(cr, 34, 56, 10, CYAN, 0.9);
    softGlow(cr, 204, 56, 6, RED, 0.9);
  });
}

class CutsceneRecipe : public Recipe {
 public:
  void run(RecipeContext& context) override {
    if (context.getRow().kind != AssetRow::Kind::TEXTURE) throw RecipeError("the cutscene recipe draws textures");
    static const std::map<std::string, std::function<void(RecipeContext&)>> drawings = {
        {"galaxy", drawGalaxy},
        {"sun", drawSun},
        {"sunCorona", drawSunCorona},
        {"blackHole", drawBlackHole},
        {"grennox", drawGrennox},
        {"spaceBurger", drawSpaceBurger},
        {"introEgg", drawIntroEgg},
        {"underConstruction", drawUnderConstruction},
        {"roadSignFood", drawRoadSignFood},
        {"confusingSign", drawConfusingSign},
        {"billboard", drawBillboard},
        {"grandOpening", drawGrandOpening},
        {"saturn", drawSaturn},
        {"enterprise", drawEnterprise},
    };
    const std::string name = context.requiredParam("draw");
    const auto found = drawings.find(name);
    if (found == drawings.end()) throw RecipeError("no drawing " + name);
    found->second(context);
  }
};

const RecipeRegistration registration("cutscene", std::make_unique<CutsceneRecipe>());

}  // namespace
