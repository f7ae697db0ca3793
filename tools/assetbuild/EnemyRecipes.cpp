// The enemies' and hazards' own art, drawn with cairo in the shared style (Style.h): round
// cartoon chickens outlined in ink and lit from the top left, their eggs and craft, and the rocks
// and comets of the asteroid fields. One engine, "enemy", picks the drawing by draw=<name>:
//   draw=chickenBody    25 bodies: eight colour families of three, then the rare golden chicken
//                       (cell=, radius= the collision radius the body's width matches)
//   draw=chickenWings   one wing beat (frames=), drawn behind the body, centred like it
//   draw=chickenBlink   shut eyes over the body's eyes
//   draw=introBoss      the cutscenes' boss chicken: a body in a general's cap (cell=, radius=)
//   draw=balloon        balloon stages: five balloons down to none (frames=)
//   draw=egg            0 hen's egg, 1 brown, 2 speckled, 3 the egg ships' glowing egg
//   draw=eggShip | bugle | rocket | present | comet
//   draw=saucer         a spinning saucer (frames=; the last frame repeats the first)
//   draw=scooter        a scooter per heading sector (frames=)
//   draw=asteroid       a tumbling rock whose inked edge averages radius= (frames=; poses=
//                       fewer drawn poses that neighbouring frames share; lava=1 for a lava
//                       rock; prop=1 adds the resting road-side rock of propRadius= as the last
//                       skin)
//   draw=cometTail      the tail, its origin at the head (margin= records the removal margin)
// Every drawing keeps a clear border in its cells: textures wrap, and a neighbour's pixel would
// bleed into a skin's edge.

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
#include "CellGrid.h"
#include "Recipe.h"
#include "Style.h"

namespace {

using namespace style;
constexpr double PI = std::numbers::pi;

// count cells of the size, each drawn by draw(cr, index) with the cell's top left at (0, 0).
void drawCells(RecipeContext& context, int count, int cellWidth, int cellHeight,
               const std::function<void(cairo_t*, int)>& draw) {
  const CellGrid grid(count, cellWidth, cellHeight, CellGrid::maxSideOf(context.getRow()));
  const Canvas canvas(grid.getWidth(), grid.getHeight(), context.getScale());
  cairo_t* cr = canvas.get();
  for (int i = 0; i < count; ++i) {
    cairo_save(cr);
    cairo_rectangle(cr, grid.cellX(i), grid.cellY(i), cellWidth, cellHeight);
    cairo_clip(cr);
    cairo_translate(cr, grid.cellX(i), grid.cellY(i));
    draw(cr, i);
    cairo_restore(cr);
  }
  context.writeImage(canvas.toImage(), grid.skinsAt(context.getScale()));
}

// --- chickens -------------------------------------------------------------------------------

// The layout every chicken skin shares, relative to the cell centre: the body's centre sits a
// little below it, the head above; wings and blink are drawn in cells with the same centre.
constexpr double BODY_DROP = 3;  // the lint test reads the body's width this far below the centre
constexpr double HEAD_UP = -10;  // head centre above the cell centre
constexpr double EYE_DX = 3.6, EYE_DY = -11.5, EYE_R = 3.0;

struct Plumage {
  std::uint32_t light, dark, belly;
};

// The eight families (white, brown, red, blue, green, purple, orange, slate), three shades each.
Plumage plumageOf(int skin) {
  static const std::uint32_t bases[8] = {0xFFF2EEE4, 0xFF8E5A2E, 0xFFD8403A, 0xFF4C7FE0,
                                         0xFF4FB34F, 0xFF9A5BD0, 0xFFFF8A10, 0xFF6A7388};
  const std::uint32_t base = bases[skin / 3 % 8];
  const int shade = skin % 3;
  const std::uint32_t body = shade == 0 ? base : shade == 1 ? mix(base, WHITE, 0.28) : mix(base, INK, 0.25);
  return {mix(body, WHITE, 0.55), mix(body, INK, 0.2), mix(body, WHITE, 0.7)};
}

void drawChickenBody(cairo_t* cr, double cx, double cy, double radius, int skin) {
  const bool golden = skin == 24;
  const Plumage look = golden ? Plumage{GOLD_LIGHT, GOLD_DARK, 0xFFFFF4C8} : plumageOf(skin);
  const double by = cy + BODY_DROP;
  // Feet under the body.
  for (double side : {-1.0, 1.0}) {
    cairo_move_to(cr, cx + side * 5, by + radius - 4);
    cairo_line_to(cr, cx + side * 6, by + radius + 1.5);
    cairo_move_to(cr, cx + side * 6, by + radius + 1.5);
    cairo_line_to(cr, cx + side * 9, by + radius + 2.5);
    cairo_move_to(cr, cx + side * 6, by + radius + 1.5);
    cairo_line_to(cr, cx + side * 3, by + radius + 3);
    setColor(cr, INK);
    cairo_set_line_width(cr, 3.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    setColor(cr, ORANGE);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  }
  // Tail feathers, top right behind the body.
  cairo_move_to(cr, cx + radius * 0.55, by - radius * 0.55);
  cairo_curve_to(cr, cx + radius * 1.05, by - radius * 1.2, cx + radius * 1.25, by - radius * 0.7, cx + radius * 1.1,
                 by - radius * 0.2);
  cairo_close_path(cr);
  fillAndOutline(cr, look.dark);
  // Body: an egg-round ball exactly 2 × radius wide.
  ellipsePath(cr, cx, by, radius, radius * 0.92);
  shadeAndOutline(cr, cx, by, radius, look.light, look.dark);
  ellipsePath(cr, cx, by + radius * 0.3, radius * 0.55, radius * 0.5);
  setColor(cr, withAlpha(look.belly, 0.8));
  cairo_fill(cr);
  // Comb (a crown on the golden chicken) above the head.
  const double hy = cy + HEAD_UP;
  if (golden) {
    cairo_move_to(cr, cx - 6, hy - 5);
    cairo_line_to(cr, cx - 7, hy - 12);
    cairo_line_to(cr, cx - 3.5, hy - 8.5);
    cairo_line_to(cr, cx, hy - 13);
    cairo_line_to(cr, cx + 3.5, hy - 8.5);
    cairo_line_to(cr, cx + 7, hy - 12);
    cairo_line_to(cr, cx + 6, hy - 5);
    cairo_close_path(cr);
    fillAndOutline(cr, 0xFFFFE066, 0.8);
  } else {
    for (auto [dx, dy, r] : {std::tuple{-3.0, -7.5, 2.6}, std::tuple{0.5, -8.8, 2.9}, std::tuple{3.8, -7.3, 2.4}}) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx + dx, hy + dy, r, 0, 2 * PI);
    }
    fillAndOutline(cr, RED, 0.8);
  }
  // Head.
  cairo_arc(cr, cx, hy, 8.5, 0, 2 * PI);
  shadeAndOutline(cr, cx, hy, 8.5, look.light, mix(look.dark, look.light, 0.35));
  // Eyes: white with dark pupils looking a little down, at the player.
  for (double side : {-1.0, 1.0}) {
    cairo_arc(cr, cx + side * EYE_DX, cy + EYE_DY, EYE_R, 0, 2 * PI);
    fillAndOutline(cr, WHITE, 0.55);
    cairo_arc(cr, cx + side * EYE_DX * 0.9, cy + EYE_DY + 0.9, 1.5, 0, 2 * PI);
    setColor(cr, INK);
    cairo_fill(cr);
  }
  // Beak and wattle.
  cairo_move_to(cr, cx - 2.8, hy + 2.2);
  cairo_line_to(cr, cx + 2.8, hy + 2.2);
  cairo_line_to(cr, cx, hy + 6.5);
  cairo_close_path(cr);
  fillAndOutline(cr, ORANGE, 0.7);
  ellipsePath(cr, cx + 1.6, hy + 7.6, 1.5, 2.2);
  fillAndOutline(cr, RED, 0.5);
  if (golden) {
    for (auto [dx, dy] : {std::pair{-11.0, 2.0}, std::pair{10.0, 10.0}, std::pair{-6.0, 14.0}}) {
      starPath(cr, cx + dx, by + dy - 6, 3, 1, 4);
      setColor(cr, withAlpha(WHITE, 0.95));
      cairo_fill(cr);
    }
  }
}

// The boss chicken of the welcoming committee: a white chicken of the same build (the chickens'
// wings fit it) in a general's peaked cap, sash and medal.
void drawIntroBoss(RecipeContext& context) {
  const auto [w, h] = context.sizeParam("cell", {50, 50});
  const double radius = context.doubleParam("radius", 16);
  drawCells(context, 1, w, h, [&](cairo_t* cr, int) {
    const double cx = w / 2.0, cy = h / 2.0, hy = cy + HEAD_UP;
    drawChickenBody(cr, cx, cy, radius, 0);
    // Sash across the body with a gold medal.
    cairo_save(cr);
    ellipsePath(cr, cx, cy + BODY_DROP, radius - 0.8, radius * 0.92 - 0.8);
    cairo_clip(cr);
    cairo_move_to(cr, cx - radius, cy + BODY_DROP - 4);
    cairo_line_to(cr, cx + radius, cy + BODY_DROP + 10);
    setColor(cr, INK);
    cairo_set_line_width(cr, 5.5);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - radius, cy + BODY_DROP - 4);
    cairo_line_to(cr, cx + radius, cy + BODY_DROP + 10);
    setColor(cr, RED);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    cairo_restore(cr);
    starPath(cr, cx + 6, cy + BODY_DROP + 8, 3.6, 1.6, 5, -PI / 2);
    fillAndOutline(cr, GOLD, 0.6);
    // The peaked cap over the comb: crown, band, visor and badge.
    cairo_move_to(cr, cx - 9, hy - 5);
    cairo_curve_to(cr, cx - 12, hy - 15, cx + 12, hy - 15, cx + 9, hy - 5);
    cairo_close_path(cr);
    shadeAndOutline(cr, cx, hy - 9, 10, 0xFF5A7A4A, 0xFF1E3418, 0.8);
    roundedRect(cr, cx - 8.5, hy - 6.5, 17, 3.2, 1.2);
    fillAndOutline(cr, RED_DARK, 0.6);
    cairo_move_to(cr, cx - 9, hy - 3.5);
    cairo_curve_to(cr, cx - 4, hy - 1, cx + 4, hy - 1, cx + 9, hy - 3.5);
    cairo_line_to(cr, cx + 9, hy - 4.5);
    cairo_line_to(cr, cx - 9, hy - 4.5);
    cairo_close_path(cr);
    fillAndOutline(cr, INK, 0.5);
    starPath(cr, cx, hy - 10, 2.6, 1.1, 5, -PI / 2);
    setColor(cr, GOLD);
    cairo_fill(cr);
    // Stern brows over the eyes.
    for (double side : {-1.0, 1.0}) {
      cairo_move_to(cr, cx + side * 6.5, cy + EYE_DY - 4.2);
      cairo_line_to(cr, cx + side * 1.2, cy + EYE_DY - 2.4);
    }
    setColor(cr, INK);
    cairo_set_line_width(cr, 1.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  });
}

