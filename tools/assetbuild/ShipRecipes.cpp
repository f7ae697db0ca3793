// The player's side in the shared style (Style.h): the hero's fighter, its exhausts, rings and
// shields, its shots and beams, and the pickups it collects. One engine, "ship", picks the drawing
// by draw=<name>. Sizes that set gameplay come from the row (cell=, hitLength=, width=) so the list
// records them; everything random is seeded, so every build draws the same pixels.
//   draw=ship        the fighter from above, frames by bank (frames=, cell=)
//   draw=ship360     the same fighter turned from nose down through right to nose up (frames=)
//   draw=glow        soft engine glows, one per player colour
//   draw=ring        ring bands, one per player colour, each repeating along u (cell=)
//   draw=arc         an energy arc (width= is its length along the orbit; color=)
//   draw=puff        the super missile's exhaust puff
//   draw=pan         the frying pan, a glint sweeping across it (frames=)
//   draw=missile     the super missile, its flame flickering (frames=)
//   draw=bolt        shots: kind=default|fork|neutron|purple|zigzag
//   draw=gatling     the gatling muzzle flash and its ray (hitLength= is the ray's width)
//   draw=beam        256-wide strips: kind=laser|green|lightning|taper|thick (color=, height=)
//   draw=coin        a spinning coin, light grey to be tinted (frames=, cell=)
//   draw=food        the nine foods by rising value (cell=)
//   draw=herring     the red herring
//   draw=giftbox | giftbow   the gift's box and bow, drawn light to be tinted (frames=, cell=)
//   draw=atom        an atom, electrons circling (frames=, cell=)

#include <cairo.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <numbers>

#include "Canvas.h"
#include "CellGrid.h"
#include "Recipe.h"
#include "Style.h"

namespace {

using namespace style;
constexpr double PI = std::numbers::pi;
constexpr int STRIP = AssetList::STRIP_WIDTH;

// The four player colours (player ID 0 to 3): light and deep tones.
constexpr std::uint32_t PLAYER_LIGHT[4] = {0xFF9AE8FF, 0xFFFF9A8A, 0xFFA8F59A, 0xFFFFE08A};
constexpr std::uint32_t PLAYER_DEEP[4] = {0xFF1E8FE0, 0xFFD02A2A, 0xFF2FA83A, 0xFFE0A010};

// A radial glow of colour at (x, y): core alpha fading to nothing at r.
void glow(cairo_t* cr, double x, double y, double r, std::uint32_t color, double alpha) {
  cairo_pattern_t* pattern = cairo_pattern_create_radial(x, y, 0, x, y, r);
  addStop(pattern, 0, withAlpha(mix(color, WHITE, 0.6), alpha));
  addStop(pattern, 0.35, withAlpha(color, alpha * 0.7));
  addStop(pattern, 1, withAlpha(color, 0));
  cairo_set_source(cr, pattern);
  cairo_arc(cr, x, y, r, 0, 2 * PI);
  cairo_fill(cr);
  cairo_pattern_destroy(pattern);
}

// Lays count equal cells out in a grid, draws each (the drawing gets the cell's origin as its
// own (0, 0)) and writes one skin per cell.
void frameSheet(RecipeContext& context, int count, int width, int height,
                const std::function<void(cairo_t*, int)>& draw) {
  const CellGrid grid(count, width, height, CellGrid::maxSideOf(context.getRow()));
  Canvas canvas(grid.getWidth(), grid.getHeight(), context.getScale());
  cairo_t* cr = canvas.get();
  for (int i = 0; i < count; ++i) {
    cairo_save(cr);
    cairo_rectangle(cr, grid.cellX(i), grid.cellY(i), width, height);
    cairo_clip(cr);
    cairo_translate(cr, grid.cellX(i), grid.cellY(i));
    draw(cr, i);
    cairo_restore(cr);
  }
  context.writeImage(canvas.toImage(), grid.skinsAt(context.getScale()));
}

// Strips of the given heights stacked, each 256 wide. With bRepeat the drawing is drawn three
// times a strip apart, so whatever crosses the wrap comes back on the other side; without it the
// drawing is periodic along u itself and runs past both ends (drawn once, nothing overlaps).
void stripSheet(RecipeContext& context, const std::vector<int>& heights,
                const std::function<void(cairo_t*, int, double)>& draw, bool bRepeat = true) {
  int total = 0;
  for (int h : heights) total += h;
  Canvas canvas(STRIP, total, context.getScale());
  cairo_t* cr = canvas.get();
  std::vector<PreloadRecord::Skin> skins;
  int top = 0;
  const int scale = context.getScale();
  for (int i = 0; i < static_cast<int>(heights.size()); ++i) {
    for (int repeat = bRepeat ? -1 : 0; repeat <= (bRepeat ? 1 : 0); ++repeat) {
      cairo_save(cr);
      cairo_rectangle(cr, 0, top, STRIP, heights[i]);
      cairo_clip(cr);
      cairo_translate(cr, repeat * STRIP, top);
      draw(cr, i, heights[i]);
      cairo_restore(cr);
    }
    skins.push_back({0, top * scale, STRIP * scale, heights[i] * scale, 0, 0});
    top += heights[i];
  }
  context.writeImage(canvas.toImage(), skins);
}

// --- the ship -----------------------------------------------------------------------------

// The hull of the fighter, nose toward -y (up in the image), centred on (0, 0), within a 64-unit
// square. bank 0..1 turns the hull about its long axis: the right wing foreshortens and darkens,
// the left one catches the light, the canopy slides toward the right.
void drawFighter(cairo_t* cr, double bank, std::uint32_t accent) {
  const double near = 1.0 - 0.55 * bank;  // the wing that dips away (right)
  const double far = 1.0 + 0.08 * bank;   // the wing that rises (left)
  const double shift = 4.5 * bank;        // the canopy and spine roll toward the right
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Wings: a swept delta, each side its own shape so the bank shows.
  auto wing = [&](double side, double spread, std::uint32_t top, std::uint32_t bottom) {
    cairo_move_to(cr, shift + side * 5, -10);
    cairo_line_to(cr, shift + side * 27 * spread, 12);
    cairo_line_to(cr, shift + side * 28 * spread, 19);
    cairo_line_to(cr, shift + side * 18 * spread, 18);
    cairo_line_to(cr, shift + side * 7, 22);
    cairo_close_path(cr);
    setVerticalGradient(cr, -10, 22, top, bottom);
    cairo_fill_preserve(cr);
    setColor(cr, INK);
    cairo_set_line_width(cr, OUTLINE);
    cairo_stroke(cr);
    // A red-tipped wing end and a panel line.
    cairo_move_to(cr, shift + side * 24 * spread, 10);
    cairo_line_to(cr, shift + side * 28 * spread, 19);
    cairo_line_to(cr, shift + side * 23 * spread, 18.6);
    cairo_close_path(cr);
    setColor(cr, accent);
    cairo_fill(cr);
    cairo_move_to(cr, shift + side * 9, 2);
    cairo_line_to(cr, shift + side * 20 * spread, 14);
    setColor(cr, withAlpha(STEEL_DARK, 0.8));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  };
  wing(-1, far, mix(STEEL_LIGHT, WHITE, 0.3 * bank), STEEL);
  wing(1, near, mix(STEEL, STEEL_DARK, 0.5 * bank), STEEL_DARK);
  // Engine pods at the tail.
  for (double side : {-1.0, 1.0}) {
    const double x = shift * 0.5 + side * 7 * (side > 0 ? near : far);
    roundedRect(cr, x - 3.5, 14, 7, 11, 2.5);
    fillAndOutline(cr, side > 0 ? mix(STEEL_DARK, NAVY, 0.3) : STEEL_DARK);
    cairo_rectangle(cr, x - 2.2, 23.5, 4.4, 2);
    setColor(cr, ORANGE);
    cairo_fill(cr);
  }
  // Fuselage: a long pointed body, lit from the top left.
  cairo_move_to(cr, 0, -29);
  cairo_curve_to(cr, 4 + shift * 0.4, -20, 7, -4, 6.5, 18);
  cairo_line_to(cr, 4, 24);
  cairo_line_to(cr, -4, 24);
  cairo_line_to(cr, -6.5, 18);
  cairo_curve_to(cr, -7, -4, -4 + shift * 0.4, -20, 0, -29);
  cairo_close_path(cr);
  cairo_pattern_t* body = cairo_pattern_create_linear(-7, 0, 7, 0);
  addStop(body, 0, mix(STEEL_LIGHT, WHITE, 0.4 - 0.4 * bank));
  addStop(body, 0.45 + 0.25 * bank, STEEL);
  addStop(body, 1, STEEL_DARK);
  cairo_set_source(cr, body);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(body);
  setColor(cr, INK);
  cairo_set_line_width(cr, OUTLINE);
  cairo_stroke(cr);
  // Accent stripe down the nose.
  cairo_move_to(cr, shift * 0.3, -25);
  cairo_line_to(cr, shift * 0.3, -16);
  setColor(cr, accent);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Canopy: a glossy cyan teardrop.
  cairo_save(cr);
  cairo_translate(cr, shift, -6);
  cairo_scale(cr, 1 - 0.2 * bank, 1);
  cairo_move_to(cr, 0, -9);
  cairo_curve_to(cr, 4.5, -6, 4.5, 5, 0, 7);
  cairo_curve_to(cr, -4.5, 5, -4.5, -6, 0, -9);
  cairo_close_path(cr);
  cairo_restore(cr);
  setVerticalGradient(cr, -15, 1, 0xFFB8F4FF, 0xFF1C5FA8);
  cairo_fill_preserve(cr);
  setColor(cr, INK);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, shift - 1.5, -9);
  cairo_scale(cr, 1, 2);
  cairo_arc(cr, 0, 0, 1.2, 0, 2 * PI);
  cairo_restore(cr);
  setColor(cr, withAlpha(WHITE, 0.85));
  cairo_fill(cr);
}

