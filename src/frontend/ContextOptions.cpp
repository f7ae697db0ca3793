/*
 * Lays out a column of buttons and, each tick, turns their clicks into new screens or an engine
 * restart. The constructor keeps a pointer to each button so that tickContents can test it after
 * the base tick has updated the items.
 */
#include "frontend/ContextOptions.h"

#include "frontend/ContextControls.h"
#include "frontend/ContextGameplayOptions.h"
#include "frontend/ContextGraphicsOptions.h"
#include "frontend/ContextHelp.h"
#include "frontend/ContextSoundOptions.h"
#include "frontend/MenuItemButton.h"
#include "generated/TextKey.h"
#include "render/ScreenRegistry.h"
#include "runtime/Shell.h"
#include "runtime/Xaf.h"

ContextOptions::ContextOptions() : OptionsPage(text(OPTIONS)) {
  auto button = [this](float y, std::int32_t caption) {
    auto* made = new MenuItemButton(0.0f, y, 0.0f, text(caption), UString());
    addItem(made);
    return made;
  };
  gameplay = button(rows(2), GAMEPLAY);
  controls = button(rows(1), CONTROLS);
  graphics = button(0.0f, GRAPHICS);
  sound = button(rows(-1), SOUND);
  networkWizard = button(rows(-2), NETWORKWIZARD);
  if (xaf->singleLanguage < 0) language = button(rows(-3), CHANGELANGUAGE);
  help = button(static_cast<float>(-cornerY), HELP);
  help->setWidth(CORNER_BUTTON_WIDTH);
  addBackItem();
}

void ContextOptions::tickContents(double time, double dt) {
  OptionsPage::tickContents(time, dt);
  if (takeClick(gameplay)) pushScreen(new ContextGameplayOptions);
  if (takeClick(controls)) pushScreen(new ContextControls);
  if (takeClick(graphics)) pushScreen(new ContextGraphicsOptions);
  if (takeClick(sound)) pushScreen(new ContextSoundOptions);
  // The wizard is created through the registry by its key, so this code needs no header for its
  // class.
  if (takeClick(networkWizard)) pushScreen(ScreenRegistry::create(ScreenRegistry::NETWORK_WIZARD));
  // language stays null while the language is fixed and is still passed here, so takeClick has to
  // accept null.
  if (takeClick(language)) {
    // The engine saves its configuration when the shell deletes it, and the next one starts with
    // the selection.
    xaf->defaultLanguage = -1;
    bRestartRequested = true;
  }
  if (takeClick(help)) pushScreen(new ContextHelp);
}
