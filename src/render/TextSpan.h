#pragma once
// One run of a text line in a single colour: the characters without their mark-up, and the room
// they take with the spacing after the last glyph, so that the next run can start right after it.

#include "core/UColor.h"
#include "core/UString.h"
#include "core/XafBase.h"

class FontQuad;

class TextSpan : public XafBase {
 public:
  // The colour that stands for "the default colour of whatever draws the text".
  static constexpr UColor DEFAULT_TEXT_COLOUR{1u};

  // Stores the text and the colour and measures the text with the font.
  TextSpan(FontQuad& font, UColor colour, const UString& text);

  UString text;
  float width = 0.0f;  // scaled units, the spacing after the last glyph included
  UColor colour;       // or DEFAULT_TEXT_COLOUR
};