void drawShip(RecipeContext& context) {
  const int frames = context.intParam("frames", 5);
  const auto [w, h] = context.sizeParam("cell", {64, 64});
  frameSheet(context, frames, w, h, [&](cairo_t* cr, int i) {
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_scale(cr, w / 64.0, h / 64.0);
    drawFighter(cr, frames > 1 ? static_cast<double>(i) / (frames - 1) : 0, RED);
  });
}

// Frame i of N points the nose at i / (N - 1) of a half turn from straight down, through right,
// to straight up; the hull stays level (the game mirrors the frames for the left half). It turns
// about its weight (6 units behind the hull's middle, toward the wings), which sits in the frame's
// middle, so every heading placed on one point looks like the same ship turning there.
void drawShip360(RecipeContext& context) {
  const int frames = context.intParam("frames", 16);
  const auto [w, h] = context.sizeParam("cell", {64, 64});
  frameSheet(context, frames, w, h, [&](cairo_t* cr, int i) {
    const double heading = frames > 1 ? PI * i / (frames - 1) : 0;  // 0: nose down
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_scale(cr, w / 64.0, h / 64.0);
    // Nose down is the hull turned a half turn; turning toward "right" goes anticlockwise on
    // screen (y grows downward), so the angle decreases.
    cairo_rotate(cr, PI - heading);
    cairo_scale(cr, 0.86, 0.86);
    cairo_translate(cr, 0, -6);
    drawFighter(cr, 0, RED);
  });
}

// --- exhausts, rings, shields -------------------------------------------------------------

void drawGlow(RecipeContext& context) {
  const auto [w, h] = context.sizeParam("cell", {32, 32});
  frameSheet(context, 4, w, h, [&](cairo_t* cr, int i) {
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_scale(cr, w / 2.0, h / 2.0);
    cairo_pattern_t* pattern = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    addStop(pattern, 0, withAlpha(WHITE, 1));
    addStop(pattern, 0.25, withAlpha(PLAYER_LIGHT[i], 0.95));
    addStop(pattern, 0.6, withAlpha(PLAYER_DEEP[i], 0.5));
    addStop(pattern, 1, withAlpha(PLAYER_DEEP[i], 0));
    cairo_set_source(cr, pattern);
    cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
  });
}

// A band of energy across the ring's width: bright middle, soft edges, and chevrons whose
// period divides the cell's width so the band repeats along u.
void drawRing(RecipeContext& context) {
  const auto [w, h] = context.sizeParam("cell", {64, 16});
  frameSheet(context, 4, w, h, [&](cairo_t* cr, int i) {
    for (int repeat = -1; repeat <= 1; ++repeat) {
      cairo_save(cr);
      cairo_translate(cr, repeat * w, 0);
      cairo_pattern_t* across = cairo_pattern_create_linear(0, 0, 0, h);
      addStop(across, 0, withAlpha(PLAYER_DEEP[i], 0));
      addStop(across, 0.3, withAlpha(PLAYER_DEEP[i], 0.75));
      addStop(across, 0.5, withAlpha(mix(PLAYER_LIGHT[i], WHITE, 0.5), 1));
      addStop(across, 0.7, withAlpha(PLAYER_DEEP[i], 0.75));
      addStop(across, 1, withAlpha(PLAYER_DEEP[i], 0));
      cairo_set_source(cr, across);
      cairo_rectangle(cr, 0, 0, w, h);
      cairo_fill(cr);
      cairo_pattern_destroy(across);
      const int chevrons = 4;
      const double period = static_cast<double>(w) / chevrons;
      setColor(cr, withAlpha(PLAYER_LIGHT[i], 0.8));
      cairo_set_line_width(cr, 1.5);
      for (int c = 0; c < chevrons; ++c) {
        const double x = c * period;
        cairo_move_to(cr, x, h * 0.25);
        cairo_line_to(cr, x + period * 0.4, h * 0.5);
        cairo_line_to(cr, x, h * 0.75);
      }
      cairo_stroke(cr);
      cairo_restore(cr);
    }
  });
}

