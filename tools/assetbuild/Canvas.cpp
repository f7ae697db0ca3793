/*
 * Callers draw on a cairo context whose scale is set once in the constructor, so the same
 * coordinates serve every build scale. toImage then copies the surface out, turning cairo's
 * premultiplied colours back into plain ones.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

#include <fontconfig/fontconfig.h>

#include "core/Md5.h"

Canvas::Canvas(int width, int height, int scale) : width(width), height(height), scale(scale) {
  surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale, height * scale);
  cr = cairo_create(surface);
  cairo_scale(cr, scale, scale);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
}

Canvas::~Canvas() {
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

void Canvas::setColor(std::uint32_t argb) const {
  cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                        (argb >> 24) / 255.0);
}

// The size is 0.4 of the box height, at most 14, and shrinks if the text is wider than the box
// less 2. In a 50 by 20 box the size is 8; text 96 wide is over 48, so the size halves to 4. The
// early return keeps w - 2 above zero.
void Canvas::drawLabel(const std::string& text, double x, double y, double w, double h, std::uint32_t argb) const {
  if (text.empty() || w <= 2 || h <= 2) return;
  cairo_save(cr);
  double size = std::min(h * 0.4, 14.0);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  if (extents.x_advance > w - 2) {
    size *= (w - 2) / extents.x_advance;
    cairo_set_font_size(cr, size);
    cairo_text_extents(cr, text.c_str(), &extents);
  }
  setColor(argb);
  // y_bearing is negative for ink above the baseline, so subtracting it moves the baseline down
  // until the ink is centred.
  cairo_move_to(cr, x + (w - extents.x_advance) / 2, y + (h - extents.height) / 2 - extents.y_bearing);
  cairo_show_text(cr, text.c_str());
  cairo_restore(cr);
}

PixelImage Canvas::toImage() const {
  cairo_surface_flush(surface);
  const int pixelWidth = width * scale;
  const int pixelHeight = height * scale;
  PixelImage image(pixelWidth, pixelHeight);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < pixelHeight; ++y) {
    const auto* source = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    std::uint32_t* target = image.row(y);
    for (int x = 0; x < pixelWidth; ++x) {
      const std::uint32_t pixel = source[x];
      const std::uint32_t alpha = pixel >> 24;
      // Clear pixels have no colour to recover, and dividing by their alpha would fail.
      if (alpha == 0) {
        target[x] = 0;
        continue;
      }
      // Adding half of alpha rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128.
      auto channel = [&](int shift) {
        return std::min<std::uint32_t>(255, (((pixel >> shift) & 0xFF) * 255 + alpha / 2) / alpha);
      };
      target[x] = (alpha << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
    }
  }
  return image;
}

// The first MD5 byte picks a hue from 0 up to 6. Byte 0 at lightness 1 gives red 255 and green and
// blue 89. Lightness must stay within 0 to 1, or a channel spills into its neighbour.
std::uint32_t Canvas::colorOfName(const std::string& name, double lightness) {
  const std::uint8_t hash = md5Digest(name.data(), name.size())[0];
  const double hue = hash / 256.0 * 6.0;
  auto component = [&](double offset) {
    double k = std::fmod(hue + offset, 6.0);
    double value = 1.0 - std::max(0.0, std::min({k, 4.0 - k, 1.0}));
    return static_cast<std::uint32_t>(std::lround(255.0 * (lightness * (0.35 + 0.65 * value))));
  };
  return 0xFF000000u | (component(5.0) << 16) | (component(3.0) << 8) | component(1.0);
}

// Cairo lets go of its fonts before fontconfig shuts down, so no canvas may still be in use.
void Canvas::releaseFontCaches() {
  cairo_debug_reset_static_data();
  FcFini();
}
