/*
 * Builds a menu page whose items are bound by pointer to fields of the game configuration, and
 * keeps the player limit in step with the connection type. The constructor and every change of
 * type go through updateMaxPlayers, which sets both the stored count and the upper bound of the
 * players item. Each tick runs the base menu first, then consumes the click flags of the type item
 * and of Next.
 */
#include "career/ContextNetworkConfiguration.h"

#include <algorithm>

#include "career/ContextLocation.h"
#include "career/MenuItemCountry.h"
#include "frontend/MenuItemBack.h"
#include "frontend/MenuItemButton.h"
#include "frontend/MenuItemTextChoice.h"
#include "frontend/WidgetHelpers.h"
#include "generated/TextKey.h"
#include "render/ContextBlender.h"
#include "render/ContextManager.h"
#include "render/Global.h"
#include "render/TextAlignFlags.h"
#include "render/TextLabel.h"
#include "runtime/GameConfiguration.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"

namespace {

constexpr UColor WHITE{0xffffffffu};
constexpr std::int32_t MIN_PLAYERS = 2, MAX_PLAYERS = 4;
constexpr float COUNTRY_X = 128.0f;

UString text(int key) { return UString(xaf->pLanguage->getText(key)); }
GameConfiguration& configuration() { return *global->gameConfiguration; }

}  // namespace

ContextNetworkConfiguration::ContextNetworkConfiguration() {
  bAutoDelete = true;
  underlay = global->backgroundContext;
  GameConfiguration& config = configuration();
  const auto top = static_cast<float>(cornerY);
  const auto spacing = static_cast<float>(itemSpacing);
  auto* title = new TextLabel(Vector3f(0.0f, top, 0.0f), text(NETCONFIGTITLE), &fontLarge(), WHITE);
  title->flags |= TEXT_VCENTRE;
  addChild(title);
  // The choice runs from 0 to the table's size minus one, here 3, so the stored value can serve
  // directly as an index into maxPlayersForConnection.
  connectionTypeItem =
      new MenuItemTextChoice(0.0f, 2.0f * spacing, 0.0f, &config.connectionType, 0,
                             static_cast<std::int32_t>(maxPlayersForConnection.size()) - 1, ENUMNETCONNECTIONTYPE0,
                             text(NETCONFIGCONNECTION), text(NETCONFIGCONNECTIONHINT));
  addItem(connectionTypeItem);
  maxPlayersItem = new MenuItemChoice(0.0f, spacing, 0.0f, &config.maxPlayers, MIN_PLAYERS, MAX_PLAYERS, 1,
                                      text(NETCONFIGMAXPLAYERS), text(NETCONFIGMAXPLAYERSHINT));
  addItem(maxPlayersItem);
  // Has to come after maxPlayersItem exists, because the call writes its maximum. It also replaces
  // the stored player count: with type 1 the page opens on 3, whatever was saved before.
  updateMaxPlayers();
  countrySelector = new MenuItemCountry(COUNTRY_X, -spacing, 0.0f, &config.country, text(SELECTYOURCOUNTRY),
                                        text(SELECTYOURCOUNTRYHINT));
  addItem(countrySelector);
  nextButton = addCornerButtons(text(CANCEL), text(NEXT));
}

void ContextNetworkConfiguration::updateMaxPlayers() {
  GameConfiguration& config = configuration();
  // The type is kept in range by the configuration's loader; the item shows the nearest bound of
  // anything else, and so does this.
  const std::int32_t type =
      std::clamp<std::int32_t>(config.connectionType, 0, static_cast<std::int32_t>(maxPlayersForConnection.size()) - 1);
  // A stored type of 7 is clamped to 3 and gives 4 players; type 0 gives 2, which equals
  // MIN_PLAYERS and leaves a single choice.
  config.maxPlayers = maxPlayersForConnection[static_cast<std::size_t>(type)];
  maxPlayersItem->maximum = config.maxPlayers;
}

void ContextNetworkConfiguration::tickContents(double time, double dt) {
  ContextMenu::tickContents(time, dt);
  if (connectionTypeItem->bClicked) {
    // Left set, the flag would put the count back to the maximum on each tick, and a lower number
    // of players could not be kept.
    connectionTypeItem->bClicked = false;
    updateMaxPlayers();
  }
  if (nextButton->bClicked) {
    nextButton->bClicked = false;
    bFinished = true;
    global->contextManager->push(new ContextLocation);
  }
}