// An energy arc along x (the game bends it round the orbit): a bright core crackling with
// seeded sparks, fading at both ends.
void drawArc(RecipeContext& context) {
  const int width = context.intParam("width", 96);
  const int height = context.intParam("height", 32);
  const std::uint32_t color = context.colorParam("color", CYAN);
  Random random(static_cast<std::uint32_t>(context.intParam("seed", 5)));
  frameSheet(context, 1, width, height, [&](cairo_t* cr, int) {
    cairo_pattern_t* along = cairo_pattern_create_linear(0, 0, width, 0);
    addStop(along, 0, withAlpha(color, 0));
    addStop(along, 0.15, withAlpha(color, 0.7));
    addStop(along, 0.5, withAlpha(mix(color, WHITE, 0.3), 0.95));
    addStop(along, 0.85, withAlpha(color, 0.7));
    addStop(along, 1, withAlpha(color, 0));
    cairo_set_source(cr, along);
    cairo_move_to(cr, 2, height / 2.0);
    cairo_curve_to(cr, width * 0.3, height * 0.1, width * 0.7, height * 0.1, width - 2, height / 2.0);
    cairo_curve_to(cr, width * 0.7, height * 0.9, width * 0.3, height * 0.9, 2, height / 2.0);
    cairo_fill(cr);
    cairo_pattern_destroy(along);
    // The white-hot core line and sparks along it.
    cairo_move_to(cr, width * 0.08, height / 2.0);
    cairo_line_to(cr, width * 0.92, height / 2.0);
    cairo_pattern_t* core = cairo_pattern_create_linear(0, 0, width, 0);
    addStop(core, 0, withAlpha(WHITE, 0));
    addStop(core, 0.3, withAlpha(WHITE, 0.9));
    addStop(core, 0.7, withAlpha(WHITE, 0.9));
    addStop(core, 1, withAlpha(WHITE, 0));
    cairo_set_source(cr, core);
    cairo_set_line_width(cr, height * 0.12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_pattern_destroy(core);
    cairo_set_line_width(cr, 1);
    for (int s = 0; s < width / 6; ++s) {
      const double x = uniform(random, width * 0.15, width * 0.85);
      double y = height / 2.0;
      cairo_move_to(cr, x, y);
      for (int k = 0; k < 3; ++k) {
        y += uniform(random, -height * 0.14, height * 0.14);
        cairo_line_to(cr, x + uniform(random, 2, 5) * (k + 1), y);
      }
      setColor(cr, withAlpha(mix(color, WHITE, 0.6), 0.7));
      cairo_stroke(cr);
    }
  });
}

void drawPuff(RecipeContext& context) {
  const auto [w, h] = context.sizeParam("cell", {16, 16});
  frameSheet(context, 1, w, h, [&](cairo_t* cr, int) { glow(cr, w / 2.0, h / 2.0, w / 2.0, ORANGE, 1.0); });
}

// --- frying pan, super missile --------------------------------------------------------------

// The pan from above: a round black pan with a steel rim, its handle toward +x; its centre sits
// 14 units left of the cell's centre (where the shield's collision circle is). The glint slides
// across the pan through the frames.
void drawPan(RecipeContext& context) {
  const int frames = context.intParam("frames", 6);
  const auto [w, h] = context.sizeParam("cell", {96, 64});
  frameSheet(context, frames, w, h, [&](cairo_t* cr, int i) {
    const double cx = w / 2.0 - 14, cy = h / 2.0, r = 23;
    // Handle.
    roundedRect(cr, cx + r - 3, cy - 4, w - (cx + r) - 2, 8, 4);
    setVerticalGradient(cr, cy - 4, cy + 4, 0xFF8A5A34, 0xFF4A2C16);
    cairo_fill_preserve(cr);
    setColor(cr, INK);
    cairo_set_line_width(cr, OUTLINE);
    cairo_stroke(cr);
    cairo_arc(cr, w - 9, cy, 1.8, 0, 2 * PI);
    setColor(cr, INK);
    cairo_fill(cr);
    // Rim and inside.
    cairo_arc(cr, cx, cy, r, 0, 2 * PI);
    setVerticalGradient(cr, cy - r, cy + r, SILVER, 0xFF5A6070);
    fillAndOutline(cr, SILVER);
    cairo_arc(cr, cx, cy, r, 0, 2 * PI);
    setVerticalGradient(cr, cy - r, cy + r, 0xFFE4E8F0, 0xFF5A6070);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r - 3.5, 0, 2 * PI);
    cairo_pattern_t* inside = cairo_pattern_create_radial(cx - 5, cy - 5, 2, cx, cy, r - 3.5);
    addStop(inside, 0, 0xFF4A4E5A);
    addStop(inside, 1, 0xFF16181E);
    cairo_set_source(cr, inside);
    cairo_fill(cr);
    cairo_pattern_destroy(inside);
    cairo_arc(cr, cx, cy, r, 0, 2 * PI);
    setColor(cr, INK);
    cairo_set_line_width(cr, OUTLINE);
    cairo_stroke(cr);
    // The glint: a soft diagonal streak crossing the pan's inside.
    const double t = frames > 1 ? static_cast<double>(i) / (frames - 1) : 0.5;
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r - 4, 0, 2 * PI);
    cairo_clip(cr);
    cairo_translate(cr, cx + (t - 0.5) * 2 * r, cy);
    cairo_rotate(cr, PI / 4);
    cairo_pattern_t* streak = cairo_pattern_create_linear(-5, 0, 5, 0);
    addStop(streak, 0, withAlpha(WHITE, 0));
    addStop(streak, 0.5, withAlpha(WHITE, 0.55));
    addStop(streak, 1, withAlpha(WHITE, 0));
    cairo_set_source(cr, streak);
    cairo_rectangle(cr, -5, -2 * r, 10, 4 * r);
    cairo_fill(cr);
    cairo_pattern_destroy(streak);
    cairo_restore(cr);
  });
}

