#pragma once
// The text field of a friends game's keyword: a text entry item whose every edit goes straight
// into the 32-byte UTF-8 keyword field of the game configuration, so the field always holds what
// the player sees.

#include <cstdint>

#include "core/FixedUTF8String.h"
#include "frontend/TextEntryItem.h"

class KeywordEntryItem : public TextEntryItem {
 public:
  // The default characters, no bound string; the text starts as the field's content.
  KeywordEntryItem(const Vector3f& position, FixedUTF8String<32>* field, std::int32_t maxLength, const UString& caption,
                   const UString& hint);

  // The entry item's store, then the text into the field.
  void storeText() override;

  FixedUTF8String<32>* field;  // not owned
};
