// The front end's and the game interface's own art, drawn with cairo in the shared style
// (Style.h). One engine, "frontend", picks the drawing by draw=<name>; each drawing lays out its
// skins by hand where the code places them by anchors (HUD panels, bars, nine-patch frames).
//   draw=bar         loader, timer and boss bars: background and fill (accent=gold|cyan|red)
//   draw=pointer     the mouse pointer, released then pressing (frames=N)
//   draw=studio      the studio logo on black
//   draw=flags       the 15 language flags
//   draw=predictor | debugCircle | debugGroup | mapMarker | snowflake | pushpin | ladder
//   draw=logo        the title logo, glows and subtitles (holiday=1: the holiday subtitle)
//   draw=editbox | button | speechBubble | scoreboard | hud | touch | medals
// Two more engines: "starfield" (a seamless 254-pixel tile of stars, hyperspace=1 for streaks;
// seed=) and "worldmap" (the equirectangular map from the outlines in outlines=).

#include <cairo.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <sstream>

#include "Canvas.h"
#include "Recipe.h"
#include "Style.h"

namespace {

using namespace style;
constexpr double PI = std::numbers::pi;

// --- bars ---------------------------------------------------------------------------------

std::pair<std::uint32_t, std::uint32_t> accentColors(const std::string& accent) {
  if (accent == "cyan") return {0xFF9AF0FF, 0xFF1E8FD0};
  if (accent == "red") return {0xFFFF9A7A, 0xFFC01E28};
  if (accent == "gold") return {GOLD_LIGHT, 0xFFE08A10};
  throw RecipeError("accent is gold, cyan or red");
}

// A fill: a glossy horizontal capsule in the accent colours, lighter toward its right end so the
// growing edge reads.
void drawFill(cairo_t* cr, double x, double y, double w, double h, std::uint32_t light, std::uint32_t dark) {
  roundedRect(cr, x, y, w, h, h / 2);
  cairo_pattern_t* across = cairo_pattern_create_linear(x, 0, x + w, 0);
  for (auto [offset, color] : {std::pair{0.0, mix(dark, INK, 0.25)}, std::pair{1.0, dark}})
    cairo_pattern_add_color_stop_rgba(across, offset, ((color >> 16) & 255) / 255.0, ((color >> 8) & 255) / 255.0,
                                      (color & 255) / 255.0, 1);
  cairo_set_source(cr, across);
  cairo_fill(cr);
  cairo_pattern_destroy(across);
  roundedRect(cr, x + 1.5, y + 1, w - 3, h * 0.45, h * 0.22);
  setVerticalGradient(cr, y, y + h * 0.5, withAlpha(light, 0.95), withAlpha(light, 0.2));
  cairo_fill(cr);
}

void drawBar(RecipeContext& context) {
  const auto [light, dark] = accentColors(context.param("accent", "gold"));
  const int height = context.intParam("height", 24);
  const int width = 256;
  const int fillHeight = height - 10;
  Canvas canvas(width, height + fillHeight + 2, context.getScale());
  cairo_t* cr = canvas.get();
  bevelPanel(cr, 0, 0, width, height, height / 2.0, NAVY_LIGHT, NAVY);
  // The trough the fill runs in.
  roundedRect(cr, 5, 5, width - 10, height - 10, (height - 10) / 2.0);
  setColor(cr, withAlpha(SPACE, 0.9));
  cairo_fill(cr);
  drawFill(cr, 6, height + 2, width - 12, fillHeight, light, dark);
  writeCells(context, canvas,
             {{0, 0, double(width), double(height)}, {6, double(height + 2), double(width - 12), double(fillHeight)}});
}

// --- pointer ------------------------------------------------------------------------------

void arrowPath(cairo_t* cr) {
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, 0, 21);
  cairo_line_to(cr, 5.5, 16);
  cairo_line_to(cr, 9.5, 24.5);
  cairo_line_to(cr, 13, 23);
  cairo_line_to(cr, 9, 14.5);
  cairo_line_to(cr, 16, 14.5);
  cairo_close_path(cr);
}

void drawPointer(RecipeContext& context) {
  const int frames = context.intParam("frames", 4);
  if (frames < 2) throw RecipeError("the pointer needs at least two frames");
  const double cell = 32, tip = 3;
  Canvas canvas(static_cast<int>(cell) * frames, static_cast<int>(cell), context.getScale());
  cairo_t* cr = canvas.get();
  std::vector<Cell> cells;
  for (int i = 0; i < frames; ++i) {
    const double press = static_cast<double>(i) / (frames - 1);
    const double x0 = i * cell;
    cairo_save(cr);
    cairo_rectangle(cr, x0, 0, cell, cell);
    cairo_clip(cr);
    // A ring that opens around the tip as the press goes down.
    if (press > 0) {
      cairo_arc(cr, x0 + tip, tip, 2 + 7 * press, 0, 2 * PI);
      setColor(cr, withAlpha(GOLD, 0.9 * press));
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    }
    cairo_translate(cr, x0 + tip, tip);
    const double shrink = 1 - 0.15 * press;
    cairo_scale(cr, shrink, shrink);
    arrowPath(cr);
    setVerticalGradient(cr, 0, 24, mix(WHITE, GOLD_LIGHT, press), mix(STEEL, GOLD, press));
    cairo_fill_preserve(cr);
    setColor(cr, INK);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
    cells.push_back({x0, 0, cell, cell, tip, tip});
  }
  writeCells(context, canvas, cells);
}

// --- studio logo --------------------------------------------------------------------------

