// The in-game effects' art, drawn with cairo in the shared style (Style.h). Glows, flares and
// particles are drawn white with soft edges that fade to nothing, so the effects tint them and no
// rim shows when they are added up; bursts are frame sets of one cell size, left to right in rows.
// One engine, "effect", picks the drawing by draw=<name>:
//   draw=circleBlur   soft discs: 0 a round glow, 1 the atom's wide glow, 2 a tight glow,
//                     3 a glowing ring, 4 the exhaust particle
//   draw=smoke | explosion (frames=N)   the frames of the smoke and explosion bursts
//   draw=ring2        the shockwave ring: a soft band, a strip 256 wide that repeats along u
//   draw=glint | particle | flareBig | spark | flareSmall
//   draw=warningStrip hazard tape, a strip 256 wide that repeats along u
//   draw=feather | eggBreak (frames=N)  tumbling feather, breaking egg; the last frame is spare
//   draw=splat (yolk=1: the yolk)
// Randomness comes from seed= (same seed, same art).

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <tuple>
#include <vector>

#include "Canvas.h"
#include "Recipe.h"
#include "Style.h"

namespace {

using namespace style;
constexpr double PI = std::numbers::pi;

// Frames in rows of at most perRow cells.
std::vector<Cell> frameCells(int frames, double w, double h, int perRow) {
  std::vector<Cell> cells;
  for (int i = 0; i < frames; ++i) cells.push_back({(i % perRow) * w, (i / perRow) * h, w, h});
  return cells;
}

// A smooth fall-off from the centre to nothing at radius: alpha (1 - t²)^power.
void softDisc(cairo_t* cr, double cx, double cy, double radius, double power, std::uint32_t color = WHITE) {
  cairo_pattern_t* pattern = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
  for (int i = 0; i <= 12; ++i) {
    const double t = i / 12.0;
    addStop(pattern, t, withAlpha(color, ((color >> 24) / 255.0) * std::pow(1 - t * t, power)));
  }
  cairo_set_source(cr, pattern);
  cairo_arc(cr, cx, cy, radius, 0, 2 * PI);
  cairo_fill(cr);
  cairo_pattern_destroy(pattern);
}

// A thin tapered ray from the centre, fading along its length (for flares and glints).
void ray(cairo_t* cr, double cx, double cy, double angle, double length, double width, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  cairo_pattern_t* along = cairo_pattern_create_linear(0, 0, length, 0);
  addStop(along, 0, withAlpha(WHITE, alpha));
  addStop(along, 1, withAlpha(WHITE, 0));
  cairo_set_source(cr, along);
  cairo_move_to(cr, 0, -width / 2);
  cairo_line_to(cr, length, 0);
  cairo_line_to(cr, 0, width / 2);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_pattern_destroy(along);
  cairo_restore(cr);
}

// A lumpy blob: a circle whose radius wobbles by seeded harmonics.
void blobPath(cairo_t* cr, double cx, double cy, double radius, double wobble, Random& random, int lobes) {
  const double p1 = uniform(random, 0, 2 * PI), p2 = uniform(random, 0, 2 * PI);
  const double a1 = uniform(random, 0.5, 1.0), a2 = uniform(random, 0.2, 0.6);
  for (int i = 0; i <= 72; ++i) {
    const double angle = i * 2 * PI / 72;
    const double r =
        radius * (1 + wobble * (a1 * std::sin(lobes * angle + p1) + a2 * std::sin((lobes + 3) * angle + p2)) / 1.6);
    if (i == 0)
      cairo_move_to(cr, cx + r * std::cos(angle), cy + r * std::sin(angle));
    else
      cairo_line_to(cr, cx + r * std::cos(angle), cy + r * std::sin(angle));
  }
  cairo_close_path(cr);
}

Random seeded(RecipeContext& context, int fallback) {
  return Random(static_cast<std::uint32_t>(context.intParam("seed", fallback)));
}

// --- glows --------------------------------------------------------------------------------

void drawCircleBlur(RecipeContext& context) {
  const double c = 48;
  Canvas canvas(static_cast<int>(c) * 5, static_cast<int>(c), context.getScale());
  cairo_t* cr = canvas.get();
  const double r = c / 2 - 1.5;
  softDisc(cr, c * 0.5, c / 2, r, 2.0);
  softDisc(cr, c * 1.5, c / 2, r, 1.2);
  softDisc(cr, c * 2.5, c / 2, r, 5.0);
  // 3: a glowing ring.
  cairo_pattern_t* ring = cairo_pattern_create_radial(c * 3.5, c / 2, 0, c * 3.5, c / 2, r);
  for (auto [t, a] : {std::pair{0.0, 0.0}, {0.45, 0.15}, {0.7, 1.0}, {0.85, 0.35}, {1.0, 0.0}})
    addStop(ring, t, withAlpha(WHITE, a));
  cairo_set_source(cr, ring);
  cairo_arc(cr, c * 3.5, c / 2, r, 0, 2 * PI);
  cairo_fill(cr);
  cairo_pattern_destroy(ring);
  // 4: the exhaust particle: a hot core in a faint halo.
  softDisc(cr, c * 4.5, c / 2, r, 3.0, withAlpha(WHITE, 0.6));
  softDisc(cr, c * 4.5, c / 2, r * 0.45, 1.5);
  writeCells(context, canvas, frameCells(5, c, c, 5));
}

void drawGlint(RecipeContext& context) {
  Canvas canvas(32, 32, context.getScale());
  cairo_t* cr = canvas.get();
  softDisc(cr, 16, 16, 9, 2.5);
  for (int i = 0; i < 4; ++i) ray(cr, 16, 16, i * PI / 2, 14.5, 3, 1.0);
  for (int i = 0; i < 4; ++i) ray(cr, 16, 16, PI / 4 + i * PI / 2, 7, 2, 0.6);
  writeCells(context, canvas, {{0, 0, 32, 32}});
}

void drawParticle(RecipeContext& context) {
  Canvas canvas(16, 16, context.getScale());
  cairo_t* cr = canvas.get();
  softDisc(cr, 8, 8, 7, 2.0, withAlpha(WHITE, 0.7));
  softDisc(cr, 8, 8, 3.5, 1.0);
  writeCells(context, canvas, {{0, 0, 16, 16}});
}

void drawFlareBig(RecipeContext& context) {
  Canvas canvas(128, 128, context.getScale());
  cairo_t* cr = canvas.get();
  Random random = seeded(context, 7);
  softDisc(cr, 64, 64, 62, 3.0, withAlpha(WHITE, 0.55));
  softDisc(cr, 64, 64, 26, 1.5);
  for (int i = 0; i < 16; ++i) {
    const double angle = i * PI / 8 + uniform(random, -0.08, 0.08);
    ray(cr, 64, 64, angle, i % 4 == 0 ? 62 : uniform(random, 30, 48), i % 4 == 0 ? 5 : 2.5, i % 4 == 0 ? 0.9 : 0.5);
  }
  writeCells(context, canvas, {{0, 0, 128, 128}});
}

void drawFlareSmall(RecipeContext& context) {
  const double c = 32;
  Canvas canvas(128, 32, context.getScale());
  cairo_t* cr = canvas.get();
  // 0: the laser's muzzle flare: a round glow with a cross.
  softDisc(cr, 16, 16, 14.5, 2.0, withAlpha(WHITE, 0.8));
  for (int i = 0; i < 4; ++i) ray(cr, 16, 16, i * PI / 2, 14.5, 3.5, 0.9);
  // 1: the lightning flare: a crackling star of uneven rays.
  Random random = seeded(context, 11);
  softDisc(cr, 48, 16, 10, 2.0);
  for (int i = 0; i < 9; ++i)
    ray(cr, 48, 16, i * 2 * PI / 9 + uniform(random, -0.2, 0.2), uniform(random, 9, 14.5), 2.5, 1.0);
  // 2: a sparkle: eight points, long and short.
  softDisc(cr, 80, 16, 7, 2.0);
  for (int i = 0; i < 8; ++i) ray(cr, 80, 16, i * PI / 4, i % 2 ? 8 : 14.5, i % 2 ? 2 : 3, 1.0);
  // 3: a wide horizontal flare for the taper beams and warnings.
  cairo_save(cr);
  cairo_translate(cr, 112, 16);
  cairo_scale(cr, 1, 0.4);
  softDisc(cr, 0, 0, 14.5, 2.0);
  cairo_restore(cr);
  softDisc(cr, 112, 16, 6, 1.5);
  ray(cr, 112, 16, 0, 14.5, 2, 1.0);
  ray(cr, 112, 16, PI, 14.5, 2, 1.0);
  writeCells(context, canvas, frameCells(4, c, c, 4));
}

// A horizontal streak bright at its right end (its head), fading to nothing at the left.
void streak(cairo_t* cr, double x, double y, double w, double h) {
  cairo_pattern_t* along = cairo_pattern_create_linear(x, 0, x + w, 0);
  addStop(along, 0, withAlpha(WHITE, 0));
  addStop(along, 0.75, withAlpha(WHITE, 0.7));
  addStop(along, 1, WHITE);
  cairo_set_source(cr, along);
  cairo_move_to(cr, x + 0.5, y + h / 2);
  cairo_curve_to(cr, x + w * 0.6, y + 1, x + w - h / 2, y + 0.8, x + w - 0.8, y + h / 2);
  cairo_curve_to(cr, x + w - h / 2, y + h - 0.8, x + w * 0.6, y + h - 1, x + 0.5, y + h / 2);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_pattern_destroy(along);
}

void drawSpark(RecipeContext& context) {
  // 0 a long streak, 1 a short fat one.
  Canvas canvas(64, 16, context.getScale());
  cairo_t* cr = canvas.get();
  streak(cr, 0, 0, 32, 8);
  streak(cr, 32, 0, 16, 6);
  writeCells(context, canvas, {{0, 0, 32, 8}, {32, 0, 16, 6}});
}

// --- strips -------------------------------------------------------------------------------

void drawRing2(RecipeContext& context) {
  // Across v: a bright inner edge falling off outward; along u: a gentle seamless ripple.
  const int scale = context.getScale();
  const int w = 256 * scale, h = 32 * scale;
  PixelImage image(w, h);
  const std::uint32_t seed = static_cast<std::uint32_t>(context.intParam("seed", 3));
  for (int y = 0; y < h; ++y) {
    const double v = (y + 0.5) / h;
    const double band = v < 0.35 ? std::pow(std::sin(v / 0.35 * PI / 2), 2) : std::pow(1 - (v - 0.35) / 0.65, 1.6);
    for (int x = 0; x < w; ++x) {
      const double u = (x + 0.5) / w;
      const double ripple = 0.75 + 0.25 * periodicNoise(seed, u * 16, v * 2, 16, 1 << 20);
      const int alpha = static_cast<int>(std::lround(255 * band * ripple));
      image.at(x, y) = static_cast<std::uint32_t>(alpha) << 24 | 0xFFFFFF;
    }
  }
  context.writeImage(image, {{0, 0, w, h, 0, 0}});
}

void drawWarningStrip(RecipeContext& context) {
  // Yellow and ink diagonal bands, 32 units a pair, so 256 holds a whole number of them.
  Canvas canvas(256, 24, context.getScale());
  cairo_t* cr = canvas.get();
  cairo_rectangle(cr, 0, 2, 256, 20);
  setColor(cr, 0xFFFFC81E);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_rectangle(cr, 0, 2, 256, 20);
  cairo_clip(cr);
  for (int i = -1; i <= 8; ++i) {
    const double x = i * 32;
    cairo_move_to(cr, x, 22);
    cairo_line_to(cr, x + 16, 22);
    cairo_line_to(cr, x + 36, 2);
    cairo_line_to(cr, x + 20, 2);
    cairo_close_path(cr);
  }
  setColor(cr, INK);
  cairo_fill(cr);
  cairo_restore(cr);
  // Ink edges, with a light top lip.
  cairo_rectangle(cr, 0, 0, 256, 2.5);
  cairo_rectangle(cr, 0, 21.5, 256, 2.5);
  setColor(cr, INK);
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 2.5, 256, 1.2);
  setColor(cr, withAlpha(WHITE, 0.45));
  cairo_fill(cr);
  writeCells(context, canvas, {{0, 0, 256, 24}});
}

