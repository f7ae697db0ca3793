/*
 * Turns the palette's 0xAARRGGBB colours into cairo sources and paints shapes, bevelled panels and
 * text with them, then works on finished images pixel by pixel. The path builders only add to the
 * current path, so the caller decides how to fill or stroke it, while the filling helpers consume
 * the path and leave their last colour as the source. The pixel code works on colours not
 * multiplied by their alpha: a blurred alpha plane becomes a glow, and blending lays one image
 * over another. Noise and random numbers depend only on their seed and arguments, or on the
 * generator passed in.
 */
#include "Style.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "Canvas.h"
#include "Recipe.h"

namespace style {

void writeCells(RecipeContext& context, const Canvas& canvas, const std::vector<Cell>& cells) {
  const int scale = context.getScale();
  std::vector<PreloadRecord::Skin> skins;
  for (const Cell& cell : cells) {
    // The casts drop fractions before scaling, so a cell at x = 10.5 starts at pixel 20 at scale
    // 2, not 21. Cells should have whole-number bounds.
    PreloadRecord::Skin skin{static_cast<int>(cell.x) * scale,
                             static_cast<int>(cell.y) * scale,
                             static_cast<int>(cell.w) * scale,
                             static_cast<int>(cell.h) * scale,
                             0,
                             0};
    // The adjustment runs from the pivot to the cell's centre: a cell 64 wide with pivotX 16 gives
    // (32 - 16) * 2 = 32 at scale 2. A negative pivot leaves it at 0, the centre.
    if (cell.pivotX >= 0) skin.originAdjustX = static_cast<int>(std::lround((cell.w / 2 - cell.pivotX) * scale));
    if (cell.pivotY >= 0) skin.originAdjustY = static_cast<int>(std::lround((cell.h / 2 - cell.pivotY) * scale));
    skins.push_back(skin);
  }
  context.writeImage(canvas.toImage(), skins);
}

// Each channel is interpolated and rounded on its own: 0x10 towards 0x30 at t = 0.25 gives 0x18. t
// must stay within 0..1, or a channel can leave its byte and spill into its neighbours.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, double t) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    out |= static_cast<std::uint32_t>(std::lround(ca + (cb - ca) * t)) << shift;
  }
  return out;
}

void setColor(cairo_t* cr, std::uint32_t argb) {
  cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                        (argb >> 24) / 255.0);
}