void drawStudio(RecipeContext& context) {
  const int width = 400, height = 240;
  Canvas canvas(width, height, context.getScale());
  cairo_t* cr = canvas.get();
  setColor(cr, 0xFF000000);
  cairo_paint(cr);
  // A rising sun over two hills: the morning the studio is named after.
  const double cx = width / 2.0, horizon = 118;
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, width, horizon);
  cairo_clip(cr);
  for (int ray = 0; ray < 9; ++ray) {
    const double angle = PI + PI * (ray + 0.5) / 9;
    cairo_move_to(cr, cx + 40 * std::cos(angle - 0.06), horizon + 40 * std::sin(angle - 0.06));
    cairo_line_to(cr, cx + 70 * std::cos(angle), horizon + 70 * std::sin(angle));
    cairo_line_to(cr, cx + 40 * std::cos(angle + 0.06), horizon + 40 * std::sin(angle + 0.06));
    setColor(cr, withAlpha(GOLD, 0.85));
    cairo_fill(cr);
  }
  cairo_arc(cr, cx, horizon, 32, PI, 2 * PI);
  setVerticalGradient(cr, horizon - 32, horizon, GOLD_LIGHT, ORANGE);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_move_to(cr, cx - 90, horizon + 2);
  cairo_curve_to(cr, cx - 50, horizon - 22, cx - 10, horizon - 18, cx + 20, horizon + 2);
  cairo_curve_to(cr, cx + 40, horizon - 14, cx + 75, horizon - 16, cx + 90, horizon + 2);
  cairo_close_path(cr);
  setVerticalGradient(cr, horizon - 22, horizon + 2, 0xFF3B6FD8, 0xFF17306E);
  cairo_fill(cr);
  cairo_rectangle(cr, cx - 96, horizon + 2, 192, 2);
  setColor(cr, STEEL_LIGHT);
  cairo_fill(cr);
  centredText(cr, "MORROWKIN", cx, 152, 30, WHITE, false);
  centredText(cr, "G A M E S", cx, 180, 12, STEEL, false);
  writeCells(context, canvas, {{0, 0, double(width), double(height)}});
}

// --- language flags -----------------------------------------------------------------------

void drawFlag(cairo_t* cr, const std::string& code, double w, double h) {
  auto rect = [&](double x, double y, double rw, double rh, std::uint32_t color) {
    cairo_rectangle(cr, x, y, rw, rh);
    setColor(cr, color);
    cairo_fill(cr);
  };
  auto vertical = [&](std::initializer_list<std::uint32_t> colors) {
    double x = 0;
    for (std::uint32_t color : colors) rect(x, 0, w / colors.size() + 0.5, h, color), x += w / colors.size();
  };
  auto horizontal = [&](std::initializer_list<std::uint32_t> colors) {
    double y = 0;
    for (std::uint32_t color : colors) rect(0, y, w, h / colors.size() + 0.5, color), y += h / colors.size();
  };
  const std::uint32_t flagRed = 0xFFD42A2A, white = 0xFFF8F8F8;
  if (code == "en") {
    rect(0, 0, w, h, 0xFF1A2F7A);
    auto band = [&](double x0, double y0, double x1, double y1, double width, std::uint32_t color) {
      cairo_move_to(cr, x0, y0);
      cairo_line_to(cr, x1, y1);
      cairo_set_line_width(cr, width);
      setColor(cr, color);
      cairo_stroke(cr);
    };
    band(0, 0, w, h, h * 0.2, white);
    band(w, 0, 0, h, h * 0.2, white);
    band(0, 0, w, h, h * 0.07, flagRed);
    band(w, 0, 0, h, h * 0.07, flagRed);
    rect(w / 2 - h * 0.17, 0, h * 0.34, h, white);
    rect(0, h / 2 - h * 0.17, w, h * 0.34, white);
    rect(w / 2 - h * 0.1, 0, h * 0.2, h, flagRed);
    rect(0, h / 2 - h * 0.1, w, h * 0.2, flagRed);
  } else if (code == "fr") {
    vertical({0xFF1F3F9A, white, 0xFFE0323C});
  } else if (code == "de") {
    horizontal({0xFF1A1A1A, 0xFFDD1F1F, 0xFFFFCC00});
  } else if (code == "it") {
    vertical({0xFF17924A, white, 0xFFCF2B37});
  } else if (code == "es") {
    rect(0, 0, w, h, 0xFFC8102E);
    rect(0, h / 4, w, h / 2, 0xFFFFC400);
  } else if (code == "ru") {
    horizontal({white, 0xFF1C4FB0, 0xFFD52B1E});
  } else if (code == "he") {
    rect(0, 0, w, h, white);
    rect(0, h * 0.1, w, h * 0.14, 0xFF1F4FC0);
    rect(0, h * 0.76, w, h * 0.14, 0xFF1F4FC0);
    for (double turn : {0.0, PI}) {
      cairo_new_sub_path(cr);
      for (int i = 0; i < 3; ++i) {
        const double angle = turn - PI / 2 + i * 2 * PI / 3;
        cairo_line_to(cr, w / 2 + h * 0.2 * std::cos(angle), h / 2 + h * 0.2 * std::sin(angle));
      }
      cairo_close_path(cr);
    }
    setColor(cr, 0xFF1F4FC0);
    cairo_set_line_width(cr, h * 0.05);
    cairo_stroke(cr);
  } else if (code == "el") {
    for (int i = 0; i < 9; ++i) rect(0, i * h / 9, w, h / 9 + 0.5, i % 2 ? white : 0xFF1F5FB8);
    rect(0, 0, h * 5 / 9, h * 5 / 9, 0xFF1F5FB8);
    rect(h * 2 / 9, 0, h / 9, h * 5 / 9, white);
    rect(0, h * 2 / 9, h * 5 / 9, h / 9, white);
  } else if (code == "pl") {
    horizontal({white, 0xFFDC143C});
  } else if (code == "ro") {
    vertical({0xFF002B7F, 0xFFFCD116, 0xFFCE1126});
  } else if (code == "pt") {
    rect(0, 0, w, h, 0xFFE0201C);
    rect(0, 0, w * 0.4, h, 0xFF0A6A2A);
    cairo_arc(cr, w * 0.4, h / 2, h * 0.22, 0, 2 * PI);
    setColor(cr, 0xFFFFD700);
    cairo_set_line_width(cr, h * 0.06);
    cairo_stroke(cr);
    cairo_rectangle(cr, w * 0.4 - h * 0.1, h / 2 - h * 0.12, h * 0.2, h * 0.24);
    setColor(cr, white);
    cairo_fill(cr);
  } else if (code == "ja") {
    rect(0, 0, w, h, white);
    cairo_arc(cr, w / 2, h / 2, h * 0.3, 0, 2 * PI);
    setColor(cr, 0xFFBC002D);
    cairo_fill(cr);
  } else if (code == "ko") {
    rect(0, 0, w, h, white);
    const double r = h * 0.25, cx = w / 2, cy = h / 2;
    cairo_arc(cr, cx, cy, r, PI, 2 * PI);
    cairo_arc(cr, cx + r / 2, cy, r / 2, 0, PI);
    cairo_arc_negative(cr, cx - r / 2, cy, r / 2, 0, PI);
    setColor(cr, 0xFFCD2E3A);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, PI);
    cairo_arc(cr, cx - r / 2, cy, r / 2, PI, 2 * PI);
    cairo_arc_negative(cr, cx + r / 2, cy, r / 2, PI, 2 * PI);
    setColor(cr, 0xFF0047A0);
    cairo_fill(cr);
    // The four trigrams, simplified to bars.
    for (int corner = 0; corner < 4; ++corner) {
      const double sx = corner % 2 ? 1 : -1, sy = corner / 2 ? 1 : -1;
      cairo_save(cr);
      cairo_translate(cr, cx + sx * w * 0.3, cy + sy * h * 0.3);
      cairo_rotate(cr, sx * sy > 0 ? -0.6 : 0.6);
      for (int bar = -1; bar <= 1; ++bar) cairo_rectangle(cr, -h * 0.1, bar * h * 0.055 - h * 0.02, h * 0.2, h * 0.04);
      setColor(cr, 0xFF1A1A1A);
      cairo_fill(cr);
      cairo_restore(cr);
    }
  } else if (code == "cs") {
    horizontal({white, 0xFFD7141A});
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w / 2, h / 2);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    setColor(cr, 0xFF11457E);
    cairo_fill(cr);
  } else if (code == "nl") {
    horizontal({0xFFAE1C28, white, 0xFF21468B});
  } else {
    throw RecipeError("no flag for " + code);
  }
}