// --- bursts -------------------------------------------------------------------------------

// A disc of one colour with a short soft edge: cloud shapes built of these keep their outline
// instead of melting into one blur.
void blob(cairo_t* cr, double cx, double cy, double r, std::uint32_t inner, std::uint32_t outer, double alpha) {
  if (r <= 0.5 || alpha <= 0) return;
  cairo_pattern_t* shape = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  addStop(shape, 0, withAlpha(inner, alpha));
  addStop(shape, 0.78, withAlpha(outer, alpha));
  addStop(shape, 1, withAlpha(outer, 0));
  cairo_set_source(cr, shape);
  cairo_arc(cr, cx, cy, r, 0, 2 * PI);
  cairo_fill(cr);
  cairo_pattern_destroy(shape);
}

// The lumps of a cloud about (cx, cy): where each lies (as a share of the spread, from the
// centre), its size (a share of the lump size) and its shade.
struct Lump {
  double dx, dy, r, shade;
};

std::vector<Lump> lumpsOf(Random& random, int count, double innerReach) {
  std::vector<Lump> lumps;
  for (int i = 0; i < count; ++i) {
    const double angle = i * 2 * PI / count + uniform(random, -0.4, 0.4);
    const double reach = i % 3 == 0 ? uniform(random, 0, innerReach) : uniform(random, innerReach, 1.0);
    lumps.push_back(
        {reach * std::cos(angle), reach * std::sin(angle), uniform(random, 0.65, 1.0), uniform(random, -1, 1)});
  }
  return lumps;
}

