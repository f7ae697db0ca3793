/*
 * Offers three touch settings and shows a description under two of them. The items write straight
 * into the configuration; after each menu tick a click on the control method or the firing mode
 * has both descriptions rebuilt from the values the items show.
 */
#include "frontend/ContextTouchOptions.h"

#include "frontend/MenuItemTextChoice.h"
#include "frontend/WidgetHelpers.h"
#include "generated/TextKey.h"
#include "render/MultiLineLabel.h"
#include "render/TextLabel.h"
#include "runtime/GameConfiguration.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

namespace {

constexpr UColor DESCRIPTION_COLOUR{0xffffffffu};
constexpr float CONTROL_METHOD_Y = 125.0f, FIRING_MODE_Y = 0.0f, SENSITIVITY_Y = -125.0f;
// Each description stands 30 units below its item: 125 - 30 = 95 and 0 - 30 = -30.
constexpr float CONTROL_METHOD_TEXT_Y = 95.0f, FIRING_MODE_TEXT_Y = -30.0f;

}  // namespace

ContextTouchOptions::ContextTouchOptions() : OptionsPage(text(DEVICE_TOUCHSCREEN)) {
  descriptionHolder = new XafBase;
  addChild(descriptionHolder);

  GameConfiguration& config = options();
  controlMethod = new MenuItemTextChoice(0.0f, CONTROL_METHOD_Y, 0.0f, &config.controlMethod, 0, 1, ENUMCONTROLMETHOD0,
                                         text(CONTROLMETHOD), UString());
  addItem(controlMethod);
  firingMode = new MenuItemTextChoice(0.0f, FIRING_MODE_Y, 0.0f, &config.firingMode, 0, 3, ENUMFIRINGMETHOD0,
                                      text(FIRINGMETHOD), UString());
  addItem(firingMode);
  addItem(new MenuItemTextChoice(0.0f, SENSITIVITY_Y, 0.0f, &config.dragSensitivity, 0, 4, IOS_ENUMSENSITIVITY0,
                                 text(IOS_SENSITIVITY), UString()));
  addBackItem();
  // This comes last because it uses the holder and reads both items, which must exist by then.
  updateDescriptions();
}

void ContextTouchOptions::tickContents(double time, double dt) {
  // The menu's tick goes first so that the clicks it registers are seen in the same tick.
  OptionsPage::tickContents(time, dt);
  // A choice clicks on every step of an arrow; one rebuild serves both.
  const bool bChanged = takeClick(controlMethod) || takeClick(firingMode);
  if (bChanged) updateDescriptions();
}

void ContextTouchOptions::updateDescriptions() {
  // The old blocks go before new ones are added, or the texts would pile up. Their separate holder
  // lets them be deleted without touching the menu items.
  descriptionHolder->deleteChildren();
  const std::int32_t width = xaf->pXafGraphics ? xaf->pXafGraphics->screenWidth : 800;
  auto describe = [&](std::int32_t key, float y) {
    TextLabel prototype(Vector3f(0.0f, y, 0.0f), text(key), &fontSmall(), DESCRIPTION_COLOUR);
    prototype.bShadow = false;
    descriptionHolder->addChild(new MultiLineLabel(prototype, width));
  };
  // The item shows a stored value out of range at its nearest bound: so does its description.
  describe(ENUMCONTROLMETHOD0DESC + controlMethod->shownValue(), CONTROL_METHOD_TEXT_Y);
  // The description keys must follow the order of the values: firing mode 2 takes the key two
  // after ENUMFIRINGMETHOD0DESC.
  describe(ENUMFIRINGMETHOD0DESC + firingMode->shownValue(), FIRING_MODE_TEXT_Y);
}