void drawFlags(RecipeContext& context) {
  const std::vector<std::string> codes = {"en", "fr", "de", "it", "es", "ru", "he", "el",
                                          "pl", "ro", "pt", "ja", "ko", "cs", "nl"};
  const double cellW = 84, cellH = 50, flagW = 72, flagH = 44;
  Canvas canvas(3 * static_cast<int>(cellW), 5 * static_cast<int>(cellH), context.getScale());
  cairo_t* cr = canvas.get();
  std::vector<Cell> cells;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const double x = (i % 3) * cellW, y = (i / 3) * cellH;
    const double fx = x + (cellW - flagW) / 2, fy = y + (cellH - flagH) / 2;
    cairo_save(cr);
    roundedRect(cr, fx, fy, flagW, flagH, 3);
    cairo_clip(cr);
    cairo_translate(cr, fx, fy);
    drawFlag(cr, codes[i], flagW, flagH);
    // A soft sheen across the cloth, light from the top left.
    cairo_pattern_t* sheen = cairo_pattern_create_linear(0, 0, flagW, flagH);
    cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 1, 1, 0.25);
    cairo_pattern_add_color_stop_rgba(sheen, 0.5, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(sheen, 1, 0, 0, 0, 0.25);
    cairo_set_source(cr, sheen);
    cairo_paint(cr);
    cairo_pattern_destroy(sheen);
    cairo_restore(cr);
    roundedRect(cr, fx + 0.5, fy + 0.5, flagW - 1, flagH - 1, 3);
    setColor(cr, INK);
    cairo_set_line_width(cr, OUTLINE);
    cairo_stroke(cr);
    cells.push_back({x, y, cellW, cellH});
  }
  writeCells(context, canvas, cells);
}

// --- small system markers -----------------------------------------------------------------

void drawPredictor(RecipeContext& context) {
  Canvas canvas(32, 32, context.getScale());
  cairo_t* cr = canvas.get();
  cairo_set_line_width(cr, 2);
  const double dash[] = {4, 3};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_arc(cr, 16, 16, 12, 0, 2 * PI);
  setColor(cr, withAlpha(CYAN, 0.85));
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_arc(cr, 16, 16, 3, 0, 2 * PI);
  setColor(cr, withAlpha(CYAN, 0.85));
  cairo_fill(cr);
  writeCells(context, canvas, {{0, 0, 32, 32}});
}

void drawDebugCircle(RecipeContext& context) {
  Canvas canvas(64, 64, context.getScale());
  cairo_t* cr = canvas.get();
  cairo_arc(cr, 32, 32, 31, 0, 2 * PI);
  setColor(cr, withAlpha(GREEN, 0.25));
  cairo_fill_preserve(cr);
  setColor(cr, GREEN);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  writeCells(context, canvas, {{0, 0, 64, 64}});
}

void drawDebugGroup(RecipeContext& context) {
  Canvas canvas(32, 32, context.getScale());
  cairo_t* cr = canvas.get();
  // Corner brackets of a selection box.
  setColor(cr, 0xFFFF40FF);
  cairo_set_line_width(cr, 2);
  for (int corner = 0; corner < 4; ++corner) {
    const double x = corner % 2 ? 30 : 2, y = corner / 2 ? 30 : 2, sx = corner % 2 ? -1 : 1, sy = corner / 2 ? -1 : 1;
    cairo_move_to(cr, x, y + sy * 9);
    cairo_line_to(cr, x, y);
    cairo_line_to(cr, x + sx * 9, y);
    cairo_stroke(cr);
  }
  cairo_arc(cr, 16, 16, 2.5, 0, 2 * PI);
  cairo_fill(cr);
  writeCells(context, canvas, {{0, 0, 32, 32}});
}

void drawMapMarker(RecipeContext& context) {
  // Drawn white: the route tints it.
  Canvas canvas(24, 24, context.getScale());
  cairo_t* cr = canvas.get();
  cairo_arc(cr, 12, 12, 9, 0, 2 * PI);
  setColor(cr, withAlpha(WHITE, 0.9));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_arc(cr, 12, 12, 5, 0, 2 * PI);
  cairo_fill(cr);
  writeCells(context, canvas, {{0, 0, 24, 24}});
}

