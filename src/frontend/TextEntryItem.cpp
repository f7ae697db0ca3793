/*
 * Edits one line of text from the engine's typed character, at most one per tick, while the item
 * is enabled and hovered. Each such tick applies the character, stores the text through a virtual
 * hook, then sets the caret flag that the drawing reads.
 */
#include "frontend/TextEntryItem.h"

#include <cmath>
#include <cstdint>

#include "render/FontQuad.h"
#include "render/TextAlignFlags.h"
#include "runtime/Xaf.h"
#include "runtime/XafInput.h"

namespace {

constexpr char16_t BACKSPACE = 8;
constexpr char16_t CARET = u'_';

UString makeDefaultAllowedCharacters() {
  UString set = u" ";
  for (char16_t c = u'!'; c <= u'}'; ++c) set += c == u'`' ? u'\'' : c;
  return set;
}

}  // namespace

const UString TextEntryItem::DEFAULT_ALLOWED_CHARACTERS = makeDefaultAllowedCharacters();

TextEntryItem::TextEntryItem(float x, float y, float z, UString* target, std::int32_t maxLength, const UString& caption,
                             const UString& hint)
    : MenuItem(x, y, z, caption, hint), text(target ? *target : UString()), maxLength(maxLength), target(target) {}

void TextEntryItem::tick(double time, double dt) {
  MenuItem::tick(time, dt);
  if (bDisabled || !bHovered) {
    // Without this, a field left during the caret's lit phase would keep showing it.
    bCaretVisible = false;
    return;
  }
  const char16_t c = xaf->pXafInput->typedChar;
  if (c == BACKSPACE) {
    if (!text.empty()) text.pop_back();
  } else if (c != 0) {
    // The signed comparison makes a zero or negative maxLength refuse every character; a longer
    // initial text is kept but cannot grow.
    if (static_cast<std::int64_t>(text.size()) < maxLength && allowedCharacters.find(c) != UString::npos) text += c;
    onCharacterTyped();
  }
  // Runs even without typing, so a change made to the bound string elsewhere is overwritten.
  storeText();
  // On for an eighth of a second, off for the next.
  bCaretVisible = static_cast<std::int64_t>(std::floor(time * 8.0)) % 2 == 0;
}

void TextEntryItem::storeText() {
  if (target && target != &text) *target = text;
}

void TextEntryItem::renderValue(float x, float y, float z) {
  const UString shown = text + CARET;
  const float textScale = getCaptionScale(shown);
  // A scaled width of 101 gives 50, not 50.5.
  const float halfWidth = std::trunc(font->getTextExtent(false, nullptr, 0, shown).width * textScale * 0.5f);
  Renderable drawn;
  const Vector3f at(x - halfWidth, y, z);
  const Vector3f drawnScale = scale * textScale;
  drawn.setPlacement(nullptr, &at, &rotation, &drawnScale);
  drawn.color = currentColour;
  font->drawText(drawn, TEXT_VCENTRE | TEXT_LEFT, bCaretVisible ? shown : text);
}
