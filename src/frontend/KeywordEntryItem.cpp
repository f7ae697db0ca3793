/*
 * Keeps a caller's UTF-8 field in step with the edited text: the constructor reads it once, and
 * each store writes it back.
 */
#include "frontend/KeywordEntryItem.h"

KeywordEntryItem::KeywordEntryItem(const Vector3f& position, FixedUTF8String<32>* field, std::int32_t maxLength,
                                   const UString& caption, const UString& hint)
    : TextEntryItem(position.x, position.y, position.z, nullptr, maxLength, caption, hint), field(field) {
  text = field->retrieve();
}

void KeywordEntryItem::storeText() {
  TextEntryItem::storeText();
  field->store(text);
}
