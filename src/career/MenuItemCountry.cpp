/*
 * Lets the player choose a country by stepping or by typing a letter, and copies the choice into
 * the game configuration. The selected value is a position in the sort order, which
 * countryAtPosition turns into a table entry for both display and storage. Each tick runs the base
 * choice first, then the letter jump, then the store, so a change is stored in the same tick.
 */
#include "career/MenuItemCountry.h"

#include <string>

#include "career/CountryTable.h"
#include "core/TextFormat.h"
#include "core/TextUtils.h"
#include "render/Global.h"
#include "runtime/GameConfiguration.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"
#include "runtime/XafInput.h"

namespace {

char16_t lowerCase(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

}  // namespace

MenuItemCountry::MenuItemCountry(float x, float y, float z, std::int32_t* country, const UString& caption,
                                 const UString& hint)
    : MenuItemChoice(x, y, z, country, 0, COUNTRY_COUNT - 1, 1, caption, hint) {
  setWidth(WIDTH);
  rebuildCountrySortOrder();
}

const Country& MenuItemCountry::getSelectedCountry() const { return countryAtPosition(shownValue()); }

void MenuItemCountry::jumpToLetter(char16_t c) {
  const std::int32_t current = shownValue();
  // Starting one past the shown position makes repeated typing of a letter cycle through its
  // countries. From 240 the search goes on at 0, and it ends on returning to the start.
  for (std::int32_t p = current == maximum ? minimum : current + 1; p != current; p = p == maximum ? minimum : p + 1) {
    if (lowerCase(countryAtPosition(p).code[0]) == c) {
      *value = p;
      return;
    }
  }
}

void MenuItemCountry::tick(double time, double dt) {
  MenuItemChoice::tick(time, dt);
  const char16_t typed = xaf->pXafInput->typedChar;
  if (bHovered && typed != 0) {
    jumpToLetter(typed);
    // Even a character that matches nothing confirms the shown country.
    bClicked = true;
  }
  if (!bClicked || !global) return;
  GameConfiguration& configuration = *global->gameConfiguration;
  // Looked up after the jump, so the code and location stored belong to the new position.
  const Country& country = getSelectedCountry();
  // Exactly the code's two bytes: the field has no room for a terminator.
  const std::string code = toUtf8(country.code);
  configuration.countryCode = {code[0], code[1]};
  configuration.location = countryToLocation(country);
}

UString MenuItemCountry::getValueText() const {
  const Country& country = getSelectedCountry();
  // Names are keyed by table index, not by sort position; the pointer difference recovers that
  // index and relies on the reference pointing into countryTable itself.
  const std::int32_t index = static_cast<std::int32_t>(&country - countryTable.data());
  return formatString(u"%s (%s)", UString(country.code), UString(xaf->pLanguage->getText(countryNameKey(index))));
}

void MenuItemCountry::renderValue(float x, float y, float z) {
  const UString text = getValueText();
  // The longest names shrink to fit the frame.
  drawValueText(Vector3f(x, y, z), text, scale * getCaptionScale(text));
}
