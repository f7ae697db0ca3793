#include "IconGlyphs.h"

#include <cairo.h>

#include <cmath>
#include <numbers>
#include <string>

#include "Recipe.h"
#include "Style.h"

namespace fontbuild {

namespace {

constexpr double PI = std::numbers::pi;

// An arrow along the unit direction (dx, dy) through the box's centre: a shaft and a head.
void arrow(cairo_t* cr, double dx, double dy) {
  // Drawn pointing right in a 1 × 1 box, then turned.
  cairo_save(cr);
  cairo_translate(cr, 0.5, 0.5);
  cairo_rotate(cr, std::atan2(dy, dx));
  cairo_move_to(cr, -0.42, -0.11);
  cairo_line_to(cr, 0.02, -0.11);
  cairo_line_to(cr, 0.02, -0.36);
  cairo_line_to(cr, 0.46, 0.0);
  cairo_line_to(cr, 0.02, 0.36);
  cairo_line_to(cr, 0.02, 0.11);
  cairo_line_to(cr, -0.42, 0.11);
  cairo_close_path(cr);
  cairo_restore(cr);
  cairo_fill(cr);
}

// A solid triangle pointing left (or right), for the choice items' arrows.
void choiceArrow(cairo_t* cr, bool bRight) {
  const double tip = bRight ? 0.88 : 0.12, back = bRight ? 0.22 : 0.78;
  cairo_move_to(cr, tip, 0.5);
  cairo_line_to(cr, back, 0.1);
  cairo_line_to(cr, back, 0.9);
  cairo_close_path(cr);
  cairo_fill(cr);
}

// A disc with a chevron cut out of it, pointing left (back) or right (next).
void chevronDisc(cairo_t* cr, bool bRight) {
  cairo_arc(cr, 0.5, 0.5, 0.48, 0, 2 * PI);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  const double s = bRight ? 1.0 : -1.0;
  cairo_move_to(cr, 0.5 - 0.12 * s, 0.24);
  cairo_line_to(cr, 0.5 + 0.16 * s, 0.5);
  cairo_line_to(cr, 0.5 - 0.12 * s, 0.76);
  cairo_set_line_width(cr, 0.15);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void checkMark(cairo_t* cr) {
  cairo_move_to(cr, 0.1, 0.55);
  cairo_line_to(cr, 0.38, 0.84);
  cairo_line_to(cr, 0.92, 0.16);
  cairo_set_line_width(cr, 0.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void cross(cairo_t* cr) {
  cairo_move_to(cr, 0.16, 0.16);
  cairo_line_to(cr, 0.84, 0.84);
  cairo_move_to(cr, 0.84, 0.16);
  cairo_line_to(cr, 0.16, 0.84);
  cairo_set_line_width(cr, 0.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

// A circular arrow, clockwise, with its head at the top right: open, refresh.
void circularArrow(cairo_t* cr) {
  cairo_arc(cr, 0.5, 0.54, 0.34, -0.3 * PI, 1.35 * PI);
  cairo_set_line_width(cr, 0.16);
  cairo_stroke(cr);
  const double a = -0.3 * PI;
  const double x = 0.5 + 0.34 * std::cos(a), y = 0.54 + 0.34 * std::sin(a);
  cairo_move_to(cr, x + 0.2, y - 0.17);
  cairo_line_to(cr, x + 0.13, y + 0.2);
  cairo_line_to(cr, x - 0.22, y + 0.04);
  cairo_close_path(cr);
  cairo_fill(cr);
}

// A medal: two ribbon tails above a disc with a star cut out of it.
void medal(cairo_t* cr) {
  cairo_move_to(cr, 0.2, 0.0);
  cairo_line_to(cr, 0.42, 0.0);
  cairo_line_to(cr, 0.56, 0.38);
  cairo_line_to(cr, 0.36, 0.44);
  cairo_close_path(cr);
  cairo_move_to(cr, 0.8, 0.0);
  cairo_line_to(cr, 0.58, 0.0);
  cairo_line_to(cr, 0.44, 0.38);
  cairo_line_to(cr, 0.64, 0.44);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_arc(cr, 0.5, 0.66, 0.33, 0, 2 * PI);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  style::starPath(cr, 0.5, 0.67, 0.2, 0.08, 5);
  cairo_fill(cr);
}

// A disc with a question mark cut out of it.
void help(cairo_t* cr) {
  cairo_arc(cr, 0.5, 0.5, 0.48, 0, 2 * PI);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_arc(cr, 0.5, 0.36, 0.14, -PI, 0.45 * PI);
  cairo_line_to(cr, 0.5, 0.62);
  cairo_set_line_width(cr, 0.13);
  cairo_stroke(cr);
  cairo_arc(cr, 0.5, 0.78, 0.075, 0, 2 * PI);
  cairo_fill(cr);
}

// A star: a new game.
void star(cairo_t* cr) {
  style::starPath(cr, 0.5, 0.54, 0.52, 0.22, 5);
  cairo_fill(cr);
}

}  // namespace

Coverage drawIcon(int symbol, int size, int scale) {
  const int side = size * scale;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, side, side);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, side, side);
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  bool bKnown = true;
  switch (symbol) {
    case 1:
      checkMark(cr);
      break;
    case 2:
      cross(cr);
      break;
    case 3:
      arrow(cr, -1, 0);
      break;
    case 4:
      arrow(cr, 1, 0);
      break;
    case 5:
      arrow(cr, 0, -1);
      break;
    case 6:
      arrow(cr, 0, 1);
      break;
    case 7:
      choiceArrow(cr, false);
      break;
    case 8:
      choiceArrow(cr, true);
      break;
    case 9:
      chevronDisc(cr, false);
      break;
    case 10:
      chevronDisc(cr, true);
      break;
    case 11:
      circularArrow(cr);
      break;
    case 12:
      medal(cr);
      break;
    case 13:
      help(cr);
      break;
    case 16:
      star(cr);
      break;
    default:
      bKnown = false;
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  Coverage coverage(side, side);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      coverage.alpha[static_cast<std::size_t>(y) * side + x] = data[static_cast<std::size_t>(y) * stride + x];
  cairo_surface_destroy(surface);
  if (!bKnown) throw RecipeError("no icon for symbol " + std::to_string(symbol));
  return coverage;
}

}  // namespace fontbuild