// Drawn at half its design size: the snowfall shows the nearest flakes about three times larger
// than the far ones, and at full size those hid the menu's captions.
void drawSnowflake(RecipeContext& context) {
  Canvas canvas(32, 32, context.getScale());
  cairo_t* cr = canvas.get();
  cairo_translate(cr, 16, 16);
  cairo_scale(cr, 0.5, 0.5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int pass = 0; pass < 2; ++pass) {
    cairo_set_line_width(cr, pass ? 3.5 : 6.5);
    setColor(cr, pass ? WHITE : withAlpha(0xFF8FB8F0, 0.6));
    for (int arm = 0; arm < 6; ++arm) {
      cairo_save(cr);
      cairo_rotate(cr, arm * PI / 3);
      cairo_move_to(cr, 0, 0);
      cairo_line_to(cr, 0, -27);
      for (double at : {-12.0, -20.0}) {
        const double len = at < -15 ? 6 : 8;
        cairo_move_to(cr, -len, at - len);
        cairo_line_to(cr, 0, at);
        cairo_line_to(cr, len, at - len);
      }
      cairo_stroke(cr);
      cairo_restore(cr);
    }
  }
  writeCells(context, canvas, {{0, 0, 32, 32}});
}

void drawPushpin(RecipeContext& context) {
  Canvas canvas(64, 32, context.getScale());
  cairo_t* cr = canvas.get();
  // 0: a red map pin whose point is the location.
  cairo_move_to(cr, 15, 30);
  cairo_line_to(cr, 13, 14);
  cairo_line_to(cr, 17, 14);
  cairo_close_path(cr);
  fillAndOutline(cr, SILVER, 0.7);
  cairo_arc(cr, 15, 10, 8, 0, 2 * PI);
  cairo_pattern_t* head = cairo_pattern_create_radial(12, 7, 1, 15, 10, 8);
  cairo_pattern_add_color_stop_rgb(head, 0, 1, 0.75, 0.7);
  cairo_pattern_add_color_stop_rgb(head, 1, 0.8, 0.1, 0.12);
  cairo_set_source(cr, head);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(head);
  setColor(cr, INK);
  cairo_set_line_width(cr, OUTLINE);
  cairo_stroke(cr);
  // 1: the small map of a match: a bright beacon, centred on the location.
  cairo_arc(cr, 48, 16, 13, 0, 2 * PI);
  setColor(cr, withAlpha(GOLD, 0.35));
  cairo_fill(cr);
  cairo_arc(cr, 48, 16, 9, 0, 2 * PI);
  setColor(cr, GOLD);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  cairo_arc(cr, 48, 16, 5, 0, 2 * PI);
  fillAndOutline(cr, 0xFFFF5030, 0.8);
  writeCells(context, canvas, {{0, 0, 32, 32, 15, 30}, {32, 0, 32, 32}});
}