// The super missile, nose up: a fat red-and-white rocket with fins; its tail flame flickers.
void drawMissile(RecipeContext& context) {
  const int frames = context.intParam("frames", 4);
  const auto [w, h] = context.sizeParam("cell", {32, 64});
  Random random(11);
  frameSheet(context, frames, w, h, [&](cairo_t* cr, int) {
    const double cx = w / 2.0;
    const double flame = uniform(random, 10, 17);
    // Flame below the tail.
    cairo_move_to(cr, cx - 5, h - 20);
    cairo_curve_to(cr, cx - 5, h - 20 + flame * 0.6, cx - 1, h - 20 + flame, cx, h - 20 + flame);
    cairo_curve_to(cr, cx + 1, h - 20 + flame, cx + 5, h - 20 + flame * 0.6, cx + 5, h - 20);
    cairo_close_path(cr);
    setVerticalGradient(cr, h - 20, h - 20 + flame, GOLD_LIGHT, withAlpha(ORANGE, 0.2));
    cairo_fill(cr);
    // Fins.
    for (double side : {-1.0, 1.0}) {
      cairo_move_to(cr, cx + side * 5, h - 34);
      cairo_line_to(cr, cx + side * 13, h - 22);
      cairo_line_to(cr, cx + side * 13, h - 17);
      cairo_line_to(cr, cx + side * 5, h - 21);
      cairo_close_path(cr);
      fillAndOutline(cr, RED);
    }
    // Body.
    cairo_move_to(cr, cx, 4);
    cairo_curve_to(cr, cx + 6, 10, cx + 6.5, 16, cx + 6.5, 22);
    cairo_line_to(cr, cx + 6.5, h - 20);
    cairo_line_to(cr, cx - 6.5, h - 20);
    cairo_line_to(cr, cx - 6.5, 22);
    cairo_curve_to(cr, cx - 6.5, 16, cx - 6, 10, cx, 4);
    cairo_close_path(cr);
    cairo_pattern_t* body = cairo_pattern_create_linear(cx - 6.5, 0, cx + 6.5, 0);
    addStop(body, 0, WHITE);
    addStop(body, 0.5, SILVER);
    addStop(body, 1, 0xFF6A7080);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    setColor(cr, INK);
    cairo_set_line_width(cr, OUTLINE);
    cairo_stroke(cr);
    // Red nose cone and band.
    cairo_move_to(cr, cx, 4);
    cairo_curve_to(cr, cx + 6, 10, cx + 6.5, 14, cx + 6.5, 17);
    cairo_line_to(cr, cx - 6.5, 17);
    cairo_curve_to(cr, cx - 6.5, 14, cx - 6, 10, cx, 4);
    cairo_close_path(cr);
    fillAndOutline(cr, RED);
    cairo_rectangle(cr, cx - 6.5, h - 30, 13, 4);
    fillAndOutline(cr, RED);
  });
}

// --- shots --------------------------------------------------------------------------------

