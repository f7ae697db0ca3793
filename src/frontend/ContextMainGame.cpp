/*
 * A static object registers the menu's maker under its screen name, so other code can create the
 * menu without knowing this class.
 */
#include "frontend/ContextMainGame.h"

#include "frontend/ContextStartGame.h"
#include "render/ContextManager.h"
#include "render/Global.h"
#include "render/ScreenRegistry.h"

namespace {

Context* makeMainMenu() { return new ContextMainGame; }
const ScreenRegistry::Filler mainMenu(ScreenRegistry::MAIN_MENU, &makeMainMenu);

}  // namespace

void ContextMainGame::startGame() { global->contextManager->push(new ContextStartGame); }