void drawChickenBodies(RecipeContext& context) {
  const auto [w, h] = context.sizeParam("cell", {50, 50});
  const double radius = context.doubleParam("radius", 16);
  drawCells(context, 25, w, h, [&](cairo_t* cr, int i) { drawChickenBody(cr, w / 2.0, h / 2.0, radius, i); });
}

// One wing, hinged at the origin and reaching out along +x, feathers on its lower edge.
void wingPath(cairo_t* cr, double length, double width) {
  cairo_move_to(cr, 0, -width * 0.35);
  cairo_curve_to(cr, length * 0.4, -width * 0.9, length * 0.85, -width * 0.6, length, -width * 0.1);
  const int feathers = 4;
  for (int f = 0; f < feathers; ++f) {
    const double x0 = length * (1 - f / double(feathers) * 0.8), x1 = length * (1 - (f + 1) / double(feathers) * 0.8);
    cairo_curve_to(cr, x0, width * 0.45, x1 + (x0 - x1) * 0.3, width * 0.6, x1, width * 0.25);
  }
  cairo_line_to(cr, 0, width * 0.35);
  cairo_close_path(cr);
}

void drawChickenWings(RecipeContext& context) {
  const auto [w, h] = context.sizeParam("cell", {80, 48});
  const int frames = context.intParam("frames", 5);
  drawCells(context, frames, w, h, [&](cairo_t* cr, int i) {
    // Up, through level, down: the cutscene and the chicken play the frames forwards and back.
    const double t = frames > 1 ? i / double(frames - 1) : 0;
    const double lift = (0.7 - 1.15 * t);  // radians above level
    for (double side : {-1.0, 1.0}) {
      cairo_save(cr);
      cairo_translate(cr, w / 2.0 + side * 9, h / 2.0 + BODY_DROP - 3);
      cairo_scale(cr, side, 1);
      cairo_rotate(cr, -lift);
      wingPath(cr, 26, 12);
      cairo_pattern_t* shade = cairo_pattern_create_linear(0, -8, 0, 8);
      addStop(shade, 0, WHITE);
      addStop(shade, 1, 0xFFC9CBD6);
      cairo_set_source(cr, shade);
      cairo_fill_preserve(cr);
      cairo_pattern_destroy(shade);
      setColor(cr, INK);
      cairo_set_line_width(cr, OUTLINE);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke(cr);
      // Feather lines.
      for (double x : {10.0, 16.0, 21.0}) {
        cairo_move_to(cr, x - 4, -1);
        cairo_line_to(cr, x, 4);
      }
      setColor(cr, withAlpha(STEEL_DARK, 0.6));
      cairo_set_line_width(cr, 0.8);
      cairo_stroke(cr);
      cairo_restore(cr);
    }
  });
}

void drawChickenBlink(RecipeContext& context) {
  const auto [w, h] = context.sizeParam("cell", {48, 48});
  drawCells(context, 1, w, h, [&](cairo_t* cr, int) {
    for (double side : {-1.0, 1.0}) {
      const double x = w / 2.0 + side * EYE_DX, y = h / 2.0 + EYE_DY;
      cairo_arc(cr, x, y, EYE_R + 0.35, 0, 2 * PI);
      setColor(cr, 0xFFE9E4DA);
      cairo_fill(cr);
      cairo_arc(cr, x, y - 1.4, EYE_R, 0.25 * PI, 0.75 * PI);
      setColor(cr, INK);
      cairo_set_line_width(cr, 1.1);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
    }
  });
}

// Stage s shows 5 - s balloons; the last stage only the torn strings.
void drawBalloons(RecipeContext& context) {
  const auto [w, h] = context.sizeParam("cell", {64, 64});
  const int frames = context.intParam("frames", 6);
  static const std::uint32_t colours[5] = {RED, 0xFF4C7FE0, GOLD, GREEN, 0xFFD35BC8};
  static const double xs[5] = {-13, 13, 0, -22, 22}, ys[5] = {-14, -14, -21, -4, -4};
  drawCells(context, frames, w, h, [&](cairo_t* cr, int stage) {
    const double knotX = w / 2.0, knotY = h - 3.0;
    const int count = frames - 1 - stage;
    for (int b = count - 1; b >= 0; --b) {
      const double bx = w / 2.0 + xs[b], by = h / 2.0 + ys[b];
      cairo_move_to(cr, knotX, knotY);
      cairo_curve_to(cr, knotX, knotY - 10, bx, by + 16, bx, by + 10);
      setColor(cr, withAlpha(INK, 0.8));
      cairo_set_line_width(cr, 0.9);
      cairo_stroke(cr);
      ellipsePath(cr, bx, by, 8.5, 10);
      shadeAndOutline(cr, bx, by, 9.5, mix(colours[b], WHITE, 0.6), mix(colours[b], INK, 0.2));
      cairo_move_to(cr, bx - 1.8, by + 11.8);
      cairo_line_to(cr, bx + 1.8, by + 11.8);
      cairo_line_to(cr, bx, by + 9.6);
      cairo_close_path(cr);
      fillAndOutline(cr, colours[b], 0.5);
      glint(cr, bx - 3.2, by - 4.5, 2.2);
    }
    if (count == 0) {
      for (double dx : {-5.0, 0.0, 5.0}) {
        cairo_move_to(cr, knotX, knotY);
        cairo_curve_to(cr, knotX + dx * 0.5, knotY - 6, knotX + dx * 1.4, knotY - 8, knotX + dx * 1.2, knotY - 14);
      }
      setColor(cr, withAlpha(INK, 0.8));
      cairo_set_line_width(cr, 0.9);
      cairo_stroke(cr);
    }
  });
}

// --- eggs and craft -------------------------------------------------------------------------

void drawEggs(RecipeContext& context) {
  const auto [w, h] = context.sizeParam("cell", {16, 20});
  const int frames = context.intParam("frames", 4);
  drawCells(context, frames, w, h, [&](cairo_t* cr, int i) {
    const double cx = w / 2.0, cy = h / 2.0, rx = w / 2.0 - 2.5, ry = h / 2.0 - 2.5;
    if (i == 3) {  // the egg ships' egg: a hot glowing energy egg
      eggPath(cr, cx, cy, rx + 1.5, ry + 1.5);
      setColor(cr, withAlpha(GREEN, 0.35));
      cairo_fill(cr);
      eggPath(cr, cx, cy, rx, ry);
      shadeAndOutline(cr, cx, cy, ry, 0xFFE8FFD0, 0xFF3FAF3A, 0.8);
    } else {
      const std::uint32_t shell = i == 1 ? 0xFFD9A066 : 0xFFFBF6EA;
      eggPath(cr, cx, cy, rx, ry);
      shadeAndOutline(cr, cx, cy, ry, mix(shell, WHITE, 0.6), mix(shell, INK, 0.25), 0.8);
      if (i == 2) {
        Random random(77);
        for (int s = 0; s < 6; ++s) {
          cairo_arc(cr, cx + uniform(random, -rx, rx) * 0.6, cy + uniform(random, -ry, ry) * 0.6, 0.8, 0, 2 * PI);
          setColor(cr, 0xFF8A6A4A);
          cairo_fill(cr);
        }
      }
    }
    glint(cr, cx - rx * 0.35, cy - ry * 0.4, rx * 0.28);
  });
}

void drawEggShip(RecipeContext& context) {
  const auto [w, h] = context.sizeParam("cell", {64, 72});
  drawCells(context, 1, w, h, [&](cairo_t* cr, int) {
    const double cx = w / 2.0, cy = h / 2.0 - 2;
    // Side fins.
    for (double side : {-1.0, 1.0}) {
      cairo_move_to(cr, cx + side * 18, cy + 4);
      cairo_line_to(cr, cx + side * 30, cy + 22);
      cairo_line_to(cr, cx + side * 16, cy + 20);
      cairo_close_path(cr);
      fillAndOutline(cr, RED_DARK);
    }
    // Exhaust below.
    cairo_move_to(cr, cx - 8, cy + 27);
    cairo_line_to(cr, cx + 8, cy + 27);
    cairo_line_to(cr, cx + 5, cy + 33);
    cairo_line_to(cr, cx - 5, cy + 33);
    cairo_close_path(cr);
    fillAndOutline(cr, STEEL_DARK);
    eggPath(cr, cx, cy, 22, 28);
    shadeAndOutline(cr, cx, cy, 28, 0xFFFFFDF5, 0xFFB9B2A2);
    // A red band of lights round the middle.
    cairo_save(cr);
    eggPath(cr, cx, cy, 22, 28);
    cairo_clip(cr);
    cairo_rectangle(cr, cx - 24, cy + 6, 48, 7);
    fillAndOutline(cr, RED, 0.7);
    cairo_restore(cr);
    for (int l = -2; l <= 2; ++l) {
      cairo_arc(cr, cx + l * 7.5, cy + 9.5, 1.6, 0, 2 * PI);
      setColor(cr, GOLD_LIGHT);
      cairo_fill(cr);
    }
    // Window with the pilot chicken.
    cairo_arc(cr, cx, cy - 8, 10, 0, 2 * PI);
    fillAndOutline(cr, 0xFF2A4C7A);
    cairo_arc(cr, cx, cy - 6, 6, 0, 2 * PI);
    setColor(cr, 0xFFF2EEE4);
    cairo_fill(cr);
    for (double side : {-1.0, 1.0}) {
      cairo_arc(cr, cx + side * 2.3, cy - 8, 1.1, 0, 2 * PI);
      setColor(cr, INK);
      cairo_fill(cr);
    }
    cairo_move_to(cr, cx - 1.8, cy - 5.6);
    cairo_line_to(cr, cx + 1.8, cy - 5.6);
    cairo_line_to(cr, cx, cy - 3);
    setColor(cr, ORANGE);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy - 8, 10, PI * 1.05, PI * 1.6);
    setColor(cr, withAlpha(WHITE, 0.6));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    glint(cr, cx - 11, cy - 16, 3);
  });
}