// A pointed energy bolt along y: glow, coloured body, white core.
void bolt(cairo_t* cr, double cx, double cy, double w, double h, std::uint32_t color) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, w / 2, h / 2);
  cairo_pattern_t* halo = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  addStop(halo, 0, withAlpha(color, 0.7));
  addStop(halo, 1, withAlpha(color, 0));
  cairo_set_source(cr, halo);
  cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
  cairo_fill(cr);
  cairo_pattern_destroy(halo);
  for (auto [size, tone] : {std::pair{0.55, color}, std::pair{0.3, mix(color, WHITE, 0.8)}}) {
    cairo_move_to(cr, 0, -0.95);
    cairo_curve_to(cr, size, -0.4, size, 0.5, 0, 0.8);
    cairo_curve_to(cr, -size, 0.5, -size, -0.4, 0, -0.95);
    setColor(cr, tone);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// A round plasma ball with a ring of sparks.
void orb(cairo_t* cr, double cx, double cy, double r, std::uint32_t color) {
  glow(cr, cx, cy, r, color, 0.9);
  cairo_arc(cr, cx, cy, r * 0.42, 0, 2 * PI);
  setColor(cr, mix(color, WHITE, 0.75));
  cairo_fill(cr);
  cairo_set_line_width(cr, 1);
  setColor(cr, withAlpha(mix(color, WHITE, 0.4), 0.9));
  for (int k = 0; k < 6; ++k) {
    const double a = k * PI / 3 + 0.3;
    cairo_move_to(cr, cx + std::cos(a) * r * 0.5, cy + std::sin(a) * r * 0.5);
    cairo_line_to(cr, cx + std::cos(a + 0.3) * r * 0.85, cy + std::sin(a + 0.3) * r * 0.85);
  }
  cairo_stroke(cr);
}

void drawBolt(RecipeContext& context) {
  const std::string kind = context.requiredParam("kind");
  if (kind == "default") {
    // Level A: a small cyan bolt; level B: a larger gold one.
    frameSheet(context, 2, 16, 32, [&](cairo_t* cr, int i) {
      if (i == 0)
        bolt(cr, 8, 16, 10, 24, CYAN);
      else
        bolt(cr, 8, 16, 15, 31, GOLD);
    });
  } else if (kind == "fork") {
    // Twin green prongs joined at the tail; B is brighter and wider.
    frameSheet(context, 2, 24, 32, [&](cairo_t* cr, int i) {
      const std::uint32_t color = i == 0 ? GREEN : 0xFF9CFF5A;
      const double spread = i == 0 ? 5 : 7;
      glow(cr, 12, 22, 10, color, 0.6);
      for (double side : {-1.0, 1.0}) bolt(cr, 12 + side * spread, 13, 8, 24, color);
      cairo_arc(cr, 12, 24, 3.5, 0, 2 * PI);
      setColor(cr, mix(color, WHITE, 0.7));
      cairo_fill(cr);
    });
  } else if (kind == "neutron") {
    // Three growing violet-blue balls.
    frameSheet(context, 3, 24, 24, [&](cairo_t* cr, int i) { orb(cr, 12, 12, 6 + 3 * i, 0xFF7A8CFF); });
  } else if (kind == "purple") {
    frameSheet(context, 1, 16, 32, [&](cairo_t* cr, int) { bolt(cr, 8, 16, 14, 30, 0xFFB04CFF); });
  } else if (kind == "zigzag") {
    frameSheet(context, 1, 16, 32, [&](cairo_t* cr, int) {
      glow(cr, 8, 16, 11, GOLD, 0.55);
      cairo_move_to(cr, 8, 2);
      for (int k = 1; k <= 6; ++k) cairo_line_to(cr, k % 2 ? 12 : 4, 2 + k * 4.5);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      setColor(cr, GOLD);
      cairo_set_line_width(cr, 3.5);
      cairo_stroke_preserve(cr);
      setColor(cr, GOLD_LIGHT);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
    });
  } else {
    throw RecipeError("no bolt kind " + kind);
  }
}

// Skin 0: the muzzle flash; skin 1: the ray, as long as the ray hits (hitLength=), along x.
void drawGatling(RecipeContext& context) {
  const int length = context.intParam("hitLength", 128);
  const int thickness = 8;
  const int scale = context.getScale();
  Canvas canvas(std::max(length, 32), 32 + thickness, scale);
  cairo_t* cr = canvas.get();
  starPath(cr, 16, 16, 15, 5, 6, 0.2);
  cairo_pattern_t* flash = cairo_pattern_create_radial(16, 16, 0, 16, 16, 15);
  addStop(flash, 0, WHITE);
  addStop(flash, 0.4, GOLD_LIGHT);
  addStop(flash, 1, withAlpha(ORANGE, 0));
  cairo_set_source(cr, flash);
  cairo_fill(cr);
  cairo_pattern_destroy(flash);
  cairo_pattern_t* across = cairo_pattern_create_linear(0, 32, 0, 32 + thickness);
  addStop(across, 0, withAlpha(ORANGE, 0));
  addStop(across, 0.5, GOLD_LIGHT);
  addStop(across, 1, withAlpha(ORANGE, 0));
  cairo_set_source(cr, across);
  cairo_rectangle(cr, 0, 32, length, thickness);
  cairo_fill(cr);
  cairo_pattern_destroy(across);
  context.writeImage(canvas.toImage(),
                     {{0, 0, 32 * scale, 32 * scale, 0, 0}, {0, 32 * scale, length * scale, thickness * scale, 0, 0}});
}

// A beam across its strip: colour bands symmetric about the middle.
void beamBands(cairo_t* cr, double h, std::uint32_t color, double coreWidth) {
  cairo_pattern_t* across = cairo_pattern_create_linear(0, 0, 0, h);
  addStop(across, 0, withAlpha(color, 0));
  addStop(across, 0.5 - coreWidth, withAlpha(color, 0.85));
  addStop(across, 0.5, WHITE);
  addStop(across, 0.5 + coreWidth, withAlpha(color, 0.85));
  addStop(across, 1, withAlpha(color, 0));
  cairo_set_source(cr, across);
  cairo_rectangle(cr, 0, 0, STRIP, h);
  cairo_fill(cr);
  cairo_pattern_destroy(across);
}

void drawBeam(RecipeContext& context) {
  const std::string kind = context.requiredParam("kind");
  const auto seed = static_cast<std::uint32_t>(context.intParam("seed", 1));
  if (kind == "laser") {
    // Four beam kinds: red, green, blue, violet; fine ripples of 32-texel period.
    const std::uint32_t colors[4] = {RED, GREEN, BLUE, 0xFFB04CFF};
    stripSheet(context, {16, 16, 16, 16}, [&](cairo_t* cr, int i, double h) {
      beamBands(cr, h, colors[i], 0.2);
      setColor(cr, withAlpha(WHITE, 0.35));
      for (int x = 0; x < STRIP; x += 32) {
        cairo_arc(cr, x + 16, h / 2, 2.5, 0, 2 * PI);
        cairo_fill(cr);
      }
    });
    return;
  }
  const int height = context.intParam("height", 32);
  const std::uint32_t color = context.colorParam("color", GREEN);
  if (kind == "thick" && context.intParam("hitLength", STRIP) != STRIP)
    throw RecipeError("the thick laser's hit length is its strip's width, " + std::to_string(STRIP));
  if (kind == "green" || kind == "thick") {
    stripSheet(context, {height}, [&](cairo_t* cr, int, double h) {
      beamBands(cr, h, color, kind == "thick" ? 0.28 : 0.16);
      // Pulses of light travelling along the beam, 64 texels apart.
      for (int x = 0; x < STRIP; x += 64) {
        cairo_save(cr);
        cairo_translate(cr, x + 32, h / 2);
        cairo_scale(cr, 14, h * 0.22);
        cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
        cairo_restore(cr);
        setColor(cr, withAlpha(WHITE, 0.3));
        cairo_fill(cr);
      }
    });
  } else if (kind == "taper") {
    // A soft beam whose core wavers along u (periodic noise, so it wraps).
    stripSheet(
        context, {height},
        [&](cairo_t* cr, int, double h) {
          beamBands(cr, h, color, 0.12);
          cairo_set_line_width(cr, h * 0.12);
          for (int band = 0; band < 2; ++band) {
            cairo_new_path(cr);
            for (int x = -16; x <= STRIP + 16; x += 4) {
              const double wave = periodicNoise(seed + band, (x + STRIP) / 32.0, band * 3.0, STRIP / 32, 8) - 0.5;
              cairo_line_to(cr, x, h / 2 + wave * h * 0.5);
            }
            setColor(cr, withAlpha(mix(color, WHITE, 0.5), 0.5));
            cairo_stroke(cr);
          }
        },
        false);
  } else if (kind == "lightning") {
    // A jagged white-violet bolt: its path is periodic noise along u, so it wraps.
    stripSheet(
        context, {height},
        [&](cairo_t* cr, int, double h) {
          for (auto [width, tone] :
               {std::pair{h * 0.5, withAlpha(color, 0.25)}, std::pair{h * 0.2, withAlpha(color, 0.8)},
                std::pair{h * 0.06, withAlpha(WHITE, 1)}}) {
            cairo_new_path(cr);
            for (int x = -16; x <= STRIP + 16; x += 8) {
              const double jag = periodicNoise(seed, (x + STRIP) / 8.0, 0, STRIP / 8, 4) - 0.5;
              const double sway = periodicNoise(seed + 7, (x + STRIP) / 64.0, 0, STRIP / 64, 4) - 0.5;
              cairo_line_to(cr, x, h / 2 + (jag * 0.5 + sway * 0.35) * h * 0.8);
            }
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
            cairo_set_line_width(cr, width);
            setColor(cr, tone);
            cairo_stroke(cr);
          }
        },
        false);
  } else {
    throw RecipeError("no beam kind " + kind);
  }
}

// --- pickups ------------------------------------------------------------------------------

// A coin turning about its vertical axis, one turn over the frames; light grey (tinted bronze,
// silver or gold in the game). Every frame keeps the cell's size, so the pickup's reach stays.
void drawCoin(RecipeContext& context) {
  const int frames = context.intParam("frames", 8);
  const auto [w, h] = context.sizeParam("cell", {32, 32});
  frameSheet(context, frames, w, h, [&](cairo_t* cr, int i) {
    const double turn = 2 * PI * i / frames;
    const double squash = std::max(std::abs(std::cos(turn)), 0.12);
    const double r = std::min(w, h) / 2.0 - 2;
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h / 2.0);
    // The edge, seen as a thickness behind the face when the coin is turned.
    const double edge = 3 * std::sin(turn);
    cairo_save(cr);
    cairo_translate(cr, edge, 0);
    cairo_scale(cr, squash, 1);
    cairo_arc(cr, 0, 0, r, 0, 2 * PI);
    cairo_restore(cr);
    setColor(cr, 0xFF8A8E98);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_scale(cr, squash, 1);
    cairo_arc(cr, 0, 0, r, 0, 2 * PI);
    cairo_restore(cr);
    setVerticalGradient(cr, -r, r, 0xFFF4F6FA, 0xFFA8ADB8);
    cairo_fill_preserve(cr);
    setColor(cr, INK);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // Raised rim and a star on the face, both foreshortened.
    cairo_save(cr);
    cairo_scale(cr, squash, 1);
    cairo_arc(cr, 0, 0, r - 3, 0, 2 * PI);
    cairo_restore(cr);
    setColor(cr, withAlpha(0xFF70757F, 0.9));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    if (squash > 0.3) {
      cairo_save(cr);
      cairo_scale(cr, squash, 1);
      starPath(cr, 0, 0, r * 0.55, r * 0.24, 5);
      cairo_restore(cr);
      setVerticalGradient(cr, -r, r, WHITE, 0xFF9AA0AC);
      cairo_fill_preserve(cr);
      setColor(cr, withAlpha(0xFF5A5F6A, 0.9));
      cairo_set_line_width(cr, 0.8);
      cairo_stroke(cr);
    }
    cairo_restore(cr);
  });
}

