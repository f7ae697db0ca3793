/*
 * Both check boxes are given pointers to flags in the game configuration, so the configuration has
 * to outlive the screen and no values are copied back.
 */
#include "frontend/ContextGameplayOptions.h"

#include "frontend/MenuItemCheckbox.h"
#include "generated/TextKey.h"
#include "runtime/GameConfiguration.h"

ContextGameplayOptions::ContextGameplayOptions() : OptionsPage(text(GAMEPLAY)) {
  GameConfiguration& config = options();
  addItem(new MenuItemCheckbox(0.0f, 0.0f, 0.0f, &config.bInGameHelp, text(TUTORIAL), text(TUTORIALHINT)));
  addItem(new MenuItemCheckbox(0.0f, rows(-1), 0.0f, &config.bAllowCheats, text(ALLOWCHEATS), text(ALLOWCHEATSHINT)));
  addBackItem();
}
