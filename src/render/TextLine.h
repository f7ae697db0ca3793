#pragma once
// One line of text split into runs of one colour (TextSpan children, in text order) at the colour
// mark-ups inside it: U+001E followed by eight characters read as "{%08x}". The value 1 selects the
// default colour; any other value is the colour made opaque.
//
// Texts from other players reach here (names, chat), so a mark-up that does not read is dropped
// with the colour unchanged and logged, never fatal; an incomplete mark-up at the end of the text
// is dropped as well, as the font's measureMarkedRaw does.

#include <vector>

#include "core/UColor.h"
#include "core/UString.h"
#include "core/XafBase.h"

class FontQuad;
class TextSpan;

class TextLine : public XafBase {
 public:
  // colour is the colour in effect at the start of the line. An empty text gives one empty span.
  TextLine(FontQuad& font, UColor colour, const UString& text);

  // The spans, in text order.
  std::vector<TextSpan*> getSpans() const;

  // Reads the eight characters after a U+001E as "{%08x}" into value; false when no number reads.
  static bool readMarkup(const UString& markup, std::uint32_t& value);

  float width = 0.0f;  // the sum of the spans' widths
  UColor colour;       // the colour in effect at the end of the line
};