// Outline helpers for food: fill the path with a top-lit gradient and the ink edge.
void food(cairo_t* cr, double top, double bottom, std::uint32_t light, std::uint32_t dark) {
  setVerticalGradient(cr, top, bottom, light, dark);
  cairo_fill_preserve(cr);
  setColor(cr, INK);
  cairo_set_line_width(cr, OUTLINE);
  cairo_stroke(cr);
}

void drumstick(cairo_t* cr) {
  // Bone.
  cairo_save(cr);
  cairo_move_to(cr, 28, 28);
  cairo_line_to(cr, 37, 37);
  cairo_set_line_width(cr, 5 + 2 * OUTLINE);
  setColor(cr, INK);
  cairo_stroke(cr);
  cairo_move_to(cr, 28, 28);
  cairo_line_to(cr, 37, 37);
  cairo_set_line_width(cr, 5);
  setColor(cr, 0xFFF4EBD8);
  cairo_stroke(cr);
  for (auto [x, y] : {std::pair{36.0, 40.5}, std::pair{40.5, 36.0}}) {
    cairo_arc(cr, x, y, 3.6, 0, 2 * PI);
    food(cr, y - 4, y + 4, 0xFFFFF8EA, 0xFFD8CCB0);
  }
  cairo_restore(cr);
  // Meat.
  cairo_save(cr);
  cairo_translate(cr, 20, 20);
  cairo_rotate(cr, PI / 4);
  cairo_scale(cr, 1.35, 1);
  cairo_arc(cr, 0, 0, 12, 0, 2 * PI);
  cairo_restore(cr);
  food(cr, 8, 32, 0xFFE8A050, 0xFF9A4E18);
  cairo_arc(cr, 15, 15, 3.5, 0, 2 * PI);
  setColor(cr, withAlpha(WHITE, 0.45));
  cairo_fill(cr);
}

void friedEgg(cairo_t* cr) {
  cairo_move_to(cr, 24, 7);
  cairo_curve_to(cr, 38, 6, 44, 18, 41, 27);
  cairo_curve_to(cr, 39, 38, 28, 42, 20, 40);
  cairo_curve_to(cr, 8, 38, 5, 27, 8, 19);
  cairo_curve_to(cr, 11, 11, 17, 7, 24, 7);
  cairo_close_path(cr);
  food(cr, 6, 42, WHITE, 0xFFD8DEE8);
  cairo_arc(cr, 23, 23, 8, 0, 2 * PI);
  food(cr, 15, 31, GOLD_LIGHT, 0xFFF09A10);
  cairo_arc(cr, 20.5, 20.5, 2.5, 0, 2 * PI);
  setColor(cr, withAlpha(WHITE, 0.8));
  cairo_fill(cr);
}

void cheese(cairo_t* cr) {
  cairo_move_to(cr, 6, 30);
  cairo_line_to(cr, 40, 14);
  cairo_line_to(cr, 42, 34);
  cairo_line_to(cr, 8, 40);
  cairo_close_path(cr);
  food(cr, 14, 40, 0xFFFFE27A, 0xFFE8A830);
  cairo_move_to(cr, 6, 30);
  cairo_line_to(cr, 40, 14);
  cairo_line_to(cr, 42, 20);
  cairo_line_to(cr, 10, 33);
  cairo_close_path(cr);
  food(cr, 14, 33, 0xFFFFF3B0, 0xFFFFD860);
  for (auto [x, y, r] : {std::tuple{22.0, 36.0, 2.4}, std::tuple{33.0, 30.0, 3.0}, std::tuple{16.0, 35.0, 1.6}}) {
    cairo_arc(cr, x, y, r, 0, 2 * PI);
    setColor(cr, 0xFFC8861C);
    cairo_fill(cr);
  }
}

void pizza(cairo_t* cr) {
  cairo_move_to(cr, 24, 43);
  cairo_line_to(cr, 6, 10);
  cairo_curve_to(cr, 18, 4, 30, 4, 42, 10);
  cairo_close_path(cr);
  food(cr, 5, 43, 0xFFFFD36A, 0xFFE09020);
  cairo_move_to(cr, 6, 10);
  cairo_curve_to(cr, 18, 4, 30, 4, 42, 10);
  cairo_line_to(cr, 40, 14);
  cairo_curve_to(cr, 30, 9, 18, 9, 8, 14);
  cairo_close_path(cr);
  food(cr, 4, 14, 0xFFD89A50, 0xFFA0602A);
  for (auto [x, y] : {std::pair{18.0, 17.0}, std::pair{29.0, 19.0}, std::pair{23.0, 29.0}}) {
    cairo_arc(cr, x, y, 3.4, 0, 2 * PI);
    food(cr, y - 3, y + 3, 0xFFF05040, 0xFFA01818);
  }
}

void burger(cairo_t* cr) {
  // Bottom bun, patty, lettuce, cheese, top bun with seeds.
  roundedRect(cr, 8, 33, 32, 8, 4);
  food(cr, 33, 41, 0xFFE8A858, 0xFFB06A28);
  roundedRect(cr, 7, 27, 34, 7, 3.5);
  food(cr, 27, 34, 0xFF8A4A2A, 0xFF4A2410);
  cairo_move_to(cr, 6, 26);
  for (int k = 0; k <= 8; ++k) cairo_line_to(cr, 6 + k * 4.5, k % 2 ? 29 : 25);
  cairo_line_to(cr, 42, 24);
  cairo_line_to(cr, 6, 24);
  cairo_close_path(cr);
  food(cr, 24, 29, 0xFF8CE060, 0xFF3A9A28);
  cairo_move_to(cr, 9, 7 + 17);
  cairo_curve_to(cr, 9, 8, 39, 8, 39, 24);
  cairo_close_path(cr);
  food(cr, 8, 24, 0xFFF6C070, 0xFFC07A30);
  for (auto [x, y] : {std::pair{18.0, 14.0}, std::pair{25.0, 12.0}, std::pair{31.0, 16.0}, std::pair{22.0, 19.0}}) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1.6, 0.9);
    cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
    cairo_restore(cr);
    setColor(cr, 0xFFFFF4D8);
    cairo_fill(cr);
  }
}

