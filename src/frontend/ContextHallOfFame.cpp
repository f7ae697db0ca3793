/*
 * Only the title and two buttons are child objects here; the table itself is drawn directly, and
 * getRow builds each row afresh from the configuration in every frame. The tick and the drawing
 * share highlightColour: tickContents sets it from the clock, and getRow gives it to the one row
 * whose index matches the globals' highlighted entry. The screen can be built without the globals,
 * but getRow needs them, so renderContents returns before the first row when they are absent.
 */
#include "frontend/ContextHallOfFame.h"

#include <cmath>

#include "core/TextFormat.h"
#include "frontend/MenuItemBack.h"
#include "frontend/MenuItemButton.h"
#include "frontend/WidgetHelpers.h"
#include "generated/TextKey.h"
#include "render/ContextBlender.h"
#include "render/ContextManager.h"
#include "render/FontQuad.h"
#include "render/Global.h"
#include "render/ScreenRegistry.h"
#include "render/TextAlignFlags.h"
#include "render/TextLabel.h"
#include "runtime/GameConfiguration.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"

namespace {

constexpr UColor WHITE{0xffffffffu};
// Row i stands at 150 - 30 * i, so the first of the ten rows is at 150 and the last at 150 - 270 =
// -120.
constexpr float FIRST_ROW_Y = 150.0f, ROW_HEIGHT = 30.0f;
constexpr float NAME_X = -250.0f, WAVE_X = 100.0f, SCORE_X = 250.0f;
// One full pulse takes 2 * pi / 16 seconds, about 0.39, which makes roughly two and a half pulses
// a second.
constexpr double PULSE_RATE = 16.0;  // radians per second

UString text(int key) { return xaf && xaf->pLanguage ? UString(xaf->pLanguage->getText(key)) : UString(); }

}  // namespace

ContextHallOfFame::ContextHallOfFame() {
  // The main menu pushes this screen with new and keeps no pointer to it, so the screen has to
  // mark itself for deletion.
  bAutoDelete = true;
  if (global) underlay = global->backgroundContext;
  auto* title = new TextLabel(Vector3f(0.0f, static_cast<float>(cornerY), 0.0f), text(HIGHSCORES), &fontLarge(), WHITE);
  title->flags |= TEXT_VCENTRE;
  addChild(title);
  optionsButton = new MenuItemButton(static_cast<float>(cornerX - 128), static_cast<float>(-cornerY), 0.0f,
                                     text(HIGHSCOREOPTIONSDOTS), UString());
  auto* ok =
      new MenuItemBack(static_cast<float>(80 - cornerX), static_cast<float>(-cornerY), 0.0f, text(OK), UString());
  ok->setWidth(CORNER_BUTTON_WIDTH);
  // OK comes first in the navigation order.
  addItem(ok);
  addItem(optionsButton);
}

ContextHallOfFame::~ContextHallOfFame() = default;

void ContextHallOfFame::tickContents(double total, double dt) {
  ContextMenu::tickContents(total, dt);
  // The sine's range of -1 to 1 is mapped to a blend factor of 0 to 1; at time 0 the factor is
  // 0.5, half way between the two colours. Using the total time instead of adding up dt keeps the
  // pulse independent of the frame rate.
  highlightColour.setLerp(PULSE_FROM, PULSE_TO, static_cast<float>(0.5 + 0.5 * std::sin(PULSE_RATE * total)));
  if (optionsButton->bClicked) {
    // The flag is cleared before the push so that one click opens one screen.
    optionsButton->bClicked = false;
    if (global && global->contextManager)
      global->contextManager->push(ScreenRegistry::create(ScreenRegistry::SCORE_OPTIONS));
  }
}

ContextHallOfFame::Row ContextHallOfFame::getRow(std::int32_t i) const {
  const HIGHSCOREENTRY& entry = global->gameConfiguration->highScores.at(static_cast<std::size_t>(i));
  Row row;
  row.name = entry.name.retrieve();
  if (row.name.empty()) row.name = u"...";
  row.wave = entry.wave == WAVE_WON ? text(HIGHSCOREWON) : formatString(u"%d", entry.wave);
  row.score = formatNumber(entry.score);
  // A highlighted index outside the table matches no row, and then every row is white.
  row.colour = i == global->highlightedHighScore ? highlightColour : WHITE;
  return row;
}

void ContextHallOfFame::renderContents() {
  ContextMenu::renderContents();
  if (!global) return;
  const ReadingOrderLayout& layout = sharedState().readingOrderLayout;
  FontQuad& font = fontMedium();
  for (std::int32_t i = 0; i < GameConfiguration::HIGHSCORE_COUNT; ++i) {
    const float y = FIRST_ROW_Y - ROW_HEIGHT * static_cast<float>(i);
    const Row row = getRow(i);
    // Names may hold any character, which only the system font is sure to have.
    font.drawTextAt(NAME_X * layout.layoutSignF, y, 0.0f, row.colour, layout.alignStart | TEXT_GDI, row.name);
    font.drawTextAt(WAVE_X * layout.layoutSignF, y, 0.0f, row.colour, TEXT_RIGHT, row.wave);
    font.drawTextAt(SCORE_X * layout.layoutSignF, y, 0.0f, row.colour, TEXT_RIGHT, row.score);
  }
}