void drawSmoke(RecipeContext& context) {
  const int frames = context.intParam("frames", 8);
  if (frames < 2) throw RecipeError("smoke needs at least two frames");
  const double c = 64;
  Canvas canvas(static_cast<int>(c) * std::min(frames, 4), static_cast<int>(c) * ((frames + 3) / 4),
                context.getScale());
  cairo_t* cr = canvas.get();
  Random random = seeded(context, 5);
  // One cloud that keeps its shape as it spreads and thins: every frame draws the same lumps,
  // further out and larger, first all of them dark (the cloud's shaded edge), then each again
  // smaller and lit from the top left.
  const std::vector<Lump> lumps = lumpsOf(random, 10, 0.4);
  for (int f = 0; f < frames; ++f) {
    const double t = static_cast<double>(f) / (frames - 1);
    const double cx = (f % 4) * c + c / 2, cy = (f / 4) * c + c / 2;
    const double spread = 11 + 8 * t, size = 12 + 6 * t;
    // Dense at first, then thinning: the shape stays, only its opacity goes.
    const double alpha = 0.95 * (1 - std::pow(t, 1.5) * 0.8);
    auto place = [&](const Lump& lump, double share) {
      const double px = cx + lump.dx * spread, py = cy + lump.dy * spread;
      const double r = std::min(size * lump.r * share, c / 2 - 2 - std::max(std::abs(px - cx), std::abs(py - cy)));
      return std::tuple{px, py, r};
    };
    for (const Lump& lump : lumps) {
      const auto [px, py, r] = place(lump, 1.0);
      blob(cr, px, py, r, 0xFF70707C, 0xFF4A4A56, alpha);
    }
    for (const Lump& lump : lumps) {
      const auto [px, py, r] = place(lump, 0.8);
      const std::uint32_t body = mix(0xFFC8C8D0, 0xFF9C9CA8, 0.5 + 0.3 * lump.shade + 0.3 * t);
      blob(cr, px - r * 0.18, py - r * 0.2, r, mix(body, WHITE, 0.35), body, alpha);
    }
  }
  writeCells(context, canvas, frameCells(frames, c, c, 4));
}

