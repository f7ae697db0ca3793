/*
 * The constructor walks the text once, with pos at the first character not yet handled. The run
 * before each mark becomes a span in the current colour, then the mark-up may change the colour
 * for what follows. The colour left at the end stays in the field, where TextBlock picks it up for
 * its next line.
 */
#include "render/TextLine.h"

#include <cstdio>

#include "core/Logger.h"
#include "render/FontQuad.h"
#include "render/TextSpan.h"

namespace {

// The mark-up as the log shows it: control characters would garble the line.
UString printable(UString text) {
  for (char16_t& c : text)
    if (c < 0x20) c = u'?';
  return text;
}

}  // namespace

bool TextLine::readMarkup(const UString& markup, std::uint32_t& value) {
  if (markup.size() != FontQuad::MARKUP_LENGTH) return false;
  // The standard formatted-input rules on a narrow copy; a character outside ASCII reads as none
  // of the format's characters.
  char narrow[FontQuad::MARKUP_LENGTH + 1] = {};
  for (std::size_t i = 0; i < markup.size(); ++i)
    narrow[i] = markup[i] < 0x80 && markup[i] != 0 ? char(markup[i]) : '?';
  unsigned int read = 0;
  if (std::sscanf(narrow, "{%08x}", &read) != 1) return false;
  value = read;
  return true;
}

TextLine::TextLine(FontQuad& font, UColor startColour, const UString& text) : colour(startColour) {
  if (text.empty()) {
    addChild(new TextSpan(font, colour, text));
    return;
  }
  std::size_t pos = 0;
  bool bLogged = false;
  while (pos < text.size()) {
    const std::size_t mark = text.find(FontQuad::MARKUP, pos);
    const std::size_t end = mark == UString::npos ? text.size() : mark;
    // Nothing is added for an empty run, so neighbouring mark-ups leave no empty spans.
    if (end > pos) addChild(new TextSpan(font, colour, text.substr(pos, end - pos)));
    if (mark == UString::npos) break;
    const UString markup = text.substr(mark + 1, FontQuad::MARKUP_LENGTH);
    // substr returns fewer characters at the end of the text, so advancing by the actual size
    // keeps pos within it.
    pos = mark + 1 + markup.size();
    std::uint32_t value = 0;
    if (readMarkup(markup, value)) {
      // "{00ff00}" reads as 0x00FF00 and becomes 0xFF00FF00. The value 1 is tested first, because
      // adding the alpha would make it an ordinary near-black.
      colour = value == 1 ? TextSpan::DEFAULT_TEXT_COLOUR : UColor(value | 0xFF000000u);
    } else if (!bLogged) {
      bLogged = true;
      XAF_LOG(u"Dropped the colour mark-up '" + printable(markup) + u"' of line '" + printable(text) + u"'");
    }
  }
  for (TextSpan* span : getSpans()) width += span->width;
}

std::vector<TextSpan*> TextLine::getSpans() const {
  std::vector<TextSpan*> spans;
  for (BasicLink* child = firstChild; child; child = child->next) spans.push_back(static_cast<TextSpan*>(child));
  return spans;
}