void drawBugle(RecipeContext& context) {
  const auto [w, h] = context.sizeParam("cell", {40, 48});
  drawCells(context, 1, w, h, [&](cairo_t* cr, int) {
    const double cx = w / 2.0;
    // A brass horn, mouthpiece up, bell opening down toward the player.
    cairo_move_to(cr, cx - 2, 4);
    cairo_line_to(cr, cx + 2, 4);
    cairo_line_to(cr, cx + 2.5, h - 22.0);
    cairo_curve_to(cr, cx + 5, h - 12.0, cx + 14, h - 8.0, cx + 16, h - 4.0);
    cairo_line_to(cr, cx - 16, h - 4.0);
    cairo_curve_to(cr, cx - 14, h - 8.0, cx - 5, h - 12.0, cx - 2.5, h - 22.0);
    cairo_close_path(cr);
    cairo_pattern_t* brass = cairo_pattern_create_linear(cx - 16, 0, cx + 16, 0);
    addStop(brass, 0, GOLD_LIGHT);
    addStop(brass, 0.45, GOLD);
    addStop(brass, 1, GOLD_DARK);
    cairo_set_source(cr, brass);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(brass);
    setColor(cr, INK);
    cairo_set_line_width(cr, OUTLINE);
    cairo_stroke(cr);
    // Coil and valves.
    ellipsePath(cr, cx, h / 2.0 - 4, 7, 9);
    setColor(cr, INK);
    cairo_set_line_width(cr, 3.6);
    cairo_stroke_preserve(cr);
    setColor(cr, GOLD);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (double dx : {-3.0, 0.0, 3.0}) {
      cairo_rectangle(cr, cx + dx - 1, h / 2.0 - 16, 2, 6);
      fillAndOutline(cr, GOLD_LIGHT, 0.5);
    }
    // The dark bell mouth.
    ellipsePath(cr, cx, h - 4.0, 15, 2.5);
    fillAndOutline(cr, mix(GOLD_DARK, INK, 0.5), 0.7);
    cairo_arc(cr, cx, 5, 2.6, 0, 2 * PI);
    fillAndOutline(cr, SILVER, 0.6);
  });
}

void drawRocket(RecipeContext& context) {
  const auto [w, h] = context.sizeParam("cell", {20, 44});
  drawCells(context, 1, w, h, [&](cairo_t* cr, int) {
    const double cx = w / 2.0;
    for (double side : {-1.0, 1.0}) {  // fins
      cairo_move_to(cr, cx + side * 3, h - 16.0);
      cairo_line_to(cr, cx + side * 8.5, h - 5.0);
      cairo_line_to(cr, cx + side * 3, h - 7.0);
      cairo_close_path(cr);
      fillAndOutline(cr, RED_DARK, 0.8);
    }
    cairo_move_to(cr, cx, 2);
    cairo_curve_to(cr, cx + 4.5, 7, cx + 4.5, 12, cx + 4.5, 16);
    cairo_line_to(cr, cx + 4.5, h - 6.0);
    cairo_line_to(cr, cx - 4.5, h - 6.0);
    cairo_line_to(cr, cx - 4.5, 16);
    cairo_curve_to(cr, cx - 4.5, 12, cx - 4.5, 7, cx, 2);
    cairo_close_path(cr);
    cairo_pattern_t* body = cairo_pattern_create_linear(cx - 4.5, 0, cx + 4.5, 0);
    addStop(body, 0, WHITE);
    addStop(body, 1, 0xFF9AA0AE);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    setColor(cr, INK);
    cairo_set_line_width(cr, OUTLINE * 0.8);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, 11);
    cairo_rectangle(cr, 0, 24, w, 3);
    cairo_clip(cr);
    cairo_move_to(cr, cx, 2);
    cairo_curve_to(cr, cx + 4.5, 7, cx + 4.5, 12, cx + 4.5, 30);
    cairo_line_to(cr, cx - 4.5, 30);
    cairo_curve_to(cr, cx - 4.5, 12, cx - 4.5, 7, cx, 2);
    fillAndOutline(cr, RED, 0.8);
    cairo_restore(cr);
    cairo_rectangle(cr, cx - 1, h - 16.0, 2, 10);
    setColor(cr, RED_DARK);
    cairo_fill(cr);
  });
}

void drawSaucers(RecipeContext& context) {
  const auto [w, h] = context.sizeParam("cell", {64, 40});
  const int frames = context.intParam("frames", 8);
  drawCells(context, frames, w, h, [&](cairo_t* cr, int i) {
    const double cx = w / 2.0, cy = h / 2.0 + 4;
    const double phase = frames > 1 ? i / double(frames - 1) : 0;  // the last frame closes the turn
    // Glass dome with the chicken pilot.
    cairo_arc(cr, cx, cy - 6, 13, PI, 2 * PI);
    cairo_close_path(cr);
    setColor(cr, withAlpha(0xFF9AE8FF, 0.55));
    cairo_fill_preserve(cr);
    setColor(cr, INK);
    cairo_set_line_width(cr, OUTLINE);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy - 12, 5.5, 0, 2 * PI);
    fillAndOutline(cr, 0xFFF2EEE4, 0.6);
    for (auto [dx, dy, r] : {std::tuple{-1.5, -17.5, 1.8}, std::tuple{1.5, -18.0, 1.8}}) {
      cairo_arc(cr, cx + dx, cy + dy, r, 0, 2 * PI);
      setColor(cr, RED);
      cairo_fill(cr);
    }
    for (double side : {-1.0, 1.0}) {
      cairo_arc(cr, cx + side * 2, cy - 13, 0.9, 0, 2 * PI);
      setColor(cr, INK);
      cairo_fill(cr);
    }
    cairo_move_to(cr, cx - 1.5, cy - 11);
    cairo_line_to(cr, cx + 1.5, cy - 11);
    cairo_line_to(cr, cx, cy - 9);
    setColor(cr, ORANGE);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy - 6, 13, PI * 1.1, PI * 1.45);
    setColor(cr, withAlpha(WHITE, 0.7));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The disc.
    ellipsePath(cr, cx, cy, 29, 9);
    shadeAndOutline(cr, cx, cy, 29, STEEL_LIGHT, STEEL_DARK);
    ellipsePath(cr, cx, cy + 2.5, 18, 4.5);
    setColor(cr, withAlpha(STEEL_DARK, 0.6));
    cairo_fill(cr);
    // Lights running round the rim: their angle turns with the phase.
    const int lights = 8;
    for (int l = 0; l < lights; ++l) {
      const double a = 2 * PI * (l + phase) / lights;
      if (std::sin(a) < -0.15) continue;  // the far side of the rim is hidden
      const double lx = cx + 25 * std::cos(a), ly = cy + 1 + 5 * std::sin(a);
      cairo_arc(cr, lx, ly, 2.2, 0, 2 * PI);
      fillAndOutline(cr, l % 2 ? GOLD : CYAN, 0.5);
    }
  });
}

void drawPresent(RecipeContext& context) {
  const auto [w, h] = context.sizeParam("cell", {32, 32});
  // Light greys only: the game tints each present with a random saturated colour.
  drawCells(context, 2, w, h, [&](cairo_t* cr, int i) {
    const double cx = w / 2.0, cy = h / 2.0;
    if (i == 0) {
      cairo_rectangle(cr, cx - 11, cy - 6, 22, 18);
      setVerticalGradient(cr, cy - 6, cy + 12, WHITE, 0xFFB8BCC8);
      cairo_fill_preserve(cr);
      setColor(cr, INK);
      cairo_set_line_width(cr, OUTLINE);
      cairo_stroke(cr);
      cairo_rectangle(cr, cx - 13, cy - 9, 26, 6);
      fillAndOutline(cr, 0xFFF0F1F5);
      cairo_rectangle(cr, cx - 2.5, cy - 9, 5, 21);
      fillAndOutline(cr, 0xFF8C909C, 0.7);
    } else {
      for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, cx, cy - 9);
        cairo_curve_to(cr, cx + side * 4, cy - 15, cx + side * 12, cy - 15, cx + side * 9, cy - 8);
        cairo_close_path(cr);
        fillAndOutline(cr, 0xFFA0A4B0, 0.8);
      }
      cairo_arc(cr, cx, cy - 9, 2.6, 0, 2 * PI);
      fillAndOutline(cr, 0xFFC4C8D2, 0.8);
    }
  });
}

// A chicken on a scooter seen from above; frame k points into the middle of heading sector k
// (sectors of 2π / (frames + 1), angle anticlockwise from +x with y up).
void drawScooters(RecipeContext& context) {
  const auto [w, h] = context.sizeParam("cell", {48, 48});
  const int frames = context.intParam("frames", 8);
  drawCells(context, frames, w, h, [&](cairo_t* cr, int k) {
    const double heading = (k + 0.5) * 2 * PI / (frames + 1);
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_rotate(cr, -heading);  // image y points down
    // Wheels fore and aft, the deck between them, the handlebar at the front.
    for (double x : {-17.0, 17.0}) {
      roundedRect(cr, x - 5, -2.5, 10, 5, 2.5);
      fillAndOutline(cr, 0xFF2A2F3C, 0.6);
    }
    roundedRect(cr, -18, -4.5, 34, 9, 4);
    fillAndOutline(cr, RED);
    cairo_move_to(cr, -12, 0);
    cairo_line_to(cr, 10, 0);
    setColor(cr, withAlpha(WHITE, 0.5));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_move_to(cr, 14, -11);
    cairo_line_to(cr, 14, 11);
    setColor(cr, INK);
    cairo_set_line_width(cr, 2.6);
    cairo_stroke(cr);
    for (double y : {-11.0, 11.0}) {
      cairo_arc(cr, 14, y, 2, 0, 2 * PI);
      fillAndOutline(cr, 0xFF2A2F3C, 0.4);
    }
    // Rider from above: a round white chicken, red comb on its head, beak forward, wings on the bar.
    for (double y : {-1.0, 1.0}) {
      cairo_move_to(cr, -4, y * 5);
      cairo_line_to(cr, 12, y * 9);
      setColor(cr, INK);
      cairo_set_line_width(cr, 3.6);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke_preserve(cr);
      setColor(cr, 0xFFE2DCCF);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    }
    cairo_arc(cr, -6, 0, 7, 0, 2 * PI);
    shadeAndOutline(cr, -6, 0, 7, WHITE, 0xFFB9B2A2);
    cairo_arc(cr, 2, 0, 4.5, 0, 2 * PI);
    shadeAndOutline(cr, 2, 0, 4.5, WHITE, 0xFFC9C2B2, 0.8);
    ellipsePath(cr, 1, 0, 3.2, 1.4);
    fillAndOutline(cr, RED, 0.4);
    cairo_move_to(cr, 6, -1.8);
    cairo_line_to(cr, 9.5, 0);
    cairo_line_to(cr, 6, 1.8);
    cairo_close_path(cr);
    fillAndOutline(cr, ORANGE, 0.5);
  });
}