void addStop(cairo_pattern_t* pattern, double offset, std::uint32_t argb) {
  cairo_pattern_add_color_stop_rgba(pattern, offset, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                                    (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
}

void shadeAndOutline(cairo_t* cr, double cx, double cy, double r, std::uint32_t light, std::uint32_t dark,
                     double outline) {
  // The small inner circle sits up and left of the centre, which puts the highlight there. The
  // outer circle is 1.15 r, so the shading is not yet fully dark at the rim.
  cairo_pattern_t* ball = cairo_pattern_create_radial(cx - r * 0.4, cy - r * 0.45, r * 0.1, cx, cy, r * 1.15);
  addStop(ball, 0, light);
  addStop(ball, 1, dark);
  cairo_set_source(cr, ball);
  cairo_fill_preserve(cr);
  // This drops only our reference; the context keeps its own while the pattern is its source.
  cairo_pattern_destroy(ball);
  setColor(cr, INK);
  cairo_set_line_width(cr, OUTLINE * outline);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  // A unit circle is drawn under a scaled matrix. Restoring the matrix before the caller strokes
  // keeps the line width even all round. rx and ry must not be zero, because cairo rejects such a
  // scale.
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_restore(cr);
}

// Four curves run clockwise from the top. The widest point lies at cy + 0.3 ry, below the middle,
// which makes the upper end the pointed one.
void eggPath(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_move_to(cr, cx, cy - ry);
  cairo_curve_to(cr, cx + rx * 0.75, cy - ry, cx + rx, cy + ry * 0.05, cx + rx, cy + ry * 0.3);
  cairo_curve_to(cr, cx + rx, cy + ry * 0.8, cx + rx * 0.55, cy + ry, cx, cy + ry);
  cairo_curve_to(cr, cx - rx * 0.55, cy + ry, cx - rx, cy + ry * 0.8, cx - rx, cy + ry * 0.3);
  cairo_curve_to(cr, cx - rx, cy + ry * 0.05, cx - rx * 0.75, cy - ry, cx, cy - ry);
  cairo_close_path(cr);
}

void glint(cairo_t* cr, double x, double y, double r, double alpha) {
  ellipsePath(cr, x, y, r, r * 0.7);
  setColor(cr, withAlpha(WHITE, alpha));
  cairo_fill(cr);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Limits the radius to half the shorter side, so opposite corners cannot overlap: 10 by 40 with
  // r = 8 gets 5. The straight sides need no calls, as cairo joins each arc to the previous one
  // with a line.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -std::numbers::pi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, std::numbers::pi / 2);
  cairo_arc(cr, x + r, y + h - r, r, std::numbers::pi / 2, std::numbers::pi);
  cairo_arc(cr, x + r, y + r, r, std::numbers::pi, 1.5 * std::numbers::pi);
  cairo_close_path(cr);
}

void setVerticalGradient(cairo_t* cr, double y0, double y1, std::uint32_t top, std::uint32_t bottom) {
  cairo_pattern_t* pattern = cairo_pattern_create_linear(0, y0, 0, y1);
  addStop(pattern, 0, top);
  addStop(pattern, 1, bottom);
  cairo_set_source(cr, pattern);
  cairo_pattern_destroy(pattern);
}

void bevelPanel(cairo_t* cr, double x, double y, double w, double h, double r, std::uint32_t bodyTop,
                std::uint32_t bodyBottom, bool bSunken) {
  cairo_save(cr);
  // Outline and body.
  roundedRect(cr, x + 0.75, y + 0.75, w - 1.5, h - 1.5, r);
  setVerticalGradient(cr, y, y + h, bodyTop, bodyBottom);
  cairo_fill_preserve(cr);
  setColor(cr, INK);
  cairo_set_line_width(cr, OUTLINE);
  cairo_stroke(cr);
  // Rims: light on the lit side, dark on the other (swapped when sunken).
  const std::uint32_t lit = bSunken ? withAlpha(STEEL_DARK, 0.9) : withAlpha(STEEL_LIGHT, 0.85);
  const std::uint32_t shade = bSunken ? withAlpha(STEEL_LIGHT, 0.55) : withAlpha(STEEL_DARK, 0.9);
  cairo_set_line_width(cr, 1.5);
  roundedRect(cr, x + 2.5, y + 2.5, w - 5, h - 5, std::max(0.0, r - 2));
  // Clipping consumes the path, so the same rectangle is built again below. The 3 wide stroke is
  // centred on the clip's edge, and only its inner 1.5 shows.
  cairo_clip(cr);
  cairo_pattern_t* pattern = cairo_pattern_create_linear(x, y, x + h * 0.35, y + h);
  addStop(pattern, 0.0, lit);
  // Both colours fade to nothing at the same offset, so lit and shaded rims meet without mixing.
  addStop(pattern, 0.5, withAlpha(lit, 0.0));
  addStop(pattern, 0.5, withAlpha(shade, 0.0));
  addStop(pattern, 1.0, shade);
  roundedRect(cr, x + 2.5, y + 2.5, w - 5, h - 5, std::max(0.0, r - 2));
  cairo_set_source(cr, pattern);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_pattern_destroy(pattern);
  cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < 2 * points; ++i) {
    // Cairo's y axis points down, so -π/2 starts at the top point. Five points give ten corners
    // 36° apart, alternating between outer and inner radius.
    const double angle = turn - std::numbers::pi / 2 + i * std::numbers::pi / points;
    const double radius = i % 2 ? inner : outer;
    cairo_line_to(cr, cx + radius * std::cos(angle), cy + radius * std::sin(angle));
  }
  cairo_close_path(cr);
}

void fillAndOutline(cairo_t* cr, std::uint32_t fill, double outlineScale) {
  setColor(cr, fill);
  cairo_fill_preserve(cr);
  setColor(cr, INK);
  cairo_set_line_width(cr, OUTLINE * outlineScale);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

double textWidth(cairo_t* cr, const char* text, double size) {
  cairo_save(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text, &extents);
  cairo_restore(cr);
  // This is the width of the inked area, not the pen's advance, so trailing spaces do not count.
  return extents.width;
}

void centredText(cairo_t* cr, const char* text, double cx, double cy, double size, std::uint32_t fill, bool bOutline) {
  cairo_save(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text, &extents);
  cairo_new_path(cr);
  // Subtracting the bearings centres the ink itself: with width 20, bearing 1 and cx = 50 the pen
  // starts at 39 and the ink spans 40 to 60. Vertically this depends on the letters, so texts with
  // and without descenders get different baselines.
  cairo_move_to(cr, cx - extents.width / 2 - extents.x_bearing, cy - extents.height / 2 - extents.y_bearing);
  cairo_text_path(cr, text);
  if (bOutline) {
    setColor(cr, INK);
    cairo_set_line_width(cr, size * 0.16);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The edge is stroked before the fill, which then covers its inner half and leaves about 0.08
    // of the size visible outside the letters.
    cairo_stroke_preserve(cr);
  }
  setColor(cr, fill);
  cairo_fill(cr);
  cairo_restore(cr);
}

namespace {
// One horizontal and one vertical box pass over an alpha plane.
void boxBlur(std::vector<float>& plane, int width, int height, int radius) {
  // Results wait here until a line is finished, because the running sum still has to subtract the
  // unblurred values behind it.
  std::vector<float> line(std::max(width, height));
  auto pass = [&](int count, int length, auto index) {
    for (int c = 0; c < count; ++c) {
      double sum = 0;
      for (int i = -radius; i <= radius; ++i) sum += plane[index(c, std::clamp(i, 0, length - 1))];
      for (int i = 0; i < length; ++i) {
        line[i] = static_cast<float>(sum / (2 * radius + 1));
        // Slides the window by one pixel, so the cost per pixel does not grow with the radius.
        // Indices past an end repeat the edge pixel: with radius 1, the step from 0 to 1 adds
        // pixel 2 and removes pixel 0, which stood in for pixel -1.
        sum += plane[index(c, std::min(i + radius + 1, length - 1))] - plane[index(c, std::max(i - radius, 0))];
      }
      for (int i = 0; i < length; ++i) plane[index(c, i)] = line[i];
    }
  };
  pass(height, width, [&](int y, int x) { return static_cast<std::size_t>(y) * width + x; });
  pass(width, height, [&](int x, int y) { return static_cast<std::size_t>(y) * width + x; });
}
}  // namespace

PixelImage glowOf(const PixelImage& source, int radius, std::uint32_t color, double strength) {
  const int width = source.getWidth(), height = source.getHeight();
  std::vector<float> plane(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) plane[static_cast<std::size_t>(y) * width + x] = (source.at(x, y) >> 24) / 255.0f;
  // Three box passes come close to a Gaussian. Radius 10 blurs by 5 each time and reaches 15
  // pixels in all. The glow is no larger than the source, so the source needs an empty margin to
  // hold it.
  for (int i = 0; i < 3; ++i) boxBlur(plane, width, height, std::max(1, radius / 2));
  PixelImage glow(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The cap matters because withAlpha would push an alpha above 1 out of its byte.
      const double a = std::min(1.0, plane[static_cast<std::size_t>(y) * width + x] * strength);
      glow.at(x, y) = a <= 0 ? 0 : withAlpha(color, a);
    }
  return glow;
}

void blendOnto(PixelImage& target, const PixelImage& source, int left, int top) {
  for (int y = 0; y < source.getHeight(); ++y)
    for (int x = 0; x < source.getWidth(); ++x) {
      const int tx = left + x, ty = top + y;
      // Parts outside the target are skipped, so left and top may be negative.
      if (tx < 0 || ty < 0 || tx >= target.getWidth() || ty >= target.getHeight()) continue;
      const std::uint32_t s = source.at(x, y);
      const double sa = (s >> 24) / 255.0;
      if (sa <= 0) continue;
      const std::uint32_t d = target.at(tx, ty);
      const double da = (d >> 24) / 255.0;
      const double oa = sa + da * (1 - sa);
      std::uint32_t out = static_cast<std::uint32_t>(std::lround(oa * 255)) << 24;
      for (int shift = 0; shift < 24; shift += 8) {
        const double sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        // Dividing by the combined alpha returns the colour to its unmultiplied form; oa is above
        // 0 because clear source pixels were skipped. Half-opaque 200 over opaque 100 gives 150,
        // while over a clear pixel it stays 200.
        out |= static_cast<std::uint32_t>(std::lround((sc * sa + dc * da * (1 - sa)) / oa)) << shift;
      }
      target.at(tx, ty) = out;
    }
}

namespace {
// A 32-bit hash of lattice point (x, y) for seed: the noise's only source of randomness.
std::uint32_t latticeHash(std::uint32_t seed, std::uint32_t x, std::uint32_t y) {
  std::uint32_t h = seed * 0x9E3779B1u ^ x * 0x85EBCA77u ^ y * 0xC2B2AE3Du;
  // The shifts carry high bits down, which matters because the noise reads only the low 16 bits.
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

}  // namespace

// Value noise in 0..1 at (u, v) in lattice units, wrapping every periodX and periodY cells.
double periodicNoise(std::uint32_t seed, double u, double v, int periodX, int periodY) {
  // floor, unlike a plain cast, keeps fx within 0..1 for negative input: u = -0.25 gives cell -1
  // and fx = 0.75.
  const int x0 = static_cast<int>(std::floor(u));
  const int y0 = static_cast<int>(std::floor(v));
  const double fx = u - x0, fy = v - y0;
  auto value = [&](int x, int y) {
    // The % operator keeps the sign, hence the second step: with period 8, -1 becomes 7 and 8
    // becomes 0. Both periods must be positive.
    const auto wx = static_cast<std::uint32_t>(((x % periodX) + periodX) % periodX);
    const auto wy = static_cast<std::uint32_t>(((y % periodY) + periodY) % periodY);
    return (latticeHash(seed, wx, wy) & 0xFFFF) / 65535.0;
  };
  // The curve is flat at 0 and 1, so no creases show along the lattice lines.
  auto smooth = [](double t) { return t * t * (3 - 2 * t); };
  const double top = value(x0, y0) + (value(x0 + 1, y0) - value(x0, y0)) * smooth(fx);
  const double bottom = value(x0, y0 + 1) + (value(x0 + 1, y0 + 1) - value(x0, y0 + 1)) * smooth(fx);
  return top + (bottom - top) * smooth(fy);
}

// Each call takes exactly one 32-bit draw, so adding or reordering calls changes everything drawn
// afterwards from that generator. A draw of 2147483648 gives the midpoint, 6.5 for 4..9.
double uniform(Random& random, double low, double high) {
  // Not std::uniform_real_distribution: its results may differ between standard libraries.
  return low + (high - low) * (random() / 4294967296.0);
}

}  // namespace style
