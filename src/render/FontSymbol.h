#pragma once
// One glyph entry of a bitmap font, by code point: the glyph's skin, and for a composite character
// the accent drawn under it. The skins belong to the font's page textures.

#include <cstdint>

class Skin;

struct FontSymbol {
  Skin* pBaseQuad = nullptr;       // null when the code point has no glyph
  Skin* pAccentQuad = nullptr;     // a composite character's accent, else null
  std::int32_t spacing = 0;        // pixels after the glyph: the font's letterSpacing when loaded
  std::int32_t accentOffsetX = 0;  // the accent quad's place relative to the glyph's origin
  std::int32_t accentOffsetY = 0;
};
