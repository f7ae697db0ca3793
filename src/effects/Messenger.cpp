/*
 * Turns a message into child objects that time themselves out. setText clears the old children,
 * strips the colour mark-up and passes the rest to the label or the glyph path, so the font,
 * position and animation flag must be set before it is called. tick only watches the child list to
 * learn when the line has ended.
 */
#include "effects/Messenger.h"

#include "core/ErrorManager.h"
#include "effects/MessengerGlyph.h"
#include "render/FontQuad.h"
#include "render/TextAlignFlags.h"
#include "render/TextLabel.h"
#include "render/TextLine.h"
#include "render/TextSpan.h"

namespace {

// The text without its colour mark-up, read (and malformed mark-up dropped and logged) as a text
// line reads it.
UString withoutMarkup(FontQuad& font, const UString& text) {
  if (text.find(FontQuad::MARKUP) == UString::npos) return text;
  const TextLine line(font, TextSpan::DEFAULT_TEXT_COLOUR, text);
  UString shown;
  for (const TextSpan* span : line.getSpans()) shown += span->text;
  return shown;
}

}  // namespace

void Messenger::tick(double time, double dt) {
  XafBase::tick(time, dt);
  // With the flag set, a messenger ticked before it has been given any text is marked deleted too.
  if (bRemoveWhenEmpty && !firstChild) bDeleted = true;
}

void Messenger::setText(const UString& text, double duration) {
  deleteChildren();
  if (text.empty()) return;
  XAF_ASSERT(pFont != nullptr);
  const UString shown = withoutMarkup(*pFont, text);
  // Text made up of mark-up alone ends here, which also keeps showAnimated from dividing by a zero
  // length.
  if (shown.empty()) return;
  if (bAnimated)
    showAnimated(shown, duration);
  else
    showPlain(shown, duration);
}

void Messenger::showPlain(const UString& text, double duration) {
  auto* label = new TextLabel(position, text, pFont, UColor(0xffffffffu));
  label->flags = TEXT_HCENTRE | TEXT_BOTTOM;
  label->bShadow = false;
  // A duration of 3 s gives a label that lives 4 s.
  label->lifetime = duration + PLAIN_EXTRA_TIME;
  label->fadeInTime = PLAIN_FADE_TIME;
  label->fadeOutTime = PLAIN_FADE_TIME;
  addChild(label);
}

void Messenger::showAnimated(const UString& text, double duration) {
  FontQuad& font = *pFont;
  float penX = position.x - 0.5f * font.getTextExtent(false, nullptr, 0, text).width;
  // Ten characters give a step of 0.1 s, so the last one starts at 0.9 s.
  const double step = POP_IN_TIME / static_cast<double>(text.length());
  const auto glyphHeight = static_cast<float>(font.fontHeight);
  for (std::size_t i = 0; i < text.length(); ++i) {
    const FontSymbol& symbol = font.getSymbol(text[i]);
    const double delay = static_cast<double>(i) * step;
    addChild(
        new MessengerGlyph(symbol.pBaseQuad, Vector3f(penX, position.y, position.z), glyphHeight, delay, duration));
    // An accent is a second glyph with the same delay and duration, so it pops up and fades
    // together with its base.
    if (symbol.pAccentQuad) {
      const Vector3f accentAt(penX + static_cast<float>(symbol.accentOffsetX),
                              position.y + static_cast<float>(symbol.accentOffsetY), position.z);
      addChild(new MessengerGlyph(symbol.pAccentQuad, accentAt, glyphHeight, delay, duration));
    }
    penX += static_cast<float>(font.advanceOf(symbol) + symbol.spacing);
  }
}
