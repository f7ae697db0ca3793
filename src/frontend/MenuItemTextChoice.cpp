/*
 * Turns the clamped value of a choice into a text and draws it. Each constructor fills one text
 * source and leaves the other at its default, and getValueText tells them apart by that.
 */
#include "frontend/MenuItemTextChoice.h"

#include "runtime/TextTable.h"
#include "runtime/Xaf.h"

MenuItemTextChoice::MenuItemTextChoice(float x, float y, float z, std::int32_t* value, std::int32_t minimum,
                                       std::int32_t maximum, std::int32_t textBase, const UString& caption,
                                       const UString& hint)
    : MenuItemChoice(x, y, z, value, minimum, maximum, 1, caption, hint), textBase(textBase) {}

MenuItemTextChoice::MenuItemTextChoice(float x, float y, float z, std::int32_t* value, std::int32_t minimum,
                                       std::int32_t maximum, const std::vector<UString>* strings,
                                       const UString& caption, const UString& hint)
    : MenuItemChoice(x, y, z, value, minimum, maximum, 1, caption, hint), strings(strings) {}

UString MenuItemTextChoice::getValueText() const {
  const std::int32_t shown = shownValue();
  // A nonzero base wins over the list: base 100 with shown value 2 reads key 102.
  if (textBase != 0) return xaf->pLanguage->getReceivedText(textBase + shown);
  if (strings && shown >= 0 && static_cast<std::size_t>(shown) < strings->size())
    return (*strings)[static_cast<std::size_t>(shown)];
  return UString();
}

void MenuItemTextChoice::renderValue(float x, float y, float z) {
  const UString text = getValueText();
  // The fitting factor multiplies the item's own scale, so a scaled item keeps its proportions.
  drawValueText(Vector3f(x, y, z), text, scale * getCaptionScale(text));
}
