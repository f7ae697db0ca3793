#include "render/GameGlobal.h"

#include <memory>
#include <utility>

#include "render/ContextManager.h"
#include "render/ScreenRegistry.h"

GameGlobal::~GameGlobal() {
  // The network manager is a screen, possibly on the stack: it goes before the root context.
  delete std::exchange(netManager, nullptr);
}

void GameGlobal::buildFirstScreens() { contextManager->push(ScreenRegistry::create(ScreenRegistry::MAIN_MENU)); }

AppGlobalsFactory makeGameGlobals() {
  return [] { return std::unique_ptr<AppGlobals>(std::make_unique<GameGlobal>()); };
}
