/*
 * Gives the option screens their common frame and a few helpers. The constructor sets up underlay
 * and title, the derived constructor then adds its rows, and the helpers cover polling clicks,
 * opening further screens and reaching texts and settings.
 */
#include "frontend/OptionsPage.h"

#include "frontend/MenuItemBack.h"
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

constexpr UColor TITLE_COLOUR{0xffffffffu};

}  // namespace

OptionsPage::OptionsPage(const UString& title) {
  bAutoDelete = true;
  // Without the global object the page is still built, just with no underlay.
  if (global) underlay = global->backgroundContext;
  auto* label = new TextLabel(Vector3f(0.0f, static_cast<float>(cornerY), 0.0f), title, &fontLarge(), TITLE_COLOUR);
  label->flags |= TEXT_VCENTRE;
  addChild(label);
}

void OptionsPage::addBackItem() {
  auto* back =
      new MenuItemBack(static_cast<float>(80 - cornerX), static_cast<float>(-cornerY), 0.0f, text(BACK), UString());
  back->setWidth(CORNER_BUTTON_WIDTH);
  addItem(back);
}

bool OptionsPage::takeClick(MenuItem* item) {
  if (!item || !item->bClicked) return false;
  // Clearing the flag makes one click count once: a second call returns false until the item is
  // clicked again.
  item->bClicked = false;
  return true;
}

void OptionsPage::pushScreen(Context* screen) { global->contextManager->push(screen); }

UString OptionsPage::text(std::int32_t key) {
  return xaf && xaf->pLanguage ? UString(xaf->pLanguage->getText(key)) : UString();
}

// Gives the live object, so an edit takes hold without a separate save into it. Unlike text, this
// needs global to exist.
GameConfiguration& OptionsPage::options() { return *global->gameConfiguration; }