void drawExplosion(RecipeContext& context) {
  const int frames = context.intParam("frames", 16);
  if (frames < 2) throw RecipeError("an explosion needs at least two frames");
  const double c = 64;
  Canvas canvas(static_cast<int>(c) * std::min(frames, 4), static_cast<int>(c) * ((frames + 3) / 4),
                context.getScale());
  cairo_t* cr = canvas.get();
  Random random = seeded(context, 9);
  // The fireball's lumps, which fly apart as it breaks up, and the sparks thrown out of it.
  const std::vector<Lump> lumps = lumpsOf(random, 14, 0.45);
  struct Spark {
    double angle, speed, length;
  };
  std::vector<Spark> sparks;
  for (int i = 0; i < 14; ++i)
    sparks.push_back({uniform(random, 0, 2 * PI), uniform(random, 0.6, 1.0), uniform(random, 3, 7)});
  for (int f = 0; f < frames; ++f) {
    const double t = static_cast<double>(f) / (frames - 1);
    const double cx = (f % 4) * c + c / 2, cy = (f / 4) * c + c / 2;
    cairo_save(cr);
    cairo_rectangle(cr, cx - c / 2 + 1, cy - c / 2 + 1, c - 2, c - 2);
    cairo_clip(cr);
    // Heat cools from white through yellow and orange to red, then the lumps burn out to soot.
    const double grow = 1 - std::pow(1 - std::min(1.0, t * 2.2), 2);
    const double fade = t < 0.55 ? 1 : std::max(0.0, 1 - (t - 0.55) / 0.45);
    const std::uint32_t hot = t < 0.12  ? mix(WHITE, 0xFFFFEA8A, t / 0.12)
                              : t < 0.4 ? mix(0xFFFFEA8A, 0xFFFFA030, (t - 0.12) / 0.28)
                                        : mix(0xFFFFA030, 0xFF8A3A28, std::min(1.0, (t - 0.4) / 0.45));
    const std::uint32_t rim = mix(0xFFE8500E, 0xFF2E2428, std::min(1.0, t * 1.4));
    // One fireball at first; then the lumps fly apart faster than they grow and shrink as they
    // burn, so the ball breaks into separate billows. Each lump is drawn twice: its dark edge,
    // then its hot heart, so that touching lumps merge into one outlined mass.
    auto place = [&](const Lump& lump, double share) {
      const double d = (4 + 18 * std::hypot(lump.dx, lump.dy)) * grow + 8 * std::max(0.0, t - 0.3);
      const double length = std::max(1e-6, std::hypot(lump.dx, lump.dy));
      const double px = cx + d * lump.dx / length, py = cy + d * lump.dy / length;
      const double shrink = t < 0.3 ? 1 : 1 - 0.6 * (t - 0.3) / 0.7;
      const double r =
          std::min((5 + 9 * grow) * lump.r * shrink * share, c / 2 - 2 - std::hypot(px - cx, py - cy) * 0.7);
      return std::tuple{px, py, r};
    };
    for (const Lump& lump : lumps) {
      const auto [px, py, r] = place(lump, 1.0);
      blob(cr, px, py, r, rim, rim, fade);
    }
    for (const Lump& lump : lumps) {
      const auto [px, py, r] = place(lump, 0.72);
      blob(cr, px, py, r, mix(hot, WHITE, 0.3 * (1 - t)), mix(hot, rim, 0.35), fade);
    }
    // The white-hot core, gone as the fire burns out.
    if (t < 0.45) {
      const double heat = 1 - t / 0.45;
      blob(cr, cx, cy, 4 + 10 * heat, WHITE, mix(0xFFFFE070, WHITE, heat), heat);
    }
    // Sparks: short bright streaks flying straight out, slowing and dimming.
    if (t < 0.7) {
      const double travel = 1 - std::pow(1 - t / 0.7, 2);
      const double glow = 1 - t / 0.7;
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      for (const Spark& spark : sparks) {
        const double d = 7 + 23 * spark.speed * travel, tail = spark.length * (0.4 + glow);
        const double ux = std::cos(spark.angle), uy = std::sin(spark.angle);
        cairo_pattern_t* streak =
            cairo_pattern_create_linear(cx + ux * (d - tail), cy + uy * (d - tail), cx + ux * d, cy + uy * d);
        addStop(streak, 0, withAlpha(0xFFFFB030, 0));
        addStop(streak, 1, withAlpha(0xFFFFF8D0, glow));
        cairo_set_source(cr, streak);
        cairo_set_line_width(cr, 1.3);
        cairo_move_to(cr, cx + ux * (d - tail), cy + uy * (d - tail));
        cairo_line_to(cr, cx + ux * d, cy + uy * d);
        cairo_stroke(cr);
        cairo_pattern_destroy(streak);
      }
    }
    cairo_restore(cr);
  }
  writeCells(context, canvas, frameCells(frames, c, c, 4));
}