void drawLadder(RecipeContext& context) {
  // Strips 256 wide: 0 a dashed route line, 1 an arrow along the route pointing right, placed by
  // its tip, which leads the route drawn behind it.
  Canvas canvas(256, 32, context.getScale());
  cairo_t* cr = canvas.get();
  for (int i = 0; i < 16; ++i) {
    roundedRect(cr, i * 16 + 2, 5, 11, 6, 3);
    setColor(cr, WHITE);
    cairo_fill(cr);
  }
  cairo_move_to(cr, 4, 24);
  cairo_line_to(cr, 228, 24);
  setColor(cr, withAlpha(WHITE, 0.9));
  cairo_set_line_width(cr, 4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  cairo_move_to(cr, 252, 24);
  cairo_line_to(cr, 226, 17);
  cairo_line_to(cr, 226, 31);
  cairo_close_path(cr);
  cairo_fill(cr);
  writeCells(context, canvas, {{0, 0, 256, 16}, {0, 16, 256, 16, 252, 8}});
}

// --- title logo ---------------------------------------------------------------------------

// Metallic gold letters with an ink edge and a light top, centred in the box.
void logoText(cairo_t* cr, const char* text, double cx, double cy, double size, std::uint32_t top, std::uint32_t bottom,
              double maxWidth) {
  const double width = textWidth(cr, text, size);
  if (width > maxWidth) size *= maxWidth / width;
  cairo_save(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text, &extents);
  cairo_move_to(cr, cx - extents.width / 2 - extents.x_bearing, cy - extents.height / 2 - extents.y_bearing);
  cairo_text_path(cr, text);
  setColor(cr, INK);
  cairo_set_line_width(cr, std::max(2.0, size * 0.12));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  setVerticalGradient(cr, cy - extents.height / 2, cy + extents.height / 2, top, bottom);
  cairo_fill(cr);
  cairo_restore(cr);
}

void drawLogo(RecipeContext& context) {
  const bool bHoliday = context.intParam("holiday", 0) != 0;
  const int scale = context.getScale();
  struct Text {
    const char* text;
    double h, size;
    std::uint32_t top, bottom, glow;
  };
  std::vector<Text> texts;
  if (bHoliday) {
    texts = {{"HOLIDAY EDITION", 24, 17, 0xFFFFFFFF, 0xFFE23B3B, 0xFF7FE08A}};
  } else {
    texts = {{"QX7", 80, 68, GOLD_LIGHT, GOLD_DARK, 0xFFFF7A1A},
             {"PELLAVIN EDITION", 24, 17, WHITE, STEEL, CYAN},
             {"DEFEND THE GALAXY", 24, 17, WHITE, 0xFFFFB070, 0xFFFF5A3A}};
  }
  double height = 0;
  for (const Text& text : texts) height += 2 * text.h;
  std::vector<Cell> cells;
  PixelImage image(256 * scale, static_cast<int>(height) * scale);
  double y = 0;
  for (const Text& text : texts) {
    // The letters on their own canvas, then their glow from the letters' shape.
    Canvas letters(256, static_cast<int>(text.h), scale);
    logoText(letters.get(), text.text, 128, text.h / 2, text.size, text.top, text.bottom, 236);
    if (text.h > 40) {
      // The title's star: a spark on the 7.
      starPath(letters.get(), 196, 14, 11, 4, 4);
      fillAndOutline(letters.get(), WHITE, 0.8);
    }
    const PixelImage shape = letters.toImage();
    const PixelImage glow = glowOf(shape, std::max(2, static_cast<int>(text.h / 10)) * scale, text.glow, 1.15);
    blendOnto(image, glow, 0, static_cast<int>(y) * scale);
    blendOnto(image, shape, 0, static_cast<int>(y + text.h) * scale);
    cells.push_back({0, y, 256, text.h});
    cells.push_back({0, y + text.h, 256, text.h});
    y += 2 * text.h;
  }
  std::vector<PreloadRecord::Skin> skins;
  for (const Cell& cell : cells)
    skins.push_back({0, static_cast<int>(cell.y) * scale, 256 * scale, static_cast<int>(cell.h) * scale, 0, 0});
  context.writeImage(image, skins);
}

// --- frames -------------------------------------------------------------------------------

// An item frame 256 × 46: a bevelled plate with a lit left cap (the 25 unstretched columns).
void itemPlate(cairo_t* cr, double y, bool bSunken, bool bHighlight) {
  const double w = 256, h = 46;
  if (bHighlight) {
    // Drawn over the frame while the pointer is on it: a warm rim and inner glow.
    roundedRect(cr, 1, y + 1, w - 2, h - 2, 10);
    setColor(cr, withAlpha(GOLD, 0.95));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    roundedRect(cr, 3.5, y + 3.5, w - 7, h - 7, 8);
    setVerticalGradient(cr, y, y + h, withAlpha(ORANGE, 0.45), withAlpha(RED_DARK, 0.25));
    cairo_fill(cr);
    return;
  }
  if (bSunken) {
    bevelPanel(cr, 0, y, w, h, 8, 0xE0101A36, 0xE01A2A52, true);
  } else {
    bevelPanel(cr, 0, y, w, h, 10, withAlpha(NAVY_LIGHT, 0.92), withAlpha(NAVY, 0.92));
  }
  // The cap: a steel stud on the left, the item's side the captions start from.
  roundedRect(cr, 7, y + 13, 8, h - 26, 3);
  setVerticalGradient(cr, y + 13, y + h - 13, STEEL_LIGHT, STEEL_DARK);
  cairo_fill(cr);
}

void drawEditbox(RecipeContext& context) {
  Canvas canvas(256, 92, context.getScale());
  itemPlate(canvas.get(), 0, true, false);
  itemPlate(canvas.get(), 46, false, true);
  writeCells(context, canvas, {{0, 0, 256, 46}, {0, 46, 256, 46}});
}

void drawButton(RecipeContext& context) {
  Canvas canvas(256, 138, context.getScale());
  cairo_t* cr = canvas.get();
  itemPlate(cr, 0, false, false);
  itemPlate(cr, 46, false, true);
  // 2: the dialog frame, an opaque deep slate panel under white and rose texts (the dark-red titles
  // stand on light plates of their own), with a steel rim.
  bevelPanel(cr, 0, 92, 256, 46, 12, SLATE, SLATE_SHADE);
  roundedRect(cr, 5, 97, 246, 36, 8);
  setColor(cr, withAlpha(STEEL, 0.7));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  writeCells(context, canvas, {{0, 0, 256, 46}, {0, 46, 256, 46}, {0, 92, 256, 46}});
}

void drawSpeechBubble(RecipeContext& context) {
  // Each bubble 64 × 48: the body above, the tail in the bottom-left corner (25 × 15, never
  // stretched) pointing down to the speaker.
  Canvas canvas(128, 48, context.getScale());
  cairo_t* cr = canvas.get();
  for (int style = 0; style < 2; ++style) {
    const double x = style * 64;
    // Dark bodies, deep navy (0) or deep bronze (1), under the rose texts that speak in them.
    const std::uint32_t body = style ? 0xF03A2A14 : 0xF01A2448;
    cairo_new_path(cr);
    roundedRect(cr, x + 1, 1, 62, 35, 10);
    cairo_move_to(cr, x + 10, 33);
    cairo_line_to(cr, x + 4, 46);
    cairo_line_to(cr, x + 20, 33);
    cairo_close_path(cr);
    setColor(cr, body);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill_preserve(cr);
    setColor(cr, style ? GOLD : STEEL);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Cover the seam between body and tail.
    cairo_move_to(cr, x + 10.8, 34.2);
    cairo_line_to(cr, x + 19, 34.2);
    setColor(cr, body | 0xFF000000);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  writeCells(context, canvas, {{0, 0, 64, 48}, {64, 0, 64, 48}});
}

void drawScoreboard(RecipeContext& context) {
  // Anchored at its bottom left below the last row and reaching above the screen's top: rows of
  // 24 units counted from the bottom, so the stripes fall under the rows for any player count.
  const int width = 210, height = 240;
  Canvas canvas(width, height, context.getScale());
  cairo_t* cr = canvas.get();
  cairo_move_to(cr, width, 0);
  cairo_line_to(cr, 0, 0);
  cairo_line_to(cr, 0, height - 12);
  cairo_arc_negative(cr, 12, height - 12, 12, PI, PI / 2);
  cairo_line_to(cr, width, height);
  cairo_close_path(cr);
  // Dark and nearly opaque: the light red of the names, whose thin strokes of the system font
  // never reach their full colour, reads on it whatever flies behind; the stripes darken it
  // further, as a light stripe would take the names below 4.5:1.
  setColor(cr, withAlpha(INK, 0.9));
  cairo_fill_preserve(cr);
  setColor(cr, withAlpha(STEEL, 0.8));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  for (int row = 1; row * 24 < height; row += 2) {
    cairo_rectangle(cr, 4, height - 24 * (row + 1) + 2, width - 4, 20);
    setColor(cr, withAlpha(0xFF000000, 0.3));
    cairo_fill(cr);
  }
  writeCells(context, canvas, {{0, 0, double(width), double(height)}});
}

// --- HUD ----------------------------------------------------------------------------------

// The four counters' icons, 16 × 16 centred on (cx, cy): lives, missiles, power, food.
void hudIcon(cairo_t* cr, int which, double cx, double cy) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_new_path(cr);
  switch (which) {
    case 0:  // lives: the hero's ship
      cairo_move_to(cr, 0, -7.5);
      cairo_line_to(cr, 3, -1);
      cairo_line_to(cr, 7, 4);
      cairo_line_to(cr, 7, 7);
      cairo_line_to(cr, 0, 4.5);
      cairo_line_to(cr, -7, 7);
      cairo_line_to(cr, -7, 4);
      cairo_line_to(cr, -3, -1);
      cairo_close_path(cr);
      fillAndOutline(cr, STEEL_LIGHT, 0.7);
      cairo_arc(cr, 0, 0, 1.8, 0, 2 * PI);
      setColor(cr, CYAN);
      cairo_fill(cr);
      break;
    case 1:  // missiles
      cairo_rotate(cr, PI / 4);
      roundedRect(cr, -2.5, -7, 5, 12, 2.5);
      fillAndOutline(cr, SILVER, 0.7);
      cairo_move_to(cr, -2.5, 3);
      cairo_line_to(cr, -5, 7.5);
      cairo_line_to(cr, 5, 7.5);
      cairo_line_to(cr, 2.5, 3);
      cairo_close_path(cr);
      fillAndOutline(cr, RED, 0.7);
      break;
    case 2:  // weapon power: a bolt
      cairo_move_to(cr, 2, -8);
      cairo_line_to(cr, -5, 1);
      cairo_line_to(cr, -0.5, 1);
      cairo_line_to(cr, -2, 8);
      cairo_line_to(cr, 5, -1.5);
      cairo_line_to(cr, 0.5, -1.5);
      cairo_close_path(cr);
      fillAndOutline(cr, GOLD, 0.7);
      break;
    default:  // food: a drumstick, meat up-right, bone down-left
      cairo_save(cr);
      cairo_translate(cr, 2, -2);
      cairo_rotate(cr, -PI / 4);
      cairo_scale(cr, 1, 0.72);
      cairo_arc(cr, 0, 0, 6, 0, 2 * PI);
      cairo_restore(cr);
      fillAndOutline(cr, 0xFFC8733A, 0.7);
      cairo_move_to(cr, -1.5, 1.5);
      cairo_line_to(cr, -5, 5);
      setColor(cr, INK);
      cairo_set_line_width(cr, 3.6);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
      cairo_move_to(cr, -1.5, 1.5);
      cairo_line_to(cr, -5, 5);
      setColor(cr, 0xFFF6EEDC);
      cairo_set_line_width(cr, 2.2);
      cairo_stroke(cr);
      for (double turn : {0.0, PI / 2}) {
        cairo_arc(cr, -5.5 + 1.3 * std::cos(PI * 0.75 + turn), 5.5 - 1.3 * std::sin(PI * 0.75 + turn), 1.5, 0, 2 * PI);
        setColor(cr, 0xFFF6EEDC);
        cairo_fill(cr);
      }
      break;
  }
  cairo_restore(cr);
}

// A bottom panel 256 × 28, its screen-edge end 66 units beyond the screen (off it).
void hudBottomPanel(cairo_t* cr, double y, bool bRight) {
  const double w = 256, h = 28;
  cairo_save(cr);
  if (bRight) {
    cairo_translate(cr, w, 0);
    cairo_scale(cr, -1, 1);
  }
  // The inner end is slanted.
  cairo_move_to(cr, 0, y + h);
  cairo_line_to(cr, 0, y + 2);
  cairo_line_to(cr, 228, y + 2);
  cairo_line_to(cr, 254, y + h);
  cairo_close_path(cr);
  setVerticalGradient(cr, y, y + h, withAlpha(NAVY_LIGHT, 0.85), withAlpha(NAVY, 0.9));
  cairo_fill_preserve(cr);
  setColor(cr, INK);
  cairo_set_line_width(cr, OUTLINE);
  cairo_stroke(cr);
  cairo_move_to(cr, 0, y + 3.5);
  cairo_line_to(cr, 227, y + 3.5);
  setColor(cr, withAlpha(STEEL_LIGHT, 0.8));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_restore(cr);
  // The icons stand left of the numbers: from the inner x of the first number, every 40.
  const double first = bRight ? 49 : 95;
  for (int i = 0; i < 4; ++i) hudIcon(cr, i, first + 40 * i - 11, y + h - 13);
}

void drawHud(RecipeContext& context) {
  Canvas canvas(256, 128, context.getScale());
  cairo_t* cr = canvas.get();
  std::vector<Cell> cells;
  // 0: the top panel, its top-left corner at the screen corner (mirrored on the right): the
  // score ends 92 units in, the heat bar's trough is centred 172 units in and 14 down.
  {
    const double w = 244, h = 32;
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w - 14, h - 2);
    cairo_line_to(cr, 0, h - 2);
    cairo_close_path(cr);
    setVerticalGradient(cr, 0, h, withAlpha(NAVY, 0.9), withAlpha(NAVY_LIGHT, 0.85));
    cairo_fill_preserve(cr);
    setColor(cr, INK);
    cairo_set_line_width(cr, OUTLINE);
    cairo_stroke(cr);
    cairo_move_to(cr, 0, h - 3.5);
    cairo_line_to(cr, w - 13, h - 3.5);
    setColor(cr, withAlpha(STEEL_LIGHT, 0.7));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The score's window and the heat trough. The trough is light and opaque: the heat fill is
    // dark on it, and darker still greyed while the weapon is overheated, so that the bar reads in
    // both states (a greyed light fill would sit halfway between any backing and the fill's own
    // light).
    roundedRect(cr, 4, 5, 96, 21, 5);
    setColor(cr, withAlpha(SPACE, 0.75));
    cairo_fill(cr);
    roundedRect(cr, 118, 7, 108, 14, 7);
    setColor(cr, ICE);
    cairo_fill_preserve(cr);
    setColor(cr, withAlpha(STEEL, 0.8));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // A flame mark before the trough: heat.
    cairo_move_to(cr, 110, 22);
    cairo_curve_to(cr, 104, 18, 107, 12, 111, 6);
    cairo_curve_to(cr, 112, 12, 117, 15, 110, 22);
    fillAndOutline(cr, ORANGE, 0.6);
    cells.push_back({0, 0, w, h});
  }
  // 1 and 2: the bottom panels.
  hudBottomPanel(cr, 32, false);
  cells.push_back({0, 32, 256, 28});
  hudBottomPanel(cr, 60, true);
  cells.push_back({0, 60, 256, 28});
  // 3: the heat fill, warm amber at the left to hot red at the right, dark enough for the light
  // trough, with a sheen no lighter than its darkest stop.
  {
    roundedRect(cr, 0, 90, 104, 10, 5);
    cairo_pattern_t* heat = cairo_pattern_create_linear(0, 0, 104, 0);
    cairo_pattern_add_color_stop_rgb(heat, 0, 0.54, 0.31, 0.0);
    cairo_pattern_add_color_stop_rgb(heat, 0.55, 0.66, 0.23, 0.03);
    cairo_pattern_add_color_stop_rgb(heat, 1, 0.69, 0.12, 0.12);
    cairo_set_source(cr, heat);
    cairo_fill(cr);
    cairo_pattern_destroy(heat);
    roundedRect(cr, 2, 91, 100, 3.5, 1.7);
    setColor(cr, withAlpha(0xFF5A0A00, 0.35));
    cairo_fill(cr);
    cells.push_back({0, 90, 104, 10});
  }
  // 4: the bonus notice's plate: drawn light, as the notice tints it with its colour. Its left
  // middle is the anchor at the screen's edge (mirrored on the right); the label starts 2 units
  // in and the value ends 210 in, so the plate is plain there, one line high (notices stack 30
  // apart), with a star at its rounded inner end.
  {
    const double y = 102, w = 236, h = 26;
    cairo_move_to(cr, 0, y + 1);
    cairo_line_to(cr, w - h / 2, y + 1);
    cairo_arc(cr, w - h / 2, y + h / 2, h / 2 - 1, -PI / 2, PI / 2);
    cairo_line_to(cr, 0, y + h - 1);
    cairo_close_path(cr);
    setVerticalGradient(cr, y, y + h, withAlpha(WHITE, 0.6), withAlpha(0xFFB0B0B0, 0.45));
    cairo_fill_preserve(cr);
    setColor(cr, withAlpha(WHITE, 0.95));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    starPath(cr, w - 13, y + h / 2, 8, 3.5, 5);
    fillAndOutline(cr, WHITE, 0.6);
    cells.push_back({0, y, w, h});
  }
  writeCells(context, canvas, cells);
}