void iceCream(cairo_t* cr) {
  cairo_move_to(cr, 15, 22);
  cairo_line_to(cr, 24, 44);
  cairo_line_to(cr, 33, 22);
  cairo_close_path(cr);
  food(cr, 22, 44, 0xFFE8B060, 0xFFB07830);
  cairo_set_line_width(cr, 0.8);
  setColor(cr, withAlpha(0xFF7A4A18, 0.8));
  for (int k = 0; k < 3; ++k) {
    cairo_move_to(cr, 17 + k * 5, 22);
    cairo_line_to(cr, 26 + k * 3, 36 - k * 2);
  }
  cairo_stroke(cr);
  cairo_arc(cr, 24, 19, 10, 0, 2 * PI);
  food(cr, 9, 29, 0xFFFFD0E4, 0xFFF07AA8);
  cairo_arc(cr, 24, 9.5, 3.2, 0, 2 * PI);
  food(cr, 6, 13, 0xFFFF6070, 0xFFB01828);
  cairo_arc(cr, 20, 15, 2.6, 0, 2 * PI);
  setColor(cr, withAlpha(WHITE, 0.6));
  cairo_fill(cr);
}

void cake(cairo_t* cr) {
  // A slice of layered cake with a cherry.
  cairo_move_to(cr, 6, 22);
  cairo_line_to(cr, 30, 12);
  cairo_line_to(cr, 42, 20);
  cairo_line_to(cr, 42, 36);
  cairo_line_to(cr, 18, 44);
  cairo_line_to(cr, 6, 38);
  cairo_close_path(cr);
  food(cr, 12, 44, 0xFFFFF0F4, 0xFFE8C8D0);
  cairo_move_to(cr, 18, 28);
  cairo_line_to(cr, 42, 20);
  cairo_line_to(cr, 42, 36);
  cairo_line_to(cr, 18, 44);
  cairo_close_path(cr);
  food(cr, 20, 44, 0xFFC88050, 0xFF8A4A20);
  for (double y : {32.0, 38.0}) {
    cairo_move_to(cr, 18, y);
    cairo_line_to(cr, 42, y - 8);
  }
  cairo_set_line_width(cr, 2.2);
  setColor(cr, 0xFFFFB8D0);
  cairo_stroke(cr);
  cairo_arc(cr, 26, 15, 4, 0, 2 * PI);
  food(cr, 11, 19, 0xFFFF6070, 0xFFB01020);
}

void roastChicken(cairo_t* cr) {
  // A whole roast on a plate: the reward the chickens dread.
  cairo_save(cr);
  cairo_translate(cr, 24, 36);
  cairo_scale(cr, 1, 0.32);
  cairo_arc(cr, 0, 0, 21, 0, 2 * PI);
  cairo_restore(cr);
  food(cr, 29, 43, WHITE, 0xFFB8C4D8);
  for (double side : {-1.0, 1.0}) {
    cairo_move_to(cr, 24 + side * 9, 24);
    cairo_line_to(cr, 24 + side * 17, 14);
    cairo_set_line_width(cr, 4 + 2 * OUTLINE);
    setColor(cr, INK);
    cairo_stroke(cr);
    cairo_move_to(cr, 24 + side * 9, 24);
    cairo_line_to(cr, 24 + side * 17, 14);
    cairo_set_line_width(cr, 4);
    setColor(cr, 0xFFF4EBD8);
    cairo_stroke(cr);
    cairo_arc(cr, 24 + side * 18, 12.5, 3, 0, 2 * PI);
    food(cr, 9, 16, 0xFFFFF8EA, 0xFFD8CCB0);
  }
  cairo_save(cr);
  cairo_translate(cr, 24, 28);
  cairo_scale(cr, 1.45, 1);
  cairo_arc(cr, 0, 0, 10, 0, 2 * PI);
  cairo_restore(cr);
  food(cr, 18, 38, 0xFFF0B060, 0xFFA05018);
  cairo_save(cr);
  cairo_translate(cr, 19, 24);
  cairo_scale(cr, 2, 1);
  cairo_arc(cr, 0, 0, 2.5, 0, 2 * PI);
  cairo_restore(cr);
  setColor(cr, withAlpha(WHITE, 0.5));
  cairo_fill(cr);
}

void turkey(cairo_t* cr) {
  // The top prize: a golden roast under a silver dome lifted off, with a sparkle.
  roastChicken(cr);
  cairo_move_to(cr, 8, 12);
  cairo_curve_to(cr, 10, -1, 30, -2, 36, 6);
  cairo_line_to(cr, 34, 8);
  cairo_curve_to(cr, 28, 2, 12, 2, 10, 13);
  cairo_close_path(cr);
  food(cr, 0, 13, WHITE, SILVER);
  starPath(cr, 40, 8, 6, 2, 4);
  setColor(cr, GOLD_LIGHT);
  cairo_fill(cr);
}

void drawFood(RecipeContext& context) {
  const auto [w, h] = context.sizeParam("cell", {48, 48});
  const std::function<void(cairo_t*)> foods[9] = {drumstick, friedEgg, cheese,       pizza, burger,
                                                  iceCream,  cake,     roastChicken, turkey};
  frameSheet(context, 9, w, h, [&](cairo_t* cr, int i) {
    cairo_scale(cr, w / 48.0, h / 48.0);
    // A faint halo so the food stands out against space.
    glow(cr, 24, 24, 24, GOLD_LIGHT, 0.18);
    foods[i](cr);
  });
}

void drawHerring(RecipeContext& context) {
  const auto [w, h] = context.sizeParam("cell", {48, 48});
  frameSheet(context, 1, w, h, [&](cairo_t* cr, int) {
    cairo_scale(cr, w / 48.0, h / 48.0);
    glow(cr, 24, 24, 24, RED, 0.15);
    cairo_translate(cr, 24, 24);
    cairo_rotate(cr, -PI / 5);
    // Tail fin.
    cairo_move_to(cr, 14, 0);
    cairo_line_to(cr, 23, -7);
    cairo_line_to(cr, 21, 0);
    cairo_line_to(cr, 23, 7);
    cairo_close_path(cr);
    food(cr, -7, 7, 0xFFFF8A7A, RED_DARK);
    // Body.
    cairo_move_to(cr, -21, 0);
    cairo_curve_to(cr, -14, -9, 6, -9, 15, 0);
    cairo_curve_to(cr, 6, 9, -14, 9, -21, 0);
    cairo_close_path(cr);
    food(cr, -8, 8, 0xFFFF7A6A, 0xFFA01820);
    // Gill, eye, scales.
    cairo_move_to(cr, -12, -5);
    cairo_curve_to(cr, -10, -2, -10, 2, -12, 5);
    setColor(cr, withAlpha(INK, 0.7));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_arc(cr, -16, -1.5, 1.8, 0, 2 * PI);
    setColor(cr, WHITE);
    cairo_fill(cr);
    cairo_arc(cr, -16, -1.5, 0.9, 0, 2 * PI);
    setColor(cr, INK);
    cairo_fill(cr);
    setColor(cr, withAlpha(0xFFFFC0B0, 0.7));
    for (int k = 0; k < 4; ++k) {
      cairo_arc(cr, -6 + k * 5, 0, 2.5, -PI / 2, PI / 2);
      cairo_stroke(cr);
    }
  });
}