// A feather: a curved quill with soft vanes, pointing up, about 26 units long.
void featherPath(cairo_t* cr) {
  cairo_move_to(cr, 0, 13);
  cairo_curve_to(cr, -6, 6, -6, -6, 0, -13);
  cairo_curve_to(cr, 5, -6, 6, 6, 0, 13);
  cairo_close_path(cr);
}

void drawFeather(RecipeContext& context) {
  const int frames = context.intParam("frames", 8);
  if (frames < 2) throw RecipeError("a feather needs at least two frames");
  const double c = 32;
  Canvas canvas(static_cast<int>(c) * std::min(frames, 8), static_cast<int>(c) * ((frames + 7) / 8),
                context.getScale());
  cairo_t* cr = canvas.get();
  // The shown frames make one turn of a tumble (the last frame is the first again and not shown).
  for (int f = 0; f < frames; ++f) {
    const double t = static_cast<double>(f % (frames - 1)) / (frames - 1);
    cairo_save(cr);
    cairo_translate(cr, (f % 8) * c + c / 2, (f / 8) * c + c / 2);
    cairo_rotate(cr, 0.5 * std::sin(t * 2 * PI));
    cairo_scale(cr, 0.35 + 0.65 * std::abs(std::cos(t * PI)), 1);
    featherPath(cr);
    cairo_pattern_t* vane = cairo_pattern_create_linear(-6, 0, 6, 0);
    addStop(vane, 0, 0xFFFFFFFF);
    addStop(vane, 1, 0xFFC8D2E0);
    cairo_set_source(cr, vane);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(vane);
    setColor(cr, withAlpha(INK, 0.8));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // The quill and a few barbs.
    cairo_move_to(cr, 0, 14);
    cairo_curve_to(cr, 0.5, 4, 0.5, -4, 0, -11);
    setColor(cr, 0xFF9AA4B8);
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    for (double y : {-6.0, -1.0, 4.0}) {
      cairo_move_to(cr, 0, y);
      cairo_line_to(cr, -3.5, y - 3);
      cairo_move_to(cr, 0, y + 2);
      cairo_line_to(cr, 3.5, y - 1);
    }
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  writeCells(context, canvas, frameCells(frames, c, c, 8));
}

void eggPath(cairo_t* cr, double w, double h) {
  cairo_save(cr);
  cairo_scale(cr, w, h);
  cairo_move_to(cr, 0, -1);
  cairo_curve_to(cr, 0.6, -1, 1, 0.1, 1, 0.35);
  cairo_curve_to(cr, 1, 0.8, 0.55, 1, 0, 1);
  cairo_curve_to(cr, -0.55, 1, -1, 0.8, -1, 0.35);
  cairo_curve_to(cr, -1, 0.1, -0.6, -1, 0, -1);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void drawEggBreak(RecipeContext& context) {
  const int frames = context.intParam("frames", 6);
  if (frames < 2) throw RecipeError("the egg needs at least two frames");
  const double c = 48;
  const int perRow = 5;  // rows of five keep the sheet within 256
  Canvas canvas(static_cast<int>(c) * std::min(frames, perRow), static_cast<int>(c) * ((frames + perRow - 1) / perRow),
                context.getScale());
  cairo_t* cr = canvas.get();
  const int shown = frames - 1;
  for (int f = 0; f < frames; ++f) {
    // The last frame is never shown: it repeats the last shown one.
    const double t = static_cast<double>(std::min(f, shown - 1)) / std::max(1, shown - 1);
    cairo_save(cr);
    cairo_translate(cr, (f % perRow) * c + c / 2, (f / perRow) * c + c / 2 + 4);
    // Yolk and white spill out as the shell opens.
    if (t > 0.25) {
      const double spill = (t - 0.25) / 0.75;
      cairo_save(cr);
      cairo_translate(cr, 0, 10);
      cairo_scale(cr, 1, 0.45);
      cairo_arc(cr, 0, 0, 8 + 12 * spill, 0, 2 * PI);
      cairo_restore(cr);
      fillAndOutline(cr, 0xFFF4F4EE, 0.6);
      cairo_save(cr);
      cairo_translate(cr, 0, 9);
      cairo_scale(cr, 1, 0.7);
      cairo_arc(cr, 0, 0, 4 + 2 * spill, 0, 2 * PI);
      cairo_restore(cr);
      fillAndOutline(cr, 0xFFFFB81E, 0.6);
    }
    // Two shell halves, drifting apart and tipping.
    for (int side : {-1, 1}) {
      cairo_save(cr);
      const double open = t * 10;
      cairo_translate(cr, side * open, -t * 4);
      cairo_rotate(cr, side * t * 0.6);
      cairo_rectangle(cr, side < 0 ? -13 : 0, -20, 13, 40);
      cairo_clip(cr);
      // A zigzag crack down the middle.
      cairo_move_to(cr, 0, -20);
      for (int i = 0; i < 6; ++i) cairo_line_to(cr, (i % 2 ? 3 : -3) * (t > 0 ? 1 : 0.4), -14 + i * 6);
      cairo_line_to(cr, 0, 20);
      cairo_line_to(cr, side * 13, 20);
      cairo_line_to(cr, side * 13, -20);
      cairo_close_path(cr);
      cairo_clip(cr);
      eggPath(cr, 10, 14);
      cairo_pattern_t* shell = cairo_pattern_create_radial(-3, -6, 1, 0, 0, 15);
      addStop(shell, 0, 0xFFFFFFFF);
      addStop(shell, 1, 0xFFD8CCB4);
      cairo_set_source(cr, shell);
      cairo_fill_preserve(cr);
      cairo_pattern_destroy(shell);
      setColor(cr, INK);
      cairo_set_line_width(cr, OUTLINE);
      cairo_stroke(cr);
      cairo_restore(cr);
    }
    cairo_restore(cr);
  }
  writeCells(context, canvas, frameCells(frames, c, c, perRow));
}

void drawSplat(RecipeContext& context) {
  const bool bYolk = context.intParam("yolk", 0) != 0;
  Canvas canvas(48, 48, context.getScale());
  cairo_t* cr = canvas.get();
  Random random = seeded(context, bYolk ? 21 : 17);
  // Droplets around a lumpy splash.
  const std::uint32_t body = bYolk ? 0xFFFFB41E : 0xFFF2F2EC;
  const std::uint32_t light = bYolk ? 0xFFFFE27A : WHITE;
  for (int i = 0; i < 7; ++i) {
    const double angle = uniform(random, 0, 2 * PI), d = uniform(random, 15, 19);
    cairo_arc(cr, 24 + d * std::cos(angle), 24 + d * std::sin(angle), uniform(random, 1.5, 3), 0, 2 * PI);
    fillAndOutline(cr, body, 0.6);
  }
  blobPath(cr, 24, 24, bYolk ? 11 : 14, 0.35, random, 5);
  fillAndOutline(cr, body, 0.8);
  blobPath(cr, 21, 21, bYolk ? 5 : 6, 0.2, random, 4);
  setColor(cr, withAlpha(light, 0.8));
  cairo_fill(cr);
  writeCells(context, canvas, {{0, 0, 48, 48}});
}

// --- the engine ---------------------------------------------------------------------------

class EffectRecipe : public Recipe {
 public:
  void run(RecipeContext& context) override {
    if (context.getRow().kind != AssetRow::Kind::TEXTURE) throw RecipeError("the effect recipe draws textures");
    static const std::map<std::string, std::function<void(RecipeContext&)>> drawings = {
        {"circleBlur", drawCircleBlur}, {"glint", drawGlint},
        {"particle", drawParticle},     {"flareBig", drawFlareBig},
        {"flareSmall", drawFlareSmall}, {"spark", drawSpark},
        {"ring2", drawRing2},           {"warningStrip", drawWarningStrip},
        {"smoke", drawSmoke},           {"explosion", drawExplosion},
        {"feather", drawFeather},       {"eggBreak", drawEggBreak},
        {"splat", drawSplat},
    };
    const std::string name = context.requiredParam("draw");
    const auto found = drawings.find(name);
    if (found == drawings.end()) throw RecipeError("no drawing " + name);
    found->second(context);
  }
};

const RecipeRegistration registration("effect", std::make_unique<EffectRecipe>());

}  // namespace
