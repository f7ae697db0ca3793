/*
 * The detail choice is bound to the configuration's own field, with 0 and 1 as its limits. The
 * advanced button is kept in a member because each tick polls it: the base tick runs first, then a
 * pending click is taken and opens the next screen.
 */
#include "frontend/ContextGraphicsOptions.h"

#include "frontend/ContextAdvancedOptions.h"
#include "frontend/MenuItemButton.h"
#include "frontend/MenuItemTextChoice.h"
#include "generated/TextKey.h"
#include "runtime/GameConfiguration.h"

ContextGraphicsOptions::ContextGraphicsOptions() : OptionsPage(text(GRAPHICS)) {
  addItem(
      new MenuItemTextChoice(0.0f, 0.0f, 0.0f, &options().detail, 0, 1, ENUMDETAIL0, text(DETAIL), text(DETAILHINT)));
  advanced = new MenuItemButton(static_cast<float>(cornerX - 128), static_cast<float>(-cornerY), 0.0f,
                                text(ADVANCEDOPTIONS), UString());
  addItem(advanced);
  addBackItem();
}

void ContextGraphicsOptions::tickContents(double time, double dt) {
  OptionsPage::tickContents(time, dt);
  if (takeClick(advanced)) pushScreen(new ContextAdvancedOptions);
}