// Round touch buttons about 110 across: 1 menu, 3 missile, 4 fire; 0 the steering pad and 2 a
// small back button.
void drawTouch(RecipeContext& context) {
  Canvas canvas(256, 256, context.getScale());
  cairo_t* cr = canvas.get();
  auto disc = [&](double cx, double cy, double r, std::uint32_t ring) {
    cairo_arc(cr, cx, cy, r - 1, 0, 2 * PI);
    setColor(cr, withAlpha(NAVY, 0.55));
    cairo_fill_preserve(cr);
    setColor(cr, withAlpha(ring, 0.9));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r - 6, PI * 1.05, PI * 1.7);
    setColor(cr, withAlpha(WHITE, 0.35));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  };
  std::vector<Cell> cells(5);
  // 0: the steering pad, and 2: back.
  disc(28, 228, 26, STEEL);
  cairo_arc(cr, 28, 228, 8, 0, 2 * PI);
  setColor(cr, withAlpha(STEEL_LIGHT, 0.8));
  cairo_fill(cr);
  cells[0] = {0, 200, 56, 56};
  disc(100, 228, 26, STEEL);
  cairo_move_to(cr, 108, 218);
  cairo_line_to(cr, 92, 228);
  cairo_line_to(cr, 108, 238);
  setColor(cr, WHITE);
  cairo_set_line_width(cr, 4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  cells[2] = {72, 200, 56, 56};
  // 1: menu, three bars.
  disc(64, 64, 55, STEEL_LIGHT);
  for (int i = -1; i <= 1; ++i) {
    roundedRect(cr, 40, 60 + i * 14, 48, 8, 4);
    setColor(cr, WHITE);
    cairo_fill(cr);
  }
  cells[1] = {6, 6, 116, 116};
  // 3: missile.
  disc(192, 64, 55, RED);
  cairo_save(cr);
  cairo_translate(cr, 192, 64);
  cairo_rotate(cr, -PI / 4);
  cairo_scale(cr, 3.2, 3.2);
  hudIcon(cr, 1, 0, 0);
  cairo_restore(cr);
  cells[3] = {134, 6, 116, 116};
  // 4: fire.
  disc(192, 192 - 6, 55, GOLD);
  starPath(cr, 192, 186, 30, 12, 8);
  cairo_pattern_t* burst = cairo_pattern_create_radial(192, 186, 2, 192, 186, 30);
  cairo_pattern_add_color_stop_rgb(burst, 0, 1, 1, 0.85);
  cairo_pattern_add_color_stop_rgb(burst, 1, 1, 0.5, 0.1);
  cairo_set_source(cr, burst);
  cairo_fill(cr);
  cairo_pattern_destroy(burst);
  cells[4] = {134, 128, 116, 116};
  writeCells(context, canvas, cells);
}

