#pragma once
// Small pieces the menu items and widgets share: the frame skins they cut from the front end's
// textures, the fonts they read from the application globals, colour scaling and the centre
// navigation point of the elements that are reached at their middle.

#include <cstdint>

#include "core/UColor.h"
#include "core/UString.h"
#include "core/Vector3f.h"

class FontQuad;
class NinePatchFrame;
class Quad;
class Renderable;
class Texture;

// Skin n of the texture as the quad a frame stretches.
Quad* frameSkinOf(Texture* texture, std::int32_t n);
// A frame over the source with the border widths (left, top, right, bottom) at the size.
NinePatchFrame* makeFrame(Quad* source, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                          float width, float height);

// The application globals' fonts; a missing font is the program's own fault.
FontQuad& fontSmall();
FontQuad& fontMedium();
FontQuad& fontLarge();

// Whether the current language reads right to left.
bool isRightToLeft();

// Red, green and blue each become the integer part of channel × factor, kept to eight bits; the
// alpha stays.
UColor scaleColor(UColor colour, float factor);

// The plates behind texts whose colours read badly on what lies behind them (drawTextPlate): a
// light one, rimmed in steel, behind the dark-red titles, descriptions and hints over the dark
// starfield and frames, and a dark one behind white texts over light pictures.
inline constexpr UColor LIGHT_TEXT_PLATE{0xffefe4d6u};
inline constexpr UColor DARK_TEXT_PLATE{0xe0101a36u};
inline constexpr UColor TEXT_PLATE_RIM{0xff7d9ccbu};

// The navigation point of an element reached at its middle: with bNavigable and i 0, its position
// in pointer coordinates of its context; otherwise the end of the list.
Vector3f getCentreNavigationPoint(Renderable& element, bool bNavigable, std::int32_t i);
