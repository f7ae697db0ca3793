#pragma once
// How a text is placed on its position, and how it is drawn. Flags combine.

#include <cstdint>

enum TextAlignFlags : std::int32_t {
  TEXT_TOP = 1,
  TEXT_LEFT = 2,
  TEXT_HCENTRE = 4,
  TEXT_RIGHT = 8,
  TEXT_VCENTRE = 16,
  TEXT_BOTTOM = 32,
  TEXT_CAPITALCENTRE = 64,  // midway between the capital line and the baseline
  TEXT_BASELINE = 128,
  TEXT_NOCACHE = 256,  // drawn glyph by glyph, not through the font cache
  TEXT_GDI = 512,      // drawn with the system font of the bitmap font's height
};
