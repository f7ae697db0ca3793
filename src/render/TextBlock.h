#pragma once
// A text word-wrapped to a maximum width into TextLine children, top line first. Lines break at
// spaces and are forced at '|'; a word wider than the maximum stands alone on its line, uncut. The
// colour in effect at the end of a line starts the next one. In a right-to-left language the lines
// are taken from the end of the text.
//
// The wrap measures in raw font pixels while the lines' widths are scaled; they agree at scale 1.

#include <vector>

#include "core/UString.h"
#include "core/XafBase.h"

class FontQuad;
class TextLine;

class TextBlock : public XafBase {
 public:
  static constexpr char16_t FORCED_BREAK = u'|';

  // lineHeight below 0: the font's fontHeight. The reading order is the current language's. An
  // empty text gives one empty line and a block of 0 × 0.
  TextBlock(FontQuad& font, float maxWidth, float lineHeight, const UString& text);

  // The lines, top first.
  std::vector<TextLine*> getLines() const;

  float width = 0.0f;   // the widest line's width
  float height = 0.0f;  // lineHeight × (lines − 1) + the font's fontHeight
  float lineHeight = 0.0f;

 private:
  // The index of the break character of the next line of rest.
  static std::size_t findBreak(FontQuad& font, float maxWidth, const UString& rest, bool bRightToLeft);
};
