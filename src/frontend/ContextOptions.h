#pragma once
// The options menu of the main menu: buttons to the gameplay, controls, graphics and sound
// screens, the network wizard, the language change, Help and Back. The language change exists
// only when the static configuration leaves the language open (singleLanguage negative): it
// forgets the chosen language and asks the shell to rebuild the engine at the end of this turn,
// so that the loading screen shows the flags again. No question is asked.

#include "frontend/OptionsPage.h"

class MenuItemButton;

class ContextOptions : public OptionsPage {
 public:
  ContextOptions();

  // The menu's tick, then each clicked button in table order pushes its screen (or starts the
  // language change); several may act in one tick.
  void tickContents(double time, double dt) override;

  // Children; language is null while the language is fixed.
  MenuItemButton* gameplay;
  MenuItemButton* controls;
  MenuItemButton* graphics;
  MenuItemButton* sound;
  MenuItemButton* networkWizard;
  MenuItemButton* language = nullptr;
  MenuItemButton* help;
};
