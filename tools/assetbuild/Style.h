#pragma once
// The one look of the game's own art: its palette and the cairo drawing helpers every recipe
// uses, so menus, HUD, ships, enemies and effects read as one game. Art drawn as SVG takes its
// colours from the same palette (assets/art/palette.txt lists them by name).
//
// The look: deep navy space, steel-blue bevelled frames with a light top-left edge and a dark
// bottom-right edge, gold for rewards and highlights, warm red/orange for danger and heat, cyan
// for energy; outlines in INK, about 1.5 px at scale 1. Lighting always comes from the top left.

#include <cairo.h>

#include <cstdint>
#include <random>
#include <vector>

#include "core/PixelImage.h"

class Canvas;
class RecipeContext;

namespace style {

// A skin of a drawn image in unscaled pixels, with the point of it the code places on the object's
// position (default: the centre).
struct Cell {
  double x, y, w, h;
  double pivotX = -1, pivotY = -1;  // relative to the cell; -1: the centre
};

// Writes the canvas as the recipe's image with one skin per cell, at the build's scale.
void writeCells(RecipeContext& context, const Canvas& canvas, const std::vector<Cell>& cells);

// --- palette (0xAARRGGBB) ---
inline constexpr std::uint32_t INK = 0xFF0B1020;          // outlines
inline constexpr std::uint32_t SPACE = 0xFF050A1A;        // deep space
inline constexpr std::uint32_t NAVY = 0xFF142347;         // panel body
inline constexpr std::uint32_t NAVY_LIGHT = 0xFF25396A;   // panel body, lit side
inline constexpr std::uint32_t STEEL = 0xFF7D9CCB;        // frame rim
inline constexpr std::uint32_t STEEL_LIGHT = 0xFFC9DAF2;  // bevel highlight
inline constexpr std::uint32_t STEEL_DARK = 0xFF34496F;   // bevel shadow
inline constexpr std::uint32_t ICE = 0xFFDDE7F6;          // light panel body (dialogs)
inline constexpr std::uint32_t ICE_SHADE = 0xFFAFC1DE;    // light panel body, shaded side
inline constexpr std::uint32_t SLATE = 0xFF1E2446;        // dialog body: white and rose texts read on it
inline constexpr std::uint32_t SLATE_SHADE = 0xFF141932;  // dialog body, shaded side
inline constexpr std::uint32_t GOLD = 0xFFFFC93C;
inline constexpr std::uint32_t GOLD_LIGHT = 0xFFFFEFA8;
inline constexpr std::uint32_t GOLD_DARK = 0xFFB7791A;
inline constexpr std::uint32_t RED = 0xFFE23B3B;
inline constexpr std::uint32_t RED_DARK = 0xFF8A1620;
inline constexpr std::uint32_t ORANGE = 0xFFFF8C2A;
inline constexpr std::uint32_t GREEN = 0xFF4FCF5A;
inline constexpr std::uint32_t GREEN_DARK = 0xFF1E7A32;
inline constexpr std::uint32_t CYAN = 0xFF4FD8FF;
inline constexpr std::uint32_t BLUE = 0xFF2F6FE0;
inline constexpr std::uint32_t WHITE = 0xFFFFFFFF;
inline constexpr std::uint32_t SILVER = 0xFFC8CDD8;
inline constexpr std::uint32_t BRONZE = 0xFFCD8A4A;
inline constexpr double OUTLINE = 1.5;

// The colour with its alpha replaced.
constexpr std::uint32_t withAlpha(std::uint32_t argb, double alpha) {
  return (static_cast<std::uint32_t>(alpha * 255.0 + 0.5) << 24) | (argb & 0xFFFFFFu);
}
// a → b by t (all four channels).
std::uint32_t mix(std::uint32_t a, std::uint32_t b, double t);

// --- cairo helpers (unscaled pixels; the canvas applies the scale) ---
void setColor(cairo_t* cr, std::uint32_t argb);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A colour stop of 0xAARRGGBB on a cairo gradient.
void addStop(cairo_pattern_t* pattern, double offset, std::uint32_t argb);
// Fills the current path with a ball-like shading lit from the top left (light at the lit side,
// dark at the far rim of the circle (cx, cy, r)), then outlines it in ink (outline × OUTLINE).
void shadeAndOutline(cairo_t* cr, double cx, double cy, double r, std::uint32_t light, std::uint32_t dark,
                     double outline = 1.0);
// An ellipse sub-path.
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
// An egg, pointed end up, of half-width rx and half-height ry about (cx, cy).
void eggPath(cairo_t* cr, double cx, double cy, double rx, double ry);
// The small white highlight of a shiny surface, lit from the top left.
void glint(cairo_t* cr, double x, double y, double r, double alpha = 0.85);
// A vertical gradient from top to bottom as the source.
void setVerticalGradient(cairo_t* cr, double y0, double y1, std::uint32_t top, std::uint32_t bottom);
// A raised (or, with bSunken, sunken) bevelled rounded panel: ink outline, body gradient,
// light top-left and dark bottom-right rims.
void bevelPanel(cairo_t* cr, double x, double y, double w, double h, double r, std::uint32_t bodyTop,
                std::uint32_t bodyBottom, bool bSunken = false);
// A star of n points about (cx, cy).
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0);
// Fills the current path with the colour and strokes it with the ink outline (width × OUTLINE).
void fillAndOutline(cairo_t* cr, std::uint32_t fill, double outlineScale = 1.0);
// Text centred on (cx, cy) in DejaVu Sans Bold of the size; bOutline draws an ink edge first.
void centredText(cairo_t* cr, const char* text, double cx, double cy, double size, std::uint32_t fill,
                 bool bOutline = true);
// The width the text takes at the size.
double textWidth(cairo_t* cr, const char* text, double size);

// --- pixel helpers (scaled pixels) ---
// A soft glow of the area's alpha: blurred by radius pixels (three box passes), coloured,
// alpha scaled by strength. Used for logo glows and halos.
PixelImage glowOf(const PixelImage& source, int radius, std::uint32_t color, double strength);
// Copies the source into the target at (x, y), alpha-blended over what is there.
void blendOnto(PixelImage& target, const PixelImage& source, int x, int y);

// Smooth value noise in 0..1 at (u, v) in lattice units, wrapping every periodX and periodY
// cells: the same seed gives the same noise, and tiles built from it are seamless.
double periodicNoise(std::uint32_t seed, double u, double v, int periodX, int periodY);

// The seeded random numbers of every procedural drawing: the same seed gives the same art.
using Random = std::mt19937;
double uniform(Random& random, double low, double high);

}  // namespace style
