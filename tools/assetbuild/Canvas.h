#pragma once
// A cairo drawing surface for one image, drawn in unscaled pixels and rendered at the build's
// scale, turned into the engine's PixelImage (cairo keeps premultiplied alpha; images do not).
// Text uses the DejaVu faces through cairo, with hinting off so the pixels depend on the font
// files alone.

#include <cairo.h>

#include <cstdint>
#include <string>

#include "core/PixelImage.h"

class Canvas {
 public:
  // A transparent surface of width × height unscaled pixels, scale times larger in pixels.
  Canvas(int width, int height, int scale);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* get() const { return cr; }
  int getWidth() const { return width; }
  int getHeight() const { return height; }

  // --- drawing helpers ---
  // Sets the source to 0xAARRGGBB.
  void setColor(std::uint32_t argb) const;
  // Text centred in the box, shrunk to fit its width, in the colour.
  void drawLabel(const std::string& text, double x, double y, double w, double h, std::uint32_t argb) const;

  // The pixels, unpremultiplied.
  PixelImage toImage() const;

  // Frees the font caches cairo and fontconfig keep for the whole process; called once at exit.
  static void releaseFontCaches();

  // A colour of the hue a name hashes to: placeholders of different assets look different.
  static std::uint32_t colorOfName(const std::string& name, double lightness);

 private:
  int width;
  int height;
  int scale;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
};
