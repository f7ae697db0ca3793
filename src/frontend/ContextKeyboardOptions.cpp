/*
 * The editable rows are bound to fields of the game configuration, while the fixed rows pair a
 * disabled item for the caption with a separate label for the value. Their values are read once,
 * when the screen is built. Clicks on the two player buttons are collected after the base tick,
 * and each opens the same screen class with its player number.
 */
#include "frontend/ContextKeyboardOptions.h"

#include "frontend/ContextPlayerKeys.h"
#include "frontend/MenuItemButton.h"
#include "frontend/MenuItemKey.h"
#include "frontend/MenuItemTextChoice.h"
#include "frontend/WidgetHelpers.h"
#include "generated/TextKey.h"
#include "render/TextAlignFlags.h"
#include "render/TextLabel.h"
#include "runtime/GameConfiguration.h"
#include "runtime/Xaf.h"
#include "runtime/XafInput.h"

namespace {

constexpr std::int32_t ROW_WIDTH = 192;
constexpr UColor FIXED_VALUE_COLOUR{0xff800000u};
// The input code whose name the in-game menu row shows: the Escape key.
constexpr std::int32_t ESCAPE_CODE = 1;

}  // namespace

ContextKeyboardOptions::ContextKeyboardOptions() : OptionsPage(text(DEVICE_KEYBOARD)) {
  GameConfiguration& config = options();
  // The limits 0 and 4 give five sensitivity steps, written straight to the configuration.
  auto* sensitivity = new MenuItemTextChoice(0.0f, rows(2), 0.0f, &config.sensitivity, 0, 4, ENUMSENSITIVITY0,
                                             text(SENSITIVITY), text(SENSITIVITYHINT));
  sensitivity->setWidth(ROW_WIDTH);
  addItem(sensitivity);
  auto* chat = new MenuItemKey(0.0f, rows(1), 0.0f, &config.keyChat, text(CONTROLSCHAT), UString());
  chat->setWidth(ROW_WIDTH);
  addItem(chat);

  // The fixed rows are children only: out of navigation, and disabled against clicks.
  auto fixedRow = [this](float y, std::int32_t caption, std::int32_t disabledHint, const UString& value) {
    auto* row = new MenuItem(0.0f, y, 0.0f, text(caption), UString());
    row->setWidth(ROW_WIDTH);
    row->bDisabled = true;
    // A disabled row has its own hint text, so the explanation goes here and the normal hint is
    // left empty.
    row->disabledHint = text(disabledHint);
    addChild(row);
    // The label takes the row's position, so the value is centred on the row; moving the row later
    // would not move the label.
    auto* label = new TextLabel(row->position, value, &fontMedium(), FIXED_VALUE_COLOUR);
    // This assignment replaces the label's flags instead of adding to them, so just the two
    // centring flags remain.
    label->flags = TEXT_HCENTRE | TEXT_VCENTRE;
    label->bShadow = false;
    // Dark red reads on a light plate, not on the row's dark frame.
    label->plateColour = LIGHT_TEXT_PLATE;
    label->plateRimColour = TEXT_PLATE_RIM;
    addChild(label);
  };
  // The key's name comes from the input system's table; without an input system the row still
  // appears, with an empty value.
  fixedRow(0.0f, CONTROLSINGAMEMENU, CONTROLSINGAMEMENUHINT,
           xaf->pXafInput ? xaf->pXafInput->inputNames[ESCAPE_CODE] : UString());
  fixedRow(rows(-1), CONTROLSEMERGENCY, CONTROLSEMERGENCYHINT, text(CONTROLSEMERGENCYCOMBO));

  // Row -2 is left empty to separate the players' buttons from the fixed rows above.
  player1 = new MenuItemButton(0.0f, rows(-3), 0.0f, text(CONTROLS1), UString());
  addItem(player1);
  player2 = new MenuItemButton(0.0f, rows(-4), 0.0f, text(CONTROLS2), UString());
  addItem(player2);
  addBackItem();
}

void ContextKeyboardOptions::tickContents(double time, double dt) {
  OptionsPage::tickContents(time, dt);
  if (takeClick(player1)) pushScreen(new ContextPlayerKeys(1));
  if (takeClick(player2)) pushScreen(new ContextPlayerKeys(2));
}
