/*
 * The constructor makes a flag for each available language, places them all on the grid and only
 * then moves the pointer away. Both the flags and the automatic detection identify a language by
 * the ISO code stored in its own texts. The two lookups fail differently: an unknown system
 * language falls back to index 0, but an available language without a flag is fatal.
 */
#include "frontend/ContextLanguageSelect.h"

#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/PlatformUtils.h"
#include "core/TextFormat.h"
#include "frontend/LanguageFlag.h"
#include "generated/TextKey.h"
#include "language/Language.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"
#include "runtime/XafInput.h"

namespace {

constexpr UColor CLEAR_COLOUR{0xff001030u};
constexpr std::int32_t CELL = 100;
// Where the pointer waits, as fractions of the screen from its centre.
constexpr float POINTER_PARK_X = 0.4f, POINTER_PARK_Y = -0.4f;

// The engine's table is always the Language its build step made.
const Language& texts() {
  XAF_ASSERT(xaf && xaf->pLanguage);
  // The cast is unchecked, so it holds only while the engine's table really is a Language.
  return static_cast<const Language&>(*xaf->pLanguage);
}

float screenWidth() { return static_cast<float>(xaf->pXafGraphics ? xaf->pXafGraphics->screenWidth : 800); }
float screenHeight() { return static_cast<float>(xaf->pXafGraphics ? xaf->pXafGraphics->screenHeight : 480); }

}  // namespace

ContextLanguageSelect::ContextLanguageSelect() {
  bAutoDelete = true;
  bClosable = false;
  bHideFrameRate = true;
  clearColor = CLEAR_COLOUR;
  const Language& table = texts();
  for (std::int32_t language = 0; language < TextTable::LANGUAGECOUNT; ++language) {
    if (!table.isLanguageAvailable(language)) continue;
    // A language made available also needs its code in isoFlagCodes, or building this screen ends
    // the program.
    addItem(new LanguageFlag(language, isoCode2skinIndex(table.getText(language, LANGUAGEISOCODE))));
  }
  layOutFlags();
  // The wheel total stays where it is: a change of it would read as a pointer move.
  XafInput& input = *xaf->pXafInput;
  // On an 800 by 480 screen this is the point (320, -192) from the centre, converted because the
  // input system works in pointer coordinates.
  const Vector3f park = worldToPointer(Vector3f(POINTER_PARK_X * screenWidth(), POINTER_PARK_Y * screenHeight(), 0.0f));
  input.setMousePosition(park.x, park.y, input.pointerPosition.z);
}

void ContextLanguageSelect::layOutFlags() {
  std::int32_t count = 0;
  for (BasicLink* link = firstChild; link; link = link->next) ++count;
  // Ten flags give 10 * 100 / 400 + 1 = 3 columns and, rounded up, 4 rows. The columns then stand
  // at x = -100, 0 and 100, and the rows at y = 150, 50, -50 and -150.
  const std::int32_t columns = count * CELL / 400 + 1;
  const std::int32_t rows = (count + columns - 1) / columns;
  const std::int32_t x0 = (columns * CELL - CELL) / 2;
  std::int32_t y = (rows * CELL - CELL) / 2;
  std::int32_t column = 0;
  for (BasicLink* link = firstChild; link; link = link->next) {
    // This cast relies on flags being the screen's only children, so any other child would have to
    // be added after the layout.
    auto* flag = static_cast<LanguageFlag*>(link);
    flag->setPosition(static_cast<float>(column * CELL - x0), static_cast<float>(y), 0.0f);
    if (++column == columns) {
      column = 0;
      y -= CELL;
    }
  }
}

std::int32_t ContextLanguageSelect::autodetectLanguage() {
  const UString code = getSystemLanguageCode();
  XAF_LOG(formatString(u"Trying to autodetect system language '%s'...", code));
  const Language& table = texts();
  for (std::int32_t language = 0; language < TextTable::LANGUAGECOUNT; ++language) {
    // The code is read from the candidate language's texts, not from those of the current
    // language.
    if (table.isLanguageAvailable(language) && code == table.getText(language, LANGUAGEISOCODE)) {
      XAF_LOG(u"Found match.");
      return language;
    }
  }
  XAF_LOG(u"Not found.");
  return 0;
}

std::int32_t ContextLanguageSelect::isoCode2skinIndex(const UString& code) {
  for (std::size_t skin = 0; skin < isoFlagCodes.size(); ++skin)
    if (code == isoFlagCodes[skin]) return static_cast<std::int32_t>(skin);
  // The fatal error does not return, which is why no index follows for an unknown code.
  XAF_FATAL(formatString(u"Could not find flag for ISO code '%s'", code));
}
