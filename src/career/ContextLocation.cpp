/*
 * Lets the player choose a location, by country or by a point on the map, and writes it straight
 * into the game configuration. The selector edits the configured country in place, while the tick
 * turns a press on the map into a location. After either one the pin is moved to match, and Finish
 * closes the page.
 */
#include "career/ContextLocation.h"

#include "career/MenuItemCountry.h"
#include "career/WorldMap.h"
#include "frontend/MenuItemBack.h"
#include "frontend/MenuItemButton.h"
#include "frontend/MessageViewer.h"
#include "frontend/WidgetHelpers.h"
#include "generated/TextKey.h"
#include "render/ContextBlender.h"
#include "render/FontQuad.h"
#include "render/Global.h"
#include "render/NamedResources.h"
#include "runtime/GameConfiguration.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"
#include "runtime/XafInput.h"

namespace {

constexpr float MAP_SCALE = 0.8f;

UString text(int key) { return UString(xaf->pLanguage->getText(key)); }
GameConfiguration& configuration() { return *global->gameConfiguration; }

}  // namespace

ContextLocation::ContextLocation() {
  bAutoDelete = true;
  underlay = global->backgroundContext;
  const auto top = static_cast<float>(cornerY);
  countrySelector = new MenuItemCountry(0.0f, top, 0.0f, &configuration().country, text(SELECTYOURCOUNTRY),
                                        text(SELECTYOURCOUNTRYHINT));
  addItem(countrySelector);
  worldMap = new WorldMap(Vector3f(), MAP_SCALE, 0);
  worldMap->setLocation(configuration().location);
  addChild(worldMap);
  crosshair = new Renderable;
  crosshair->setSkin(findSkin(u"crosshair:0"));
  // Shown only once the pointer is found over the map.
  crosshair->bHidden = true;
  addChild(crosshair);
  hints = new MessageViewer;
  hints->font = &fontSmall();
  const auto lineHeight = static_cast<float>(hints->font->fontHeight);
  hints->lineSpacing = -lineHeight;
  // Starts two line heights above the bottom row, which leaves room for the two hints added below.
  hints->position = Vector3f(0.0f, 2.0f * lineHeight - top, 0.0f);
  // White reads on a dark plate, not on the map's light ice and land.
  hints->plateColour = DARK_TEXT_PLATE;
  hints->addMessage(text(WORLDMAPHINT1));
  hints->addMessage(text(WORLDMAPHINT2));
  addChild(hints);
  finishButton = addCornerButtons(text(CANCEL), text(FINISH));
}

bool ContextLocation::isPointerOverMap() const {
  return worldMap->isPointInside(Vector3f(pointerPos.x, pointerPos.y, 0.0f));
}

void ContextLocation::tickContents(double time, double dt) {
  GameConfiguration& config = configuration();
  // The default location has z = -1, and 1 > 0.9999 keeps Finish disabled; z = -0.5 gives 0.5 and
  // frees it. The test runs before the input is handled, so a point picked on the map in this tick
  // frees Finish in the next.
  finishButton->bDisabled = -config.location.z > UNCHOSEN_MIN_DEPTH;
  ContextMenu::tickContents(time, dt);

  const bool bOverMap = isPointerOverMap();
  // The pointer and the crosshair take turns: one of them is shown, never both.
  bShowPointer = !bOverMap;
  crosshair->bHidden = !bOverMap;
  crosshair->setPosition(pointerPos.x, pointerPos.y, 0.0f);

  if (bOverMap && xaf->pXafInput->isAnyContactPressed()) {
    config.location = worldMap->locationAt(Vector3f(pointerPos.x, pointerPos.y, 0.0f));
    worldMap->setLocation(config.location);
  }
  if (countrySelector->bClicked) {
    countrySelector->bClicked = false;
    // The selector has stored the country's location already.
    worldMap->setLocation(config.location);
  }
  if (finishButton->bClicked) {
    finishButton->bClicked = false;
    bFinished = true;
    // ContextErrorReport reads this flag to enable its Next button and to decide whether to remove
    // the crash files.
    config.bNetworkSetUp = true;
  }
}
