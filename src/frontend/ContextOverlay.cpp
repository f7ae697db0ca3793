/*
 * Collects reasons to close the overlay on every tick but acts on them only on the role's network
 * ticks. Once closeDelay has passed, the session root is asked to close the overlay by its
 * objectUID; before that, the pending flags are dropped.
 */
#include "frontend/ContextOverlay.h"

#include "net/NetRole.h"
#include "platform/InputTypes.h"
#include "render/Global.h"
#include "runtime/GameConfiguration.h"
#include "runtime/Xaf.h"
#include "runtime/XafInput.h"
#include "session/MyRootObject.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(ContextOverlay, ContextMenu, 0x7ecaa5e7)

ContextOverlay::ContextOverlay() {
  const NetRole* role = THEROLE;
  if (role && role->gameType == NetRole::GAME_DOUBLE && role->bSecondClient) bNavigation = false;
}

bool ContextOverlay::isChatEntryOpen() {
  const auto* root = xafCast<const MyRootObject>(SessionRoot::current());
  return root && root->chatEntry;
}

void ContextOverlay::tickContents(double time, double dt) {
  ContextMenu::tickContents(time, dt);
  if (!isChatEntryOpen()) {
    const XafInput& keys = *xaf->pXafInput;
    bool bCloseKey = keys.wasKeyPressed(platform::DIK_ESCAPE);
    if (global && global->gameConfiguration)
      for (const std::int32_t button : global->gameConfiguration->joystickMenu)
        if (button > 0 && keys.wasKeyPressed(button)) bCloseKey = true;
    // The flag holds the press, which may fall between two network ticks, until the next one. It
    // stays set after a request, so the request is repeated on later network ticks while the
    // overlay still runs.
    if (bCloseKey) bCloseRequested = true;
  }
  NetRole* role = THEROLE;
  if (!role || !role->bNetTick || !(bFinished || bCloseRequested)) return;
  if (timeInState > closeDelay) {
    if (auto* root = xafCast<MyRootObject>(SessionRoot::current())) root->requestCloseContextOverlay(objectUID);
  } else {
    bFinished = bCloseRequested = false;
  }
}
