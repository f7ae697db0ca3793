/*
 * Remembers in one flag that the wizard was pushed, so that the screen can resume its action
 * afterwards.
 */
#include "frontend/NetworkWizardDetour.h"

#include "render/ContextManager.h"
#include "render/Global.h"
#include "render/ScreenRegistry.h"
#include "runtime/GameConfiguration.h"

bool NetworkWizardDetour::isSetUpOrDetour() {
  if (global->gameConfiguration->bNetworkSetUp) return true;
  bAway = true;
  global->contextManager->push(ScreenRegistry::create(ScreenRegistry::NETWORK_WIZARD));
  return false;
}

bool NetworkWizardDetour::isBackSetUp() {
  if (!bAway) return false;
  // Cleared before the result is read, so a cancelled wizard ends the detour as well.
  bAway = false;
  return global->gameConfiguration->bNetworkSetUp;
}