// The gift box: a cube wrapped with a ribbon cross, light grey so the weapon's tint colours it;
// it bobs (squashes) through the frames. The bow (a separate resource of the same count) sits
// on top and sways.
void drawGiftbox(RecipeContext& context) {
  const int frames = context.intParam("frames", 4);
  const auto [w, h] = context.sizeParam("cell", {48, 48});
  frameSheet(context, frames, w, h, [&](cairo_t* cr, int i) {
    const double squash = 1 + 0.06 * std::sin(2 * PI * i / frames);
    cairo_translate(cr, w / 2.0, h - 6);
    cairo_scale(cr, w / 48.0 / squash, h / 48.0 * squash);
    roundedRect(cr, -16, -30, 32, 30, 3);
    food(cr, -30, 0, 0xFFFFFFFF, 0xFFB8BEC8);
    roundedRect(cr, -18, -34, 36, 8, 2);
    food(cr, -34, -26, 0xFFFFFFFF, 0xFFC8CED8);
    // The ribbon in a darker grey, tinted along with the box.
    cairo_rectangle(cr, -3.5, -34, 7, 34);
    food(cr, -34, 0, 0xFF9098A8, 0xFF5A6070);
  });
}

void drawGiftbow(RecipeContext& context) {
  const int frames = context.intParam("frames", 4);
  const auto [w, h] = context.sizeParam("cell", {48, 48});
  frameSheet(context, frames, w, h, [&](cairo_t* cr, int i) {
    const double sway = 0.15 * std::sin(2 * PI * i / frames);
    // The bow sits where the box's lid is (the same cell, box and bow drawn at one point).
    cairo_translate(cr, w / 2.0, h - 6 - 34 * h / 48.0);
    cairo_scale(cr, w / 48.0, h / 48.0);
    cairo_rotate(cr, sway);
    for (double side : {-1.0, 1.0}) {
      cairo_move_to(cr, 0, 0);
      cairo_curve_to(cr, side * 6, -12, side * 16, -10, side * 13, -2);
      cairo_curve_to(cr, side * 11, 2, side * 4, 1, 0, 0);
      cairo_close_path(cr);
      food(cr, -12, 2, 0xFFF0F2F6, 0xFF8A92A2);
      cairo_move_to(cr, 0, 0);
      cairo_line_to(cr, side * 7, 7);
      cairo_line_to(cr, side * 4, 8);
      cairo_close_path(cr);
      food(cr, 0, 8, 0xFFE0E4EA, 0xFF8A92A2);
    }
    cairo_arc(cr, 0, -1, 3, 0, 2 * PI);
    food(cr, -4, 2, WHITE, 0xFFA8B0BE);
  });
}

// An atom: a glowing nucleus and three tilted orbits, an electron on each moving round.
void drawAtom(RecipeContext& context) {
  const int frames = context.intParam("frames", 8);
  const auto [w, h] = context.sizeParam("cell", {48, 48});
  frameSheet(context, frames, w, h, [&](cairo_t* cr, int i) {
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_scale(cr, w / 48.0, h / 48.0);
    glow(cr, 0, 0, 24, CYAN, 0.25);
    for (int orbit = 0; orbit < 3; ++orbit) {
      cairo_save(cr);
      cairo_rotate(cr, orbit * PI / 3);
      cairo_save(cr);
      cairo_scale(cr, 1, 0.36);
      cairo_arc(cr, 0, 0, 20, 0, 2 * PI);
      cairo_restore(cr);
      setColor(cr, withAlpha(0xFF9AE8FF, 0.9));
      cairo_set_line_width(cr, 1.6);
      cairo_stroke(cr);
      const double a = 2 * PI * i / frames + orbit * 2 * PI / 3;
      const double ex = 20 * std::cos(a), ey = 20 * 0.36 * std::sin(a);
      glow(cr, ex, ey, 5, CYAN, 1);
      cairo_arc(cr, ex, ey, 2, 0, 2 * PI);
      setColor(cr, WHITE);
      cairo_fill(cr);
      cairo_restore(cr);
    }
    // Nucleus: a cluster of red and grey balls.
    for (auto [x, y, tone] : {std::tuple{-2.5, -2.0, RED}, std::tuple{2.5, -1.5, SILVER}, std::tuple{0.0, 2.5, RED},
                              std::tuple{-2.8, 2.5, SILVER}, std::tuple{2.8, 2.8, RED}}) {
      cairo_arc(cr, x, y, 3.4, 0, 2 * PI);
      cairo_pattern_t* ball = cairo_pattern_create_radial(x - 1, y - 1, 0.5, x, y, 3.4);
      addStop(ball, 0, mix(tone, WHITE, 0.6));
      addStop(ball, 1, mix(tone, INK, 0.3));
      cairo_set_source(cr, ball);
      cairo_fill_preserve(cr);
      cairo_pattern_destroy(ball);
      setColor(cr, withAlpha(INK, 0.8));
      cairo_set_line_width(cr, 0.8);
      cairo_stroke(cr);
    }
  });
}

// --- the engine ---------------------------------------------------------------------------

class ShipRecipe : public Recipe {
 public:
  void run(RecipeContext& context) override {
    if (context.getRow().kind != AssetRow::Kind::TEXTURE) throw RecipeError("the ship recipe draws textures");
    static const std::map<std::string, std::function<void(RecipeContext&)>> drawings = {
        {"ship", drawShip}, {"ship360", drawShip360}, {"glow", drawGlow},       {"ring", drawRing},
        {"arc", drawArc},   {"puff", drawPuff},       {"pan", drawPan},         {"missile", drawMissile},
        {"bolt", drawBolt}, {"gatling", drawGatling}, {"beam", drawBeam},       {"coin", drawCoin},
        {"food", drawFood}, {"herring", drawHerring}, {"giftbox", drawGiftbox}, {"giftbow", drawGiftbow},
        {"atom", drawAtom},
    };
    const std::string name = context.requiredParam("draw");
    const auto found = drawings.find(name);
    if (found == drawings.end()) throw RecipeError("no drawing " + name);
    found->second(context);
  }
};

const RecipeRegistration registration("ship", std::make_unique<ShipRecipe>());

}  // namespace