// --- medals -------------------------------------------------------------------------------

void medalEmblem(cairo_t* cr, int index) {
  // Centred on (0, 0), about 22 across, ink on the disc.
  cairo_new_path(cr);
  switch (index) {
    case 0:  // annihilation: an explosion burst
      starPath(cr, 0, 0, 11, 5, 9);
      fillAndOutline(cr, ORANGE, 0.7);
      break;
    case 1:  // coins: a stack of coins
      for (int i = 2; i >= 0; --i) {
        cairo_save(cr);
        cairo_translate(cr, 0, 5 - i * 5);
        cairo_scale(cr, 1, 0.45);
        cairo_arc(cr, 0, 0, 9, 0, 2 * PI);
        cairo_restore(cr);
        fillAndOutline(cr, 0xFFFFE070, 0.6);
      }
      break;
    case 2:  // marksmanship: a target
      for (double r : {10.0, 6.5, 3.0}) {
        cairo_arc(cr, 0, 0, r, 0, 2 * PI);
        fillAndOutline(cr, r == 6.5 ? WHITE : RED, 0.6);
      }
      break;
    case 3:  // appetite: a drumstick
      cairo_save(cr);
      cairo_scale(cr, 1.6, 1.6);
      hudIcon(cr, 3, 0, 0);
      cairo_restore(cr);
      break;
    case 4:  // hunter: crossed feathers under a star
      starPath(cr, 0, 0, 11, 4.5, 5);
      fillAndOutline(cr, RED, 0.7);
      break;
    case 5:  // hard-boiled: an egg with a heart
      cairo_save(cr);
      cairo_scale(cr, 0.8, 1);
      cairo_arc(cr, 0, 1, 10, 0, 2 * PI);
      cairo_restore(cr);
      fillAndOutline(cr, 0xFFFFF6E6, 0.7);
      cairo_move_to(cr, 0, 6);
      cairo_curve_to(cr, -8, 0, -4, -6, 0, -2);
      cairo_curve_to(cr, 4, -6, 8, 0, 0, 6);
      setColor(cr, RED);
      cairo_fill(cr);
      break;
    case 6:  // no missiles: a missile struck through
    case 7:  // no power-ups: a bolt struck through
      cairo_save(cr);
      cairo_scale(cr, 1.4, 1.4);
      hudIcon(cr, index == 6 ? 1 : 2, 0, 0);
      cairo_restore(cr);
      cairo_arc(cr, 0, 0, 11, 0, 2 * PI);
      cairo_move_to(cr, -8, -8);
      cairo_line_to(cr, 8, 8);
      setColor(cr, RED);
      cairo_set_line_width(cr, 2.5);
      cairo_stroke(cr);
      break;
    default: {  // the mission commendations: stars, one more each
      const int stars = index - 7;
      for (int i = 0; i < stars; ++i) {
        const double angle = -PI / 2 + 2 * PI * i / stars;
        const double r = stars == 1 ? 0 : stars == 2 ? 6 : stars == 5 ? 8.8 : 8;
        const double size = stars == 1 ? 11 : stars <= 3 ? 5.5 : stars == 4 ? 4.6 : 4.1;
        starPath(cr, r * std::cos(angle), r * std::sin(angle), size, size * 0.42, 5);
        fillAndOutline(cr, WHITE, 0.5);
      }
      break;
    }
  }
}

