#pragma once
// The language selection: a screen of national flags, one per language the configuration allows,
// in language order on a centred grid. It has no title, no Back item and no underlay, and Escape
// and the joystick back buttons do not close it: only a flag ends it, storing its language in the
// engine's defaultLanguage. The loading screen pushes it when the user asked to choose again
// (defaultLanguage -1) and asks autodetectLanguage instead on a first start (-2).
//
// Arrow keys and joysticks move between the flags and Enter clicks one, through the menu's own
// navigation; the screen keeps ContextMenu's operations as they are.

#include <array>
#include <cstdint>

#include "core/UString.h"
#include "frontend/ContextMenu.h"

class ContextLanguageSelect : public ContextMenu {
 public:
  // The ISO-639 codes of the flags, in the order of the skins of the texture "languageFlags".
  static constexpr std::array<const char16_t*, 15> isoFlagCodes = {
      u"en", u"fr", u"de", u"it", u"es", u"ru", u"he", u"el", u"pl", u"ro", u"pt", u"ja", u"ko", u"cs", u"nl"};

  // The flags of the allowed languages on their grid, and the pointer parked near the lower right
  // corner, away from them; deleted by the root context when done.
  ContextLanguageSelect();

  // The first allowed language whose ISO code is the system's (exactly, case and all), or 0
  // (English); logs the attempt and its outcome.
  static std::int32_t autodetectLanguage();
  // The skin index of the code's flag; a code without a flag ends the program.
  static std::int32_t isoCode2skinIndex(const UString& code);

 private:
  // Centres the flags on a grid of 100-unit cells, a column more for every four flags; a short
  // last row starts at the left column.
  void layOutFlags();
};
