#pragma once
// The one-line text field of the menus. It takes typed characters only while the pointer is on it
// (a mouse over it, or keyboard navigation that put the pointer there), shows the text with a
// caret blinking at 4 Hz, and copies the text into a bound string on every tick it is hovered.
// The text and caret are centred as if the caret always showed, so the text never shifts when it
// blinks; a long text shrinks to fit the frame.

#include <cstdint>

#include "frontend/MenuItem.h"

class TextEntryItem : public MenuItem {
 public:
  // The printable ASCII characters from the space to '}' without the grave accent and the tilde;
  // the grave accent's place holds a second apostrophe, which keeps the set at 94 characters.
  static const UString DEFAULT_ALLOWED_CHARACTERS;

  // The 256-wide edit box; the text starts as a copy of *target (empty without one).
  TextEntryItem(float x, float y, float z, UString* target, std::int32_t maxLength, const UString& caption,
                const UString& hint);

  // The item's tick; then, while enabled and hovered, the typed character, the store and the caret.
  void tick(double time, double dt) override;
  // The text, then the caret while it shows, centred as the text with a caret would be.
  void renderValue(float x, float y, float z) override;

  // --- virtual operations added ---
  // After every typed character but backspace, taken or refused; nothing here.
  virtual void onCharacterTyped() {}
  // Copies the text into the bound string; called on each enabled, hovered tick.
  virtual void storeText();

  // --- fields, in their documented order ---
  UString allowedCharacters = DEFAULT_ALLOWED_CHARACTERS;
  UString text;
  std::int32_t maxLength;
  UString* target;  // not owned; may be null
  bool bCaretVisible = false;
};