// --- rocks and comets -----------------------------------------------------------------------

// A lumpy rock outline of radius r turned by angle, with craters that turn with it; the outline's
// points lie between lumps × r and r.
void drawRock(cairo_t* cr, double cx, double cy, double r, double angle, bool lava, std::uint32_t seed, double lumps) {
  Random random(seed);
  const int points = 11;
  double radii[points];
  for (double& radius : radii) radius = r * uniform(random, lumps, 1.0);
  auto outline = [&](double scale) {
    for (int p = 0; p <= points; ++p) {
      const double a = angle + 2 * PI * p / points;
      const double x = cx + std::cos(a) * radii[p % points] * scale, y = cy + std::sin(a) * radii[p % points] * scale;
      p == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
  };
  outline(1.0);
  if (lava) {
    shadeAndOutline(cr, cx, cy, r, 0xFF6A5048, 0xFF1E1418);
  } else {
    shadeAndOutline(cr, cx, cy, r, 0xFFB9A995, 0xFF4A4038);
  }
  cairo_save(cr);
  outline(1.0);
  cairo_clip(cr);
  if (lava) {
    // Glowing cracks that turn with the rock.
    for (int c = 0; c < 4; ++c) {
      double a = angle + c * PI / 2 + uniform(random, -0.3, 0.3);
      double x = cx + std::cos(a) * r * 0.15, y = cy + std::sin(a) * r * 0.15;
      cairo_move_to(cr, x, y);
      for (int s = 0; s < 3; ++s) {
        a += uniform(random, -0.6, 0.6);
        x += std::cos(a) * r * 0.32;
        y += std::sin(a) * r * 0.32;
        cairo_line_to(cr, x, y);
      }
    }
    setColor(cr, withAlpha(ORANGE, 0.55));
    cairo_set_line_width(cr, 3.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    setColor(cr, GOLD_LIGHT);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  } else {
    for (int c = 0; c < 4; ++c) {
      const double a = angle + uniform(random, 0, 2 * PI), d = r * uniform(random, 0.1, 0.6);
      const double size = r * uniform(random, 0.14, 0.26);
      const double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d;
      cairo_arc(cr, x, y, size, 0, 2 * PI);
      setColor(cr, 0xFF5E5248);
      cairo_fill(cr);
      cairo_arc(cr, x + size * 0.25, y + size * 0.25, size * 0.75, 0, 2 * PI);
      setColor(cr, 0xFF8A7B6A);
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
  // Light rim on the lit side (the light does not turn with the rock).
  outline(0.86);
  cairo_save(cr);
  cairo_rectangle(cr, cx - r, cy - r, r, r);
  cairo_clip(cr);
  setColor(cr, withAlpha(WHITE, lava ? 0.15 : 0.3));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The rock's outline lies between this fraction of its outer radius and the whole of it.
constexpr double ROCK_LUMPS = 0.95;

void drawAsteroids(RecipeContext& context) {
  const auto [w, h] = context.sizeParam("cell", {51, 51});
  const int frames = context.intParam("frames", 40);
  const int poses = context.intParam("poses", frames);
  const bool lava = context.intParam("lava", 0) != 0;
  const bool prop = context.intParam("prop", 0) != 0;
  const double radius = context.doubleParam("radius", 24);
  const double propRadius = context.doubleParam("propRadius", 16);
  const auto seed = static_cast<std::uint32_t>(context.intParam("seed", 1));
  if (poses < 1 || poses > frames) throw RecipeError("poses= must lie in 1 to frames=");
  // The rock reaches out to the collision radius, as far as its ink keeps a pixel clear of the
  // cell's edge.
  const double outer = std::min(radius, std::min(w, h) / 2.0 - 1.0 - OUTLINE / 2.0);
  // The code shows every skin but the last one (the road-side rock, or a repeat of the first)
  // once per turn; with fewer poses than frames, neighbouring frames share a pose.
  const int shown = frames + (prop ? 1 : 0) - 1;
  const bool sharedPoses = poses < frames;
  const int cells = (sharedPoses ? poses : frames) + (prop ? 1 : 0);
  const CellGrid grid(cells, w, h, CellGrid::maxSideOf(context.getRow()));
  const Canvas canvas(grid.getWidth(), grid.getHeight(), context.getScale());
  cairo_t* cr = canvas.get();
  for (int i = 0; i < cells; ++i) {
    cairo_save(cr);
    cairo_rectangle(cr, grid.cellX(i), grid.cellY(i), w, h);
    cairo_clip(cr);
    cairo_translate(cr, grid.cellX(i), grid.cellY(i));
    if (prop && i == cells - 1) {  // the road-side rock: resting, flattened, about the cell's centre
      ellipsePath(cr, w / 2.0, h / 2.0 + 12.0, propRadius, 3.5);
      setColor(cr, withAlpha(INK, 0.4));
      cairo_fill(cr);
      cairo_translate(cr, w / 2.0, h / 2.0 + 10.0 - propRadius * 0.6);
      cairo_scale(cr, 1, 0.65);
      drawRock(cr, 0, 0, propRadius, 0.3, false, seed + 7, 0.8);
    } else {
      const double angle = 2 * PI * i / std::max(1, sharedPoses ? poses : shown);
      drawRock(cr, w / 2.0, h / 2.0, outer, angle, lava, seed, ROCK_LUMPS);
    }
    cairo_restore(cr);
  }
  const int scale = context.getScale();
  std::vector<PreloadRecord::Skin> skins;
  for (int i = 0; i < frames + (prop ? 1 : 0); ++i) {
    int cell = i;
    if (i == frames)
      cell = cells - 1;
    else if (sharedPoses)
      cell = i * poses / shown % poses;
    skins.push_back({grid.cellX(cell) * scale, grid.cellY(cell) * scale, w * scale, h * scale, 0, 0});
  }
  context.writeImage(canvas.toImage(), skins);
}

void drawComet(RecipeContext& context) {
  const auto [w, h] = context.sizeParam("cell", {32, 32});
  drawCells(context, 1, w, h, [&](cairo_t* cr, int) {
    const double cx = w / 2.0, cy = h / 2.0;
    cairo_pattern_t* halo = cairo_pattern_create_radial(cx, cy, 2, cx, cy, w / 2.0 - 1);
    addStop(halo, 0, withAlpha(0xFFBDF2FF, 0.9));
    addStop(halo, 1, withAlpha(CYAN, 0));
    cairo_set_source(cr, halo);
    cairo_paint(cr);
    cairo_pattern_destroy(halo);
    cairo_arc(cr, cx, cy, 8, 0, 2 * PI);
    shadeAndOutline(cr, cx, cy, 8, WHITE, 0xFF6FA8C8, 0.8);
    glint(cr, cx - 3, cy - 3, 2);
  });
}

// The tail reaches from its origin (the head, at the right end) to the left: the comet's sprite
// faces +x, so the tail trails behind it.
void drawCometTail(RecipeContext& context) {
  const auto [w, h] = context.sizeParam("cell", {128, 32});
  const double margin = context.doubleParam("margin", 64);
  (void)margin;  // recorded for the lint test: twice the head's width
  const Canvas canvas(w, h, context.getScale());
  cairo_t* cr = canvas.get();
  const double headX = w - h / 2.0, cy = h / 2.0;
  for (auto [width, colour] :
       {std::pair{h / 2.0 - 2, withAlpha(CYAN, 0.45)}, std::pair{h / 4.0, withAlpha(WHITE, 0.8)}}) {
    cairo_move_to(cr, headX, cy - width);
    cairo_curve_to(cr, headX - w * 0.4, cy - width * 0.8, 8, cy - 2, 2, cy);
    cairo_curve_to(cr, 8, cy + 2, headX - w * 0.4, cy + width * 0.8, headX, cy + width);
    cairo_arc_negative(cr, headX, cy, width, PI / 2, -PI / 2);
    cairo_close_path(cr);
    cairo_pattern_t* fade = cairo_pattern_create_linear(headX, 0, 2, 0);
    addStop(fade, 0, colour);
    addStop(fade, 1, withAlpha(colour, 0));
    cairo_set_source(cr, fade);
    cairo_fill(cr);
    cairo_pattern_destroy(fade);
  }
  const int scale = context.getScale();
  PreloadRecord::Skin skin{0, 0, w * scale, h * scale, 0, 0};
  skin.originAdjustX = static_cast<int>(std::lround((w / 2.0 - headX) * scale));
  context.writeImage(canvas.toImage(), {skin});
}

// --- bosses -------------------------------------------------------------------------------

// The giant chicken's parts all sit at the boss's position; the skins' origin adjustments place
// them. In image units (y down) about that position: the body ball (centre (0, 32), radius 50, its
// collision circle), the head above it (centre (0, -30)), the wings from the centre outwards (the
// quad's anchor is its left middle) and the feet below (right foot at (24, 84); the left one is a
// mirror image). Garments are placed the same way, so each lands on the part it dresses.
constexpr double BOSS_BODY_Y = 32, BOSS_BODY_R = 50, BOSS_HEAD_Y = -30, BOSS_HEAD_R = 27;
constexpr double BOSS_FOOT_X = 24, BOSS_FOOT_Y = 84;
constexpr int FOOT_W = 44, FOOT_H = 32, WING_W = 96, WING_H = 56;

// A skin of w × h whose point (pivotX, pivotY) lands on the object's position.
struct Placed {
  int x, y, w, h;
  double pivotX, pivotY;
};

void writePlaced(RecipeContext& context, const Canvas& canvas, const std::vector<Placed>& cells) {
  const int scale = context.getScale();
  std::vector<PreloadRecord::Skin> skins;
  for (const Placed& cell : cells) {
    PreloadRecord::Skin skin{cell.x * scale, cell.y * scale, cell.w * scale, cell.h * scale, 0, 0};
    skin.originAdjustX = static_cast<int>(std::lround((cell.w / 2.0 - cell.pivotX) * scale));
    skin.originAdjustY = static_cast<int>(std::lround((cell.h / 2.0 - cell.pivotY) * scale));
    skins.push_back(skin);
  }
  context.writeImage(canvas.toImage(), skins);
}

// A skin drawn about the boss's position (image units, y down), placed so its box [x0, x0 + w) ×
// [y0, y0 + h) of that space is what it shows. draw gets the boss's position as its origin.
void drawPlaced(RecipeContext& context, int w, int h, double x0, double y0, const std::function<void(cairo_t*)>& draw) {
  const Canvas canvas(w, h, context.getScale());
  cairo_t* cr = canvas.get();
  cairo_translate(cr, -x0, -y0);
  draw(cr);
  writePlaced(context, canvas, {{0, 0, w, h, -x0, -y0}});
}

void bossBodyBall(cairo_t* cr, std::uint32_t light, std::uint32_t dark, bool plucked) {
  ellipsePath(cr, 0, BOSS_BODY_Y, BOSS_BODY_R, BOSS_BODY_R * 0.94);
  shadeAndOutline(cr, 0, BOSS_BODY_Y, BOSS_BODY_R, light, dark, 1.4);
  cairo_save(cr);
  ellipsePath(cr, 0, BOSS_BODY_Y, BOSS_BODY_R, BOSS_BODY_R * 0.94);
  cairo_clip(cr);
  Random random(plucked ? 11 : 12);
  for (int i = 0; i < 26; ++i) {
    const double a = uniform(random, 0, 2 * PI), d = uniform(random, 0.2, 0.85) * BOSS_BODY_R;
    const double x = std::cos(a) * d, y = BOSS_BODY_Y + std::sin(a) * d;
    if (plucked) {  // goose bumps
      cairo_arc(cr, x, y, 1.3, 0, 2 * PI);
      setColor(cr, withAlpha(mix(dark, INK, 0.2), 0.45));
      cairo_fill(cr);
    } else {  // feather scallops
      cairo_arc(cr, x, y, 5, 0.15 * PI, 0.85 * PI);
      setColor(cr, withAlpha(mix(dark, INK, 0.2), 0.5));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);
  ellipsePath(cr, -18, BOSS_BODY_Y - 24, 12, 7);
  setColor(cr, withAlpha(WHITE, 0.35));
  cairo_fill(cr);
}

void bossFoot(cairo_t* cr, double x, double y) {
  for (double toe : {-0.55, 0.0, 0.55}) {
    cairo_move_to(cr, x, y - 9);
    cairo_line_to(cr, x, y);
    cairo_line_to(cr, x + std::sin(toe) * 16, y + std::cos(toe) * 10);
  }
  setColor(cr, INK);
  cairo_set_line_width(cr, 7);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  setColor(cr, ORANGE);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
}

// The boss's wing from its root at (0, 0) out along +x.
void bossWing(cairo_t* cr, bool gloved) {
  cairo_save(cr);
  cairo_translate(cr, 6, WING_H / 2.0);
  wingPath(cr, WING_W - 10.0, WING_H * 0.6);
  cairo_pattern_t* shade = cairo_pattern_create_linear(0, -20, 0, 20);
  addStop(shade, 0, WHITE);
  addStop(shade, 1, 0xFFBFC2CE);
  cairo_set_source(cr, shade);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(shade);
  setColor(cr, INK);
  cairo_set_line_width(cr, OUTLINE * 1.3);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  for (double x : {30.0, 48.0, 64.0, 76.0}) {
    cairo_move_to(cr, x - 10, -3);
    cairo_line_to(cr, x, 10);
  }
  setColor(cr, withAlpha(STEEL_DARK, 0.6));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  if (gloved) {  // a boxing-style glove pulled over the wing's tip
    roundedRect(cr, WING_W - 44.0, -17, 36, 34, 13);
    shadeAndOutline(cr, WING_W - 30.0, 0, 20, 0xFFFF9A8A, RED_DARK, 1.3);
    roundedRect(cr, WING_W - 50.0, -12, 9, 24, 3);
    fillAndOutline(cr, WHITE);
  }
  cairo_restore(cr);
}

void bossHead(cairo_t* cr, double cx, double cy, int expression, bool xmas) {
  // Comb.
  for (auto [dx, dy, r] : {std::tuple{-10.0, -22.0, 8.0}, std::tuple{1.0, -27.0, 9.0}, std::tuple{11.0, -21.0, 7.5}}) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + dx, cy + dy, r, 0, 2 * PI);
  }
  fillAndOutline(cr, RED, 1.2);
  cairo_arc(cr, cx, cy, BOSS_HEAD_R, 0, 2 * PI);
  shadeAndOutline(cr, cx, cy, BOSS_HEAD_R, WHITE, 0xFFC0B9A8, 1.4);
  // Eyes under heavy angry brows; the later expressions show ever more pain.
  for (double side : {-1.0, 1.0}) {
    const double ex = cx + side * 10, ey = cy - 4;
    if (expression >= 3) {  // screwed shut
      cairo_move_to(cr, ex - 5, ey - 3);
      cairo_line_to(cr, ex + 5, ey + 3);
      cairo_move_to(cr, ex - 5, ey + 3);
      cairo_line_to(cr, ex + 5, ey - 3);
      setColor(cr, INK);
      cairo_set_line_width(cr, 2.2);
      cairo_stroke(cr);
    } else {
      const double open = expression == 2 ? 0.55 : 1.0;
      ellipsePath(cr, ex, ey, 6.5, 6.5 * open);
      fillAndOutline(cr, WHITE, 0.9);
      const double pupil = expression == 1 ? 1.8 : 3.0;
      cairo_arc(cr, ex - side * 1.2, ey + 0.8, pupil * open, 0, 2 * PI);
      setColor(cr, expression == 1 ? RED_DARK : INK);
      cairo_fill(cr);
    }
    // Brow: slanting down to the middle (angry); lifted in pain.
    const double slant = expression >= 2 ? -3 : 5;
    cairo_move_to(cr, cx + side * 3, ey - 8 + slant * 0.5);
    cairo_line_to(cr, cx + side * 17, ey - 11 - slant * 0.5);
    setColor(cr, INK);
    cairo_set_line_width(cr, 3.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
  // Beak: shut and scowling at rest, open and shouting after hits.
  if (expression == 0) {
    cairo_move_to(cr, cx - 8, cy + 5);
    cairo_line_to(cr, cx + 8, cy + 5);
    cairo_line_to(cr, cx, cy + 16);
    cairo_close_path(cr);
    fillAndOutline(cr, ORANGE, 1.1);
  } else {
    cairo_move_to(cr, cx - 8, cy + 4);
    cairo_line_to(cr, cx + 8, cy + 4);
    cairo_line_to(cr, cx, cy + 11);
    cairo_close_path(cr);
    fillAndOutline(cr, ORANGE, 1.1);
    cairo_move_to(cr, cx - 6, cy + 13);
    cairo_line_to(cr, cx + 6, cy + 13);
    cairo_line_to(cr, cx, cy + 20 + expression);
    cairo_close_path(cr);
    fillAndOutline(cr, mix(ORANGE, RED_DARK, 0.3), 1.1);
  }
  ellipsePath(cr, cx + 5, cy + 20, 3.5, 5);
  fillAndOutline(cr, RED, 0.9);
  if (expression >= 2) {  // a sweat drop
    cairo_move_to(cr, cx + 22, cy - 18);
    cairo_curve_to(cr, cx + 26, cy - 12, cx + 26, cy - 8, cx + 22, cy - 8);
    cairo_curve_to(cr, cx + 18, cy - 8, cx + 18, cy - 12, cx + 22, cy - 18);
    fillAndOutline(cr, 0xFF9AE0FF, 0.7);
  }
  if (xmas) {  // a Santa hat over the comb
    cairo_move_to(cr, cx - 24, cy - 14);
    cairo_curve_to(cr, cx - 14, cy - 42, cx + 14, cy - 44, cx + 32, cy - 30);
    cairo_line_to(cr, cx + 22, cy - 14);
    cairo_close_path(cr);
    fillAndOutline(cr, RED, 1.2);
    roundedRect(cr, cx - 27, cy - 18, 52, 8, 4);
    fillAndOutline(cr, WHITE, 1.1);
    cairo_arc(cr, cx + 32, cy - 30, 5, 0, 2 * PI);
    fillAndOutline(cr, WHITE, 1.1);
  }
}

void drawChickenBoss(RecipeContext& context) {
  const bool naked = context.intParam("naked", 0) != 0;
  // Skin 0 the body (120 × 112 about its ball), skin 1 the right foot.
  const int bodyW = 112, bodyH = 108;
  const Canvas canvas(bodyW + FOOT_W + 4, std::max(bodyH, FOOT_H), context.getScale());
  cairo_t* cr = canvas.get();
  cairo_save(cr);
  cairo_translate(cr, bodyW / 2.0, bodyH / 2.0 - BOSS_BODY_Y);
  if (naked)
    bossBodyBall(cr, 0xFFFFD6CC, 0xFFD98A80, true);
  else
    bossBodyBall(cr, WHITE, 0xFFB5AE9C, false);
  cairo_restore(cr);
  std::vector<Placed> cells = {{0, 0, bodyW, bodyH, bodyW / 2.0, bodyH / 2.0 - BOSS_BODY_Y}};
  if (!naked) {
    cairo_save(cr);
    cairo_translate(cr, bodyW + 4 + FOOT_W / 2.0, 14);
    bossFoot(cr, 0, 0);
    cairo_restore(cr);
    cells.push_back({bodyW + 4, 0, FOOT_W, FOOT_H, FOOT_W / 2.0 - BOSS_FOOT_X, 14 - BOSS_FOOT_Y});
  }
  writePlaced(context, canvas, cells);
}

void drawChickenBossWing(RecipeContext& context) {
  drawCells(context, 1, WING_W, WING_H, [](cairo_t* cr, int) { bossWing(cr, false); });
}

void drawChickenBossHead(RecipeContext& context) {
  const bool xmas = context.intParam("xmas", 0) != 0;
  const int frames = context.intParam("frames", 4);
  const int w = 80, h = 80;
  const double centreY = 48;  // the head's centre in its cell; the comb and hat rise above it
  const CellGrid grid(frames, w, h, CellGrid::maxSideOf(context.getRow()));
  const Canvas canvas(grid.getWidth(), grid.getHeight(), context.getScale());
  std::vector<Placed> cells;
  for (int i = 0; i < frames; ++i) {
    cairo_save(canvas.get());
    cairo_translate(canvas.get(), grid.cellX(i), grid.cellY(i));
    bossHead(canvas.get(), w / 2.0, centreY, i * 3 / std::max(1, frames - 1), xmas);
    cairo_restore(canvas.get());
    // The head part sits 2 below the boss's position; its face goes above the body.
    cells.push_back({grid.cellX(i), grid.cellY(i), w, h, w / 2.0, centreY - (BOSS_HEAD_Y - 2)});
  }
  writePlaced(context, canvas, cells);
}

// A garment drawn about the boss's position; gloves and boots share the wing's and foot's layouts.
void drawGarment(RecipeContext& context) {
  const std::string kind = context.requiredParam("garment");
  const std::uint32_t colour = context.colorParam("color", 0xFF3A6FD8);
  const std::uint32_t light = mix(colour, WHITE, 0.45), dark = mix(colour, INK, 0.3);
  if (kind == "gloves") {
    const int side = 44;
    const Canvas canvas(WING_W + side + 4, std::max(WING_H, side), context.getScale());
    cairo_t* cr = canvas.get();
    bossWing(cr, true);
    cairo_save(cr);
    cairo_translate(cr, WING_W + 4 + side / 2.0, side / 2.0);
    cairo_rotate(cr, -0.5);
    roundedRect(cr, -14, -15, 28, 30, 11);
    shadeAndOutline(cr, 0, 0, 17, 0xFFFF9A8A, RED_DARK, 1.3);
    roundedRect(cr, -19, -10, 7, 20, 3);
    fillAndOutline(cr, WHITE);
    cairo_restore(cr);
    writePlaced(
        context, canvas,
        {{0, 0, WING_W, WING_H, WING_W / 2.0, WING_H / 2.0}, {WING_W + 4, 0, side, side, side / 2.0, side / 2.0}});
    return;
  }
  if (kind == "boots") {
    const Canvas canvas(FOOT_W, FOOT_H, context.getScale());
    cairo_t* cr = canvas.get();
    // A wellington boot over the same foot, sole where the toes spread.
    cairo_move_to(cr, FOOT_W / 2.0 - 7, 2);
    cairo_line_to(cr, FOOT_W / 2.0 + 7, 2);
    cairo_line_to(cr, FOOT_W / 2.0 + 7, 16);
    cairo_curve_to(cr, FOOT_W / 2.0 + 20, 17, FOOT_W / 2.0 + 20, 24, FOOT_W / 2.0 + 18, 27);
    cairo_line_to(cr, FOOT_W / 2.0 - 16, 27);
    cairo_curve_to(cr, FOOT_W / 2.0 - 18, 22, FOOT_W / 2.0 - 12, 17, FOOT_W / 2.0 - 7, 16);
    cairo_close_path(cr);
    shadeAndOutline(cr, FOOT_W / 2.0, 14, 18, light, dark, 1.2);
    cairo_rectangle(cr, FOOT_W / 2.0 - 17, 25, 35, 4);
    fillAndOutline(cr, INK, 0.5);
    writePlaced(context, canvas, {{0, 0, FOOT_W, FOOT_H, FOOT_W / 2.0 - BOSS_FOOT_X, 14 - BOSS_FOOT_Y}});
    return;
  }
  struct Box {
    int w, h;
    double x0, y0;
  };
  static const std::map<std::string, Box> boxes = {
      {"scarf", {100, 44, -50, -16}},      {"cap", {64, 44, -32, -76}},    {"pants", {112, 60, -56, 30}},
      {"coat", {124, 112, -62, -20}},      {"shirt", {112, 96, -56, -14}}, {"underwear", {92, 44, -46, 46}},
      {"undershirt", {104, 84, -52, -18}},
  };
  const auto found = boxes.find(kind);
  if (found == boxes.end()) throw RecipeError("no garment " + kind);
  const Box box = found->second;
  drawPlaced(context, box.w, box.h, box.x0, box.y0, [&](cairo_t* cr) {
    const double by = BOSS_BODY_Y, r = BOSS_BODY_R;
    // Clip-to-body garments follow the ball's outline.
    auto bodyClip = [&](double top, double bottom) {
      ellipsePath(cr, 0, by, r + 1.5, r * 0.94 + 1.5);
      cairo_clip(cr);
      cairo_rectangle(cr, -r - 2, top, 2 * r + 4, bottom - top);
      cairo_clip(cr);
    };
    auto fillBody = [&](double top, double bottom, std::uint32_t l, std::uint32_t d) {
      cairo_save(cr);
      bodyClip(top, bottom);
      ellipsePath(cr, 0, by, r + 1.5, r * 0.94 + 1.5);
      cairo_pattern_t* ball = cairo_pattern_create_radial(-r * 0.4, by - r * 0.45, r * 0.1, 0, by, r * 1.15);
      addStop(ball, 0, l);
      addStop(ball, 1, d);
      cairo_set_source(cr, ball);
      cairo_fill(cr);
      cairo_pattern_destroy(ball);
      cairo_rectangle(cr, -r - 2, top, 2 * r + 4, bottom - top);
      setColor(cr, INK);
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
      cairo_restore(cr);
    };
    if (kind == "scarf") {
      roundedRect(cr, -40, -10, 80, 16, 8);
      shadeAndOutline(cr, 0, -2, 40, light, dark, 1.2);
      cairo_move_to(cr, 14, 2);
      cairo_line_to(cr, 30, 24);
      cairo_line_to(cr, 20, 26);
      cairo_line_to(cr, 8, 4);
      cairo_close_path(cr);
      fillAndOutline(cr, colour, 1.2);
      for (double x : {-24.0, -8.0, 8.0, 24.0}) {
        cairo_rectangle(cr, x - 3, -9, 6, 14);
        setColor(cr, withAlpha(WHITE, 0.5));
        cairo_fill(cr);
      }
    } else if (kind == "cap") {
      cairo_arc(cr, 0, BOSS_HEAD_Y - 10, 22, PI, 2 * PI);
      cairo_close_path(cr);
      shadeAndOutline(cr, 0, BOSS_HEAD_Y - 16, 22, light, dark, 1.2);
      roundedRect(cr, -6, BOSS_HEAD_Y - 13, 32, 7, 3.5);
      fillAndOutline(cr, dark, 1.2);
      cairo_arc(cr, 0, BOSS_HEAD_Y - 32, 3.5, 0, 2 * PI);
      fillAndOutline(cr, light, 0.8);
    } else if (kind == "pants") {
      fillBody(by + 2, by + r, light, dark);
      for (double side : {-1.0, 1.0}) {
        cairo_rectangle(cr, side * 24 - 10, by + 36, 20, 20);
        shadeAndOutline(cr, side * 24, by + 44, 14, light, dark, 1.2);
      }
      cairo_rectangle(cr, -r, by + 2, 2 * r, 5);
      setColor(cr, withAlpha(INK, 0.5));
      cairo_fill(cr);
    } else if (kind == "coat") {
      fillBody(by - r - 2, by + r + 2, light, dark);
      cairo_move_to(cr, 0, by - r + 6);
      cairo_line_to(cr, 0, by + r - 2);
      setColor(cr, INK);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
      for (double y : {-24.0, -6.0, 12.0, 30.0}) {
        cairo_arc(cr, 6, by + y, 3, 0, 2 * PI);
        fillAndOutline(cr, GOLD, 0.7);
      }
      for (double side : {-1.0, 1.0}) {  // lapels
        cairo_move_to(cr, 0, by - r + 8);
        cairo_line_to(cr, side * 20, by - r + 12);
        cairo_line_to(cr, side * 4, by - 12);
        cairo_close_path(cr);
        fillAndOutline(cr, dark, 1.0);
      }
    } else if (kind == "shirt") {
      fillBody(by - r + 10, by + 26, light, dark);
      for (double y = by - 30; y < by + 26; y += 10) {
        cairo_move_to(cr, -r, y);
        cairo_line_to(cr, r, y);
      }
      setColor(cr, withAlpha(dark, 0.6));
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      for (double side : {-1.0, 1.0}) {  // collar
        cairo_move_to(cr, 0, by - r + 12);
        cairo_line_to(cr, side * 16, by - r + 10);
        cairo_line_to(cr, side * 10, by - r + 22);
        cairo_close_path(cr);
        fillAndOutline(cr, WHITE, 1.0);
      }
    } else if (kind == "underwear") {
      cairo_move_to(cr, -40, by + 20);
      cairo_line_to(cr, 40, by + 20);
      cairo_curve_to(cr, 38, by + 40, 20, by + 46, 0, by + 46);
      cairo_curve_to(cr, -20, by + 46, -38, by + 40, -40, by + 20);
      cairo_close_path(cr);
      shadeAndOutline(cr, 0, by + 30, 40, light, dark, 1.2);
      Random random(4);
      for (int i = 0; i < 7; ++i) {  // polka dots
        cairo_arc(cr, uniform(random, -28, 28), by + uniform(random, 26, 38), 2.5, 0, 2 * PI);
        setColor(cr, withAlpha(WHITE, 0.8));
        cairo_fill(cr);
      }
    } else {  // undershirt: a white vest with straps
      fillBody(by - 24, by + 30, 0xFFFFFFFF, 0xFFB8BCC8);
      for (double side : {-1.0, 1.0}) {
        cairo_rectangle(cr, side * 18 - 4, by - r + 4, 8, 30);
        fillAndOutline(cr, WHITE, 1.0);
      }
      for (double y = by - 18; y < by + 30; y += 8) {
        cairo_move_to(cr, -r, y);
        cairo_line_to(cr, r, y);
      }
      setColor(cr, withAlpha(0xFFB8BCC8, 0.5));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
  });
}

// --- the mother hen, the UFO and the final bosses --------------------------------------------

// A huge brooding hen (skin 0) and, in the same layout, the cracks her shell-armour shows when
// she is hurt (skin 1, an overlay).
void drawMotherHen(RecipeContext& context) {
  const int w = 160, h = 120;
  const CellGrid grid(2, w, h, CellGrid::maxSideOf(context.getRow()));
  const Canvas canvas(grid.getWidth(), grid.getHeight(), context.getScale());
  cairo_t* cr = canvas.get();
  const double cx = w / 2.0, by = 74;
  auto body = [&] { ellipsePath(cr, cx, by, 70, 40); };
  cairo_save(cr);
  // Tail fan behind.
  for (int f = -2; f <= 2; ++f) {
    cairo_save(cr);
    cairo_translate(cr, cx + 38, by - 10);
    cairo_rotate(cr, -0.95 + f * 0.22);
    ellipsePath(cr, 19, 0, 19, 6);
    fillAndOutline(cr, f % 2 ? 0xFF7A4A22 : 0xFF9A6030);
    cairo_restore(cr);
  }
  body();
  shadeAndOutline(cr, cx, by, 70, 0xFFE0A060, 0xFF7A4A22, 1.4);
  // Wing and feather rows.
  for (int row = 0; row < 3; ++row)
    for (int f = 0; f < 7 - row; ++f) {
      cairo_arc(cr, cx - 36 + f * 12 + row * 6, by - 8 + row * 10, 6, 0.1 * PI, 0.9 * PI);
      setColor(cr, withAlpha(0xFF5A3414, 0.6));
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
    }
  // Nest rim below.
  roundedRect(cr, cx - 64, by + 22, 128, 16, 8);
  fillAndOutline(cr, 0xFFC09A50, 1.2);
  for (int s = 0; s < 12; ++s) {
    cairo_move_to(cr, cx - 60 + s * 10, by + 24);
    cairo_line_to(cr, cx - 52 + s * 10, by + 36);
  }
  setColor(cr, withAlpha(0xFF6A5020, 0.7));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  // Head, front left, glaring.
  const double hx = cx - 44, hy = 34;
  for (auto [dx, dy, r] : {std::tuple{-6.0, -19.0, 6.0}, std::tuple{2.0, -22.0, 7.0}, std::tuple{9.0, -18.0, 5.5}}) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, hx + dx, hy + dy, r, 0, 2 * PI);
  }
  fillAndOutline(cr, RED, 1.1);
  cairo_arc(cr, hx, hy, 19, 0, 2 * PI);
  shadeAndOutline(cr, hx, hy, 19, 0xFFF0C080, 0xFF9A6030, 1.3);
  for (double side : {-1.0, 1.0}) {
    cairo_arc(cr, hx + side * 7, hy - 3, 4.5, 0, 2 * PI);
    fillAndOutline(cr, WHITE, 0.8);
    cairo_arc(cr, hx + side * 7, hy - 2, 2.2, 0, 2 * PI);
    setColor(cr, INK);
    cairo_fill(cr);
    cairo_move_to(cr, hx + side * 2, hy - 7);
    cairo_line_to(cr, hx + side * 13, hy - 11);
    cairo_set_line_width(cr, 2.8);
    cairo_stroke(cr);
  }
  cairo_move_to(cr, hx - 6, hy + 4);
  cairo_line_to(cr, hx + 6, hy + 4);
  cairo_line_to(cr, hx, hy + 13);
  cairo_close_path(cr);
  fillAndOutline(cr, ORANGE, 1.0);
  cairo_restore(cr);
  // The crack overlay: dark jagged cracks with lit edges across the body.
  cairo_save(cr);
  cairo_translate(cr, grid.cellX(1), grid.cellY(1));
  body();
  cairo_clip(cr);
  Random random(21);
  for (int c = 0; c < 5; ++c) {
    double x = cx + uniform(random, -50, 50), y = by + uniform(random, -30, 10);
    cairo_move_to(cr, x, y);
    for (int s = 0; s < 5; ++s) {
      x += uniform(random, -12, 12);
      y += uniform(random, 3, 9);
      cairo_line_to(cr, x, y);
    }
  }
  setColor(cr, withAlpha(WHITE, 0.5));
  cairo_set_line_width(cr, 3.2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_stroke_preserve(cr);
  setColor(cr, INK);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  cairo_restore(cr);
  context.writeImage(canvas.toImage(), grid.skinsAt(context.getScale()));
}

// An alien saucer flown by a chicken commander; its rim lights chase round over the frames.
void drawUfoBoss(RecipeContext& context) {
  const int frames = context.intParam("frames", 4);
  const int w = 120, h = 120;
  drawCells(context, frames, w, h, [&](cairo_t* cr, int i) {
    const double cx = w / 2.0, cy = 70;
    // Tractor glow underneath.
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy + 16, 4, cx, cy + 16, 30);
    addStop(glow, 0, withAlpha(0xFFB070FF, 0.5 + 0.1 * (i % 2)));
    addStop(glow, 1, withAlpha(0xFFB070FF, 0));
    cairo_set_source(cr, glow);
    cairo_arc(cr, cx, cy + 16, 30, 0, 2 * PI);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    // Dome and commander.
    cairo_arc(cr, cx, cy - 14, 28, PI, 2 * PI);
    cairo_close_path(cr);
    setColor(cr, withAlpha(0xFF9AE8FF, 0.5));
    cairo_fill_preserve(cr);
    setColor(cr, INK);
    cairo_set_line_width(cr, OUTLINE * 1.3);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy - 22);
    cairo_scale(cr, 0.55, 0.55);
    bossHead(cr, 0, 0, 0, false);
    cairo_restore(cr);
    cairo_arc(cr, cx, cy - 14, 28, PI * 1.1, PI * 1.4);
    setColor(cr, withAlpha(WHITE, 0.7));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // Disc: a wide steel saucer with a purple band.
    ellipsePath(cr, cx, cy, 57, 20);
    shadeAndOutline(cr, cx, cy, 57, STEEL_LIGHT, STEEL_DARK, 1.3);
    ellipsePath(cr, cx, cy + 4, 44, 10);
    fillAndOutline(cr, 0xFF6A3AA8, 0.9);
    const int lights = 10;
    for (int l = 0; l < lights; ++l) {
      const double a = 2 * PI * (l + i / double(frames)) / lights;
      if (std::sin(a) < -0.2) continue;
      const double lx = cx + 50 * std::cos(a), ly = cy + 2 + 12 * std::sin(a);
      cairo_arc(cr, lx, ly, 3, 0, 2 * PI);
      fillAndOutline(cr, (l + i) % 3 == 0 ? RED : GOLD, 0.6);
    }
  });
}

// The tentacles' guns, pointing down: 0 thick laser, 1 red beam, 2 egg launcher, 3 spare,
// 4 purple bolt.
void drawLaserguns(RecipeContext& context) {
  const auto [w, h] = context.sizeParam("cell", {48, 48});
  drawCells(context, 5, w, h, [&](cairo_t* cr, int i) {
    static const std::uint32_t accents[5] = {CYAN, RED, 0xFFF2EEE4, GREEN, 0xFFB070FF};
    const double cx = w / 2.0, cy = h / 2.0 - 4;
    const std::uint32_t accent = accents[i];
    // Barrel.
    const double barrelW = i == 0 ? 14 : i == 2 ? 16 : 9;
    cairo_rectangle(cr, cx - barrelW / 2, cy + 4, barrelW, 16);
    cairo_pattern_t* metal = cairo_pattern_create_linear(cx - barrelW / 2, 0, cx + barrelW / 2, 0);
    addStop(metal, 0, STEEL_LIGHT);
    addStop(metal, 1, STEEL_DARK);
    cairo_set_source(cr, metal);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(metal);
    setColor(cr, INK);
    cairo_set_line_width(cr, OUTLINE);
    cairo_stroke(cr);
    // Muzzle.
    roundedRect(cr, cx - barrelW / 2 - 2, cy + 18, barrelW + 4, 5, 2);
    fillAndOutline(cr, accent, 0.9);
    // Pod.
    cairo_arc(cr, cx, cy, 14, 0, 2 * PI);
    shadeAndOutline(cr, cx, cy, 14, STEEL_LIGHT, STEEL_DARK);
    cairo_arc(cr, cx, cy, 6, 0, 2 * PI);
    cairo_pattern_t* core = cairo_pattern_create_radial(cx - 2, cy - 2, 1, cx, cy, 6);
    addStop(core, 0, WHITE);
    addStop(core, 1, accent);
    cairo_set_source(cr, core);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(core);
    setColor(cr, INK);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    if (i == 2) {  // an egg waiting in the launcher's mouth
      eggPath(cr, cx, cy + 17, 5, 6.5);
      fillAndOutline(cr, 0xFFFBF6EA, 0.6);
    }
  });
}

// The UFO's arm, a strip that repeats along u: fleshy segments with suckers (skin 1 the
// second shade). gunAt= records where the gun sits: half the arm skin's width less 10.
void drawTentacle(RecipeContext& context) {
  const int height = context.intParam("height", 16);
  const int gunAt = context.intParam("gunAt", AssetList::STRIP_WIDTH / 2 - 10);
  if (gunAt != AssetList::STRIP_WIDTH / 2 - 10) throw RecipeError("gunAt is half the arm's width less 10");
  const int w = AssetList::STRIP_WIDTH;
  const Canvas canvas(w, 2 * height, context.getScale());
  cairo_t* cr = canvas.get();
  std::vector<PreloadRecord::Skin> skins;
  const int scale = context.getScale();
  for (int k = 0; k < 2; ++k) {
    const double top = k * height, mid = top + height / 2.0;
    const std::uint32_t flesh = k == 0 ? 0xFF8A4AC8 : 0xFF4AA86A;
    cairo_rectangle(cr, 0, top + 2, w, height - 4);
    setVerticalGradient(cr, top + 2, top + height - 2, mix(flesh, WHITE, 0.45), mix(flesh, INK, 0.35));
    cairo_fill(cr);
    for (double y : {top + 1.75, top + height - 1.75}) {
      cairo_move_to(cr, 0, y);
      cairo_line_to(cr, w, y);
    }
    setColor(cr, INK);
    cairo_set_line_width(cr, OUTLINE);
    cairo_stroke(cr);
    for (int s = 0; s < w / 16; ++s) {  // 16-unit segments: the strip repeats without a seam
      const double x = s * 16 + 8;
      cairo_move_to(cr, x + 8, top + 3);
      cairo_line_to(cr, x + 8, top + height - 3);
      setColor(cr, withAlpha(INK, 0.35));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      cairo_arc(cr, x, mid + 1.5, 2.2, 0, 2 * PI);
      fillAndOutline(cr, mix(flesh, WHITE, 0.6), 0.5);
    }
    skins.push_back({0, k * height * scale, w * scale, height * scale, 0, 0});
  }
  context.writeImage(canvas.toImage(), skins);
}

void drawSphereship(RecipeContext& context) {
  const auto [w, h] = context.sizeParam("cell", {128, 128});
  drawCells(context, 1, w, h, [&](cairo_t* cr, int) {
    const double cx = w / 2.0, cy = h / 2.0, r = w / 2.0 - 14;
    for (int s = 0; s < 8; ++s) {  // spikes
      const double a = s * PI / 4 + PI / 8;
      cairo_move_to(cr, cx + std::cos(a - 0.12) * r * 0.9, cy + std::sin(a - 0.12) * r * 0.9);
      cairo_line_to(cr, cx + std::cos(a) * (r + 11), cy + std::sin(a) * (r + 11));
      cairo_line_to(cr, cx + std::cos(a + 0.12) * r * 0.9, cy + std::sin(a + 0.12) * r * 0.9);
      cairo_close_path(cr);
      fillAndOutline(cr, STEEL_DARK);
    }
    cairo_arc(cr, cx, cy, r, 0, 2 * PI);
    shadeAndOutline(cr, cx, cy, r, STEEL_LIGHT, 0xFF1E2A44, 1.4);
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * PI);
    cairo_clip(cr);
    for (double k : {-0.5, 0.0, 0.5}) {  // panel seams
      ellipsePath(cr, cx, cy, r, r * std::abs(k) + 1);
      ellipsePath(cr, cx, cy, r * std::abs(k) + 1, r);
    }
    setColor(cr, withAlpha(INK, 0.35));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_restore(cr);
    // A red porthole eye with the pilot's silhouette.
    cairo_arc(cr, cx, cy + 6, 18, 0, 2 * PI);
    fillAndOutline(cr, RED_DARK, 1.2);
    cairo_arc(cr, cx, cy + 6, 14, 0, 2 * PI);
    cairo_pattern_t* eye = cairo_pattern_create_radial(cx - 4, cy + 2, 2, cx, cy + 6, 14);
    addStop(eye, 0, 0xFFFFB0A0);
    addStop(eye, 1, RED);
    cairo_set_source(cr, eye);
    cairo_fill(cr);
    cairo_pattern_destroy(eye);
    cairo_arc(cr, cx, cy + 10, 6, 0, 2 * PI);
    cairo_arc(cr, cx, cy + 2, 4, 0, 2 * PI);
    setColor(cr, withAlpha(INK, 0.7));
    cairo_fill(cr);
    glint(cr, cx - r * 0.4, cy - r * 0.45, 8, 0.6);
  });
}

// The final boss's shell: the underside of a circle of radius 750 whose lowest point is the
// skin's bottom, cracked open along its rim; its height is recorded (height=), since the boss
// starts H/2 + 1.5 × that height up.
void drawYolkSurface(RecipeContext& context) {
  const auto [w, h] = context.sizeParam("cell", {512, 160});
  const double radius = context.doubleParam("radius", 750);
  drawCells(context, 1, w, h, [&](cairo_t* cr, int) {
    const double cx = w / 2.0, bottom = h - 6.0, cy = bottom - radius;
    cairo_arc(cr, cx, cy, radius, 0, 2 * PI);
    cairo_pattern_t* shell = cairo_pattern_create_linear(0, 0, 0, bottom);
    addStop(shell, 0, 0xFFFFFAF0);
    addStop(shell, 1, 0xFFCFC6B0);
    cairo_set_source(cr, shell);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shell);
    setColor(cr, INK);
    cairo_set_line_width(cr, OUTLINE * 2);
    cairo_stroke(cr);
    // Speckles and a rail the guns run along.
    Random random(9);
    for (int s = 0; s < 60; ++s) {
      const double x = uniform(random, 8, w - 8.0);
      const double limit = cy + std::sqrt(std::max(0.0, radius * radius - (x - cx) * (x - cx))) - 6;
      const double y = uniform(random, 4, std::max(5.0, limit));
      cairo_arc(cr, x, y, uniform(random, 0.8, 2.0), 0, 2 * PI);
      setColor(cr, withAlpha(0xFF9A8A6A, 0.5));
      cairo_fill(cr);
    }
    cairo_arc(cr, cx, cy, radius - 14, 0, 2 * PI);
    setColor(cr, withAlpha(STEEL_DARK, 0.8));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
  });
}

// A ray gun hanging from the yolk's shell. The boss turns it so that its +x points down: the
// skin's origin is the mount (a ball joint at the left), the barrel runs along +x and its emitter
// ends `muzzle=` units along, where the beam starts.
void drawYolkRaygun(RecipeContext& context) {
  const auto [w, h] = context.sizeParam("cell", {136, 40});
  const double mount = context.doubleParam("mount", 12), muzzle = context.doubleParam("muzzle", 120);
  drawPlaced(context, w, h, -mount, -h / 2.0, [&](cairo_t* cr) {
    // The barrel, widening towards the emitter, with two cooling rings.
    cairo_move_to(cr, 6, -6);
    cairo_line_to(cr, muzzle - 22, -9);
    cairo_line_to(cr, muzzle - 22, 9);
    cairo_line_to(cr, 6, 6);
    cairo_close_path(cr);
    cairo_pattern_t* steel = cairo_pattern_create_linear(0, -9, 0, 9);
    addStop(steel, 0, STEEL_LIGHT);
    addStop(steel, 1, STEEL_DARK);
    cairo_set_source(cr, steel);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(steel);
    setColor(cr, INK);
    cairo_set_line_width(cr, OUTLINE);
    cairo_stroke(cr);
    for (double ring : {0.35, 0.6}) {
      const double x = 6 + (muzzle - 28) * ring;
      cairo_rectangle(cr, x - 3, -10, 6, 20);
      fillAndOutline(cr, GOLD, 0.8);
    }
    // The emitter: a flared golden bell with a glowing red lens at the muzzle.
    cairo_move_to(cr, muzzle - 24, -10);
    cairo_line_to(cr, muzzle - 2, -16);
    cairo_line_to(cr, muzzle - 2, 16);
    cairo_line_to(cr, muzzle - 24, 10);
    cairo_close_path(cr);
    shadeAndOutline(cr, muzzle - 14, 0, 14, GOLD_LIGHT, ORANGE);
    ellipsePath(cr, muzzle, 0, 3, 13);
    fillAndOutline(cr, RED, 0.9);
    // The mount: a ball joint the gun swings on.
    cairo_arc(cr, 0, 0, 10, 0, 2 * PI);
    shadeAndOutline(cr, 0, 0, 10, GOLD_LIGHT, ORANGE);
    cairo_arc(cr, 0, 0, 3.5, 0, 2 * PI);
    fillAndOutline(cr, RED, 0.8);
  });
}

void drawYolkWhite(RecipeContext& context) {
  const auto [w, h] = context.sizeParam("cell", {192, 192});
  drawCells(context, 1, w, h, [&](cairo_t* cr, int) {
    const double cx = w / 2.0, cy = h / 2.0, r = w / 2.0 - 8;
    Random random(31);
    const int lobes = 9;
    double radii[lobes];
    for (double& lobe : radii) lobe = r * uniform(random, 0.82, 1.0);
    for (int p = 0; p <= lobes; ++p) {  // a wobbly splat of egg white
      const double a0 = 2 * PI * p / lobes, a1 = 2 * PI * (p + 1) / lobes;
      const double r0 = radii[p % lobes];
      if (p == 0) {
        cairo_move_to(cr, cx + std::cos(a0) * r0, cy + std::sin(a0) * r0);
        continue;
      }
      const double am = (a0 + a1) / 2 - PI / lobes;
      cairo_curve_to(cr, cx + std::cos(am) * r0 * 1.08, cy + std::sin(am) * r0 * 1.08, cx + std::cos(am) * r0 * 1.08,
                     cy + std::sin(am) * r0 * 1.08, cx + std::cos(a0) * r0, cy + std::sin(a0) * r0);
    }
    cairo_close_path(cr);
    // The boss draws its yolk under the white: a clear glaze in the middle lets it show through.
    cairo_pattern_t* white = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    addStop(white, 0, withAlpha(WHITE, 0.25));
    addStop(white, 0.28, withAlpha(WHITE, 0.3));
    addStop(white, 0.5, withAlpha(WHITE, 0.95));
    addStop(white, 1, withAlpha(0xFFD8E4F0, 0.85));
    cairo_set_source(cr, white);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(white);
    setColor(cr, INK);
    cairo_set_line_width(cr, OUTLINE * 1.5);
    cairo_stroke(cr);
    glint(cr, cx - r * 0.55, cy - r * 0.5, 10, 0.7);
  });
}

// The yolk itself: a glossy orange ball with the final boss's angry face.
void drawYolkYolk(RecipeContext& context) {
  const auto [w, h] = context.sizeParam("cell", {112, 112});
  drawCells(context, 1, w, h, [&](cairo_t* cr, int) {
    const double cx = w / 2.0, cy = h / 2.0, r = w / 2.0 - 6;
    cairo_arc(cr, cx, cy, r, 0, 2 * PI);
    shadeAndOutline(cr, cx, cy, r, 0xFFFFE680, 0xFFE07810, 1.5);
    for (double side : {-1.0, 1.0}) {
      ellipsePath(cr, cx + side * 16, cy - 6, 9, 11);
      fillAndOutline(cr, WHITE, 1.1);
      cairo_arc(cr, cx + side * 14, cy - 3, 4.5, 0, 2 * PI);
      setColor(cr, RED_DARK);
      cairo_fill(cr);
      cairo_move_to(cr, cx + side * 4, cy - 14);
      cairo_line_to(cr, cx + side * 28, cy - 22);
      setColor(cr, INK);
      cairo_set_line_width(cr, 4.5);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
    }
    cairo_move_to(cr, cx - 18, cy + 24);
    cairo_curve_to(cr, cx - 8, cy + 14, cx + 8, cy + 14, cx + 18, cy + 24);
    setColor(cr, INK);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    glint(cr, cx - r * 0.5, cy - r * 0.55, 9, 0.75);
  });
}

// --- the engine -----------------------------------------------------------------------------

class EnemyRecipe : public Recipe {
 public:
  void run(RecipeContext& context) override {
    if (context.getRow().kind != AssetRow::Kind::TEXTURE) throw RecipeError("the enemy recipe draws textures");
    static const std::map<std::string, std::function<void(RecipeContext&)>> drawings = {
        {"chickenBody", drawChickenBodies},
        {"chickenWings", drawChickenWings},
        {"chickenBlink", drawChickenBlink},
        {"introBoss", drawIntroBoss},
        {"balloon", drawBalloons},
        {"egg", drawEggs},
        {"eggShip", drawEggShip},
        {"bugle", drawBugle},
        {"rocket", drawRocket},
        {"saucer", drawSaucers},
        {"present", drawPresent},
        {"scooter", drawScooters},
        {"asteroid", drawAsteroids},
        {"comet", drawComet},
        {"cometTail", drawCometTail},
        {"chickenBoss", drawChickenBoss},
        {"chickenBossWing", drawChickenBossWing},
        {"chickenBossHead", drawChickenBossHead},
        {"garment", drawGarment},
        {"motherHen", drawMotherHen},
        {"ufoBoss", drawUfoBoss},
        {"laserguns", drawLaserguns},
        {"tentacle", drawTentacle},
        {"sphereship", drawSphereship},
        {"yolkSurface", drawYolkSurface},
        {"yolkRaygun", drawYolkRaygun},
        {"yolkWhite", drawYolkWhite},
        {"yolkYolk", drawYolkYolk},
    };
    const std::string name = context.requiredParam("draw");
    const auto found = drawings.find(name);
    if (found == drawings.end()) throw RecipeError("no drawing " + name);
    found->second(context);
  }
};

const RecipeRegistration registration("enemy", std::make_unique<EnemyRecipe>());

}  // namespace