void drawMedals(RecipeContext& context) {
  // The ribbon and metal of each medal: bronze for the wave medals, silver for the star-system
  // medals, gold for the mission commendations.
  struct Look {
    std::uint32_t ribbonA, ribbonB, metal;
  };
  const std::vector<Look> looks = {
      {0xFFD23030, 0xFFFFD040, BRONZE}, {0xFF2FA040, 0xFFFFFFFF, BRONZE}, {0xFF2F5FD0, 0xFFFFFFFF, BRONZE},
      {0xFFE08020, 0xFF703010, BRONZE}, {0xFF8A1620, 0xFFFFFFFF, SILVER}, {0xFFFFD040, 0xFF2F5FD0, SILVER},
      {0xFF303848, 0xFFD23030, SILVER}, {0xFF7A3FC0, 0xFFFFD040, SILVER}, {0xFF2F5FD0, 0xFFFFD040, GOLD},
      {0xFFD23030, 0xFFFFFFFF, GOLD},   {0xFF2FA040, 0xFFFFD040, GOLD},   {0xFF7A3FC0, 0xFFFFFFFF, GOLD},
      {0xFF101626, 0xFFFFD040, GOLD}};
  const double cell = 64;
  Canvas canvas(256, 256, context.getScale());
  cairo_t* cr = canvas.get();
  std::vector<Cell> cells;
  for (int i = 0; i < 13; ++i) {
    const double x = (i % 4) * cell, y = (i / 4) * cell;
    const Look& look = looks[i];
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Ribbon: a V of two bands.
    cairo_move_to(cr, 18, 2);
    cairo_line_to(cr, 46, 2);
    cairo_line_to(cr, 40, 28);
    cairo_line_to(cr, 24, 28);
    cairo_close_path(cr);
    fillAndOutline(cr, look.ribbonA, 0.8);
    cairo_rectangle(cr, 28.5, 2.8, 7, 24);
    setColor(cr, look.ribbonB);
    cairo_fill(cr);
    // Disc with a rim.
    cairo_arc(cr, 32, 40, 21, 0, 2 * PI);
    fillAndOutline(cr, mix(look.metal, INK, 0.25));
    cairo_arc(cr, 32, 40, 17.5, 0, 2 * PI);
    cairo_pattern_t* metal = cairo_pattern_create_radial(26, 33, 2, 32, 40, 18);
    const std::uint32_t light = mix(look.metal, WHITE, 0.6);
    cairo_pattern_add_color_stop_rgb(metal, 0, ((light >> 16) & 255) / 255.0, ((light >> 8) & 255) / 255.0,
                                     (light & 255) / 255.0);
    cairo_pattern_add_color_stop_rgb(metal, 1, ((look.metal >> 16) & 255) / 255.0, ((look.metal >> 8) & 255) / 255.0,
                                     (look.metal & 255) / 255.0);
    cairo_set_source(cr, metal);
    cairo_fill(cr);
    cairo_pattern_destroy(metal);
    cairo_translate(cr, 32, 40);
    medalEmblem(cr, i);
    cairo_restore(cr);
    cells.push_back({x, y, cell, cell});
  }
  writeCells(context, canvas, cells);
}

// --- the engine ---------------------------------------------------------------------------

class FrontendRecipe : public Recipe {
 public:
  void run(RecipeContext& context) override {
    if (context.getRow().kind != AssetRow::Kind::TEXTURE) throw RecipeError("the frontend recipe draws textures");
    static const std::map<std::string, std::function<void(RecipeContext&)>> drawings = {
        {"bar", drawBar},
        {"pointer", drawPointer},
        {"studio", drawStudio},
        {"flags", drawFlags},
        {"predictor", drawPredictor},
        {"debugCircle", drawDebugCircle},
        {"debugGroup", drawDebugGroup},
        {"mapMarker", drawMapMarker},
        {"snowflake", drawSnowflake},
        {"pushpin", drawPushpin},
        {"ladder", drawLadder},
        {"logo", drawLogo},
        {"editbox", drawEditbox},
        {"button", drawButton},
        {"speechBubble", drawSpeechBubble},
        {"scoreboard", drawScoreboard},
        {"hud", drawHud},
        {"touch", drawTouch},
        {"medals", drawMedals},
    };
    const std::string name = context.requiredParam("draw");
    const auto found = drawings.find(name);
    if (found == drawings.end()) throw RecipeError("no drawing " + name);
    found->second(context);
  }
};

const RecipeRegistration registration("frontend", std::make_unique<FrontendRecipe>());

}  // namespace
