/*
 * Runs the button's click first, then flags the top context finished, if there is one.
 */
#include "frontend/MenuItemBack.h"

#include "render/ContextManager.h"
#include "render/Global.h"

void MenuItemBack::onClick() {
  MenuItemButton::onClick();
  if (!global || !global->contextManager) return;
  if (Context* top = global->contextManager->getTop()) top->bFinished = true;
}
