/*
 * The constructor asks findBreak for the next break, cuts that piece off rest and makes a TextLine
 * of it, until rest is empty. One space is added at the end where the cutting finishes, so the
 * last piece has a break character too. Each cut removes at least that character, which is why the
 * loop ends.
 */
#include "render/TextBlock.h"

#include <algorithm>

#include "render/FontQuad.h"
#include "render/TextLine.h"
#include "render/TextSpan.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"

namespace {

constexpr std::size_t NONE = UString::npos;

}  // namespace

std::size_t TextBlock::findBreak(FontQuad& font, float maxWidth, const UString& rest, bool bRightToLeft) {
  // A candidate is kept while the line up to it fits; pieces are measured without their mark-up.
  std::size_t lastFitting = NONE;
  std::size_t previous = NONE;
  for (;;) {
    std::size_t candidate = NONE;
    bool bForced = false;
    if (!bRightToLeft) {
      const std::size_t from = previous == NONE ? 0 : previous + 1;
      const std::size_t bar = rest.find(FORCED_BREAK, from);
      const std::size_t space = rest.find(u' ', from);
      bForced = bar != NONE && (space == NONE || bar < space);
      candidate = bForced ? bar : space;
      // Past the last candidate: the last character, which is the space added to the text.
      if (candidate == NONE) return rest.size() - 1;
    } else {
      // The added space is at index 0, so once it has fitted all of rest is one line; this also
      // keeps previous - 1 from wrapping round.
      if (previous == 0) return 0;
      const std::size_t from = previous == NONE ? rest.size() - 1 : previous - 1;
      const std::size_t bar = rest.rfind(FORCED_BREAK, from);
      const std::size_t space = rest.rfind(u' ', from);
      bForced = bar != NONE && (space == NONE || bar > space);
      candidate = bForced ? bar : space;
      if (candidate == NONE) return 0;
    }
    const UString piece = bRightToLeft ? rest.substr(candidate + 1) : rest.substr(0, candidate);
    const float pieceWidth = static_cast<float>(font.measureMarkedRaw(piece).width);
    // Width is tested before bForced, so a bar that lies too far along gives way to an earlier
    // space: in "aa bb|cc " with room for "aa" the break is at 2, and the bar is met again by the
    // next call.
    if (pieceWidth > maxWidth) {
      // The previous fitting candidate when it leaves something on the line; otherwise this one,
      // so that a word wider than the line stands alone on it.
      const bool bUsable = lastFitting != NONE && (bRightToLeft ? lastFitting + 1 < rest.size() : lastFitting >= 1);
      return bUsable ? lastFitting : candidate;
    }
    if (bForced) return candidate;
    lastFitting = candidate;
    previous = candidate;
  }
}

TextBlock::TextBlock(FontQuad& font, float maxWidth, float lineHeightIn, const UString& text)
    : lineHeight(lineHeightIn < 0.0f ? static_cast<float>(font.fontHeight) : lineHeightIn) {
  if (text.empty()) {
    addChild(new TextLine(font, TextSpan::DEFAULT_TEXT_COLOUR, text));
    return;
  }
  const bool bRightToLeft = xaf && xaf->pLanguage && xaf->pLanguage->rtl != 0;
  // With room for one word, " ab cd" breaks at 3: the line is "cd" and rest becomes " ab".
  UString rest = bRightToLeft ? u" " + text : text + u" ";
  UColor colour = TextSpan::DEFAULT_TEXT_COLOUR;
  std::int32_t lineCount = 0;
  while (!rest.empty()) {
    const std::size_t at = findBreak(font, maxWidth, rest, bRightToLeft);
    UString line;
    if (bRightToLeft) {
      line = rest.substr(at + 1);
      rest.resize(at);
    } else {
      line = rest.substr(0, at);
      rest.erase(0, at + 1);
    }
    auto* made = new TextLine(font, colour, line);
    addChild(made);
    colour = made->colour;
    width = std::max(width, made->width);
    ++lineCount;
  }
  // Three lines with lineHeight 10 and a font height of 12 give 2 × 10 + 12 = 32.
  height = lineHeight * static_cast<float>(lineCount - 1) + static_cast<float>(font.fontHeight);
}

std::vector<TextLine*> TextBlock::getLines() const {
  std::vector<TextLine*> lines;
  // The cast is unchecked, so nothing but TextLine objects may be added as children.
  for (BasicLink* child = firstChild; child; child = child->next) lines.push_back(static_cast<TextLine*>(child));
  return lines;
}
