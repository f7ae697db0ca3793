#pragma once
// The icon glyphs of the fonts, drawn with cairo: the texts show them through the control
// characters of their symbol indices (check mark, cancel, the four arrows, the two choice arrows,
// back, next, the open marker, the medal, help and new game). Each is white ink on a square of
// the capitals' height, so it sits on the line like a capital letter and takes the text's tint.

#include "Coverage.h"

namespace fontbuild {

// The icon of a symbol index (FontPlan's iconSymbols) as coverage of size × size pixels at scale
// 1, size × scale at the scale; a RecipeError for an index without an icon.
Coverage drawIcon(int symbol, int size, int scale);

}  // namespace fontbuild
