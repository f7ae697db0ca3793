#include "player/GameControllerInterface.h"

#include "core/ErrorManager.h"
#include "net/NetRole.h"
#include "player/SessionRoot.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

GameControllerInterface::GameControllerInterface() {
  // The logical screen is fixed when the graphics service is built (800 x 480 without one), so
  // the play area is the same whatever the video mode.
  const XafGraphics* graphics = xaf ? xaf->pXafGraphics : nullptr;
  const std::int32_t halfWidth = (graphics ? graphics->screenWidth : 800) / 2;
  const std::int32_t halfHeight = (graphics ? graphics->screenHeight : 480) / 2;
  playArea.left = static_cast<float>(20 - halfWidth);
  playArea.top = static_cast<float>(halfHeight - 60);
  playArea.right = static_cast<float>(halfWidth - 20);
  playArea.bottom = static_cast<float>(70 - halfHeight);
  wavesPerPlanet = WAVES_PER_PLANET;
}

GameControllerInterface* GameControllerAccess::find() {
  SessionRoot* root = SessionRoot::current();
  return root ? root->getGameController() : nullptr;
}

GameControllerInterface* GameControllerAccess::get() {
  GameControllerInterface* session = find();
  XAF_ASSERT(session != NULL);
  return session;
}
