/*
 * Turns a table of captions and pointers to configuration arrays into one key row per entry for
 * the given player. Each item receives the address of that player's element, so it works on the
 * live configuration and nothing is copied back on leaving.
 */
#include "frontend/ContextPlayerKeys.h"

#include <array>

#include "core/ErrorManager.h"
#include "frontend/MenuItemKey.h"
#include "generated/TextKey.h"
#include "runtime/GameConfiguration.h"

namespace {

constexpr std::int32_t ROW_WIDTH = 192;

// The rows from the top: caption and the configuration's binding array.
struct KeyRow {
  std::int32_t caption;
  std::array<std::int32_t, GameConfiguration::PLAYERS> GameConfiguration::*binding;
};
constexpr KeyRow ROWS[] = {
    {CONTROLSUP, &GameConfiguration::keyUp},     {CONTROLSDOWN, &GameConfiguration::keyDown},
    {CONTROLSLEFT, &GameConfiguration::keyLeft}, {CONTROLSRIGHT, &GameConfiguration::keyRight},
    {CONTROLSFIRE, &GameConfiguration::keyFire}, {CONTROLSALTFIRE, &GameConfiguration::keyMissile},
};

}  // namespace

ContextPlayerKeys::ContextPlayerKeys(std::int32_t player) : OptionsPage(text(player == 1 ? CONTROLS1 : CONTROLS2)) {
  XAF_ASSERT(player == 1 || player == 2);
  GameConfiguration& config = options();
  float y = rows(3);
  for (const KeyRow& row : ROWS) {
    // Player 1 takes element 0 of the row's array and player 2 element 1, hence the range check
    // above.
    auto* item = new MenuItemKey(0.0f, y, 0.0f, &(config.*row.binding)[static_cast<std::size_t>(player - 1)],
                                 text(row.caption), UString());
    item->setWidth(ROW_WIDTH);
    addItem(item);
    y -= rows(1);
  }
  addBackItem();
}
