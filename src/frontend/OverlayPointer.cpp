/*
 * Builds the pause dialog, polls its buttons and draws the whole picture while the game is paused.
 * Activation saves the pointer and input mode, and the final deactivation uses both to decide
 * whether to put the pointer back. The buttons only set flags, which tickContents turns into
 * closing the menu or a quit reason. Drawing runs from the game at the back to the other players'
 * pointers in front.
 */
#include "frontend/OverlayPointer.h"

#include "core/ChildIterator.h"
#include "core/Logger.h"
#include "frontend/DialogFrame.h"
#include "frontend/MenuItemButton.h"
#include "frontend/MenuItemConfigCheckbox.h"
#include "frontend/WidgetHelpers.h"
#include "generated/TextKey.h"
#include "net/NetRole.h"
#include "player/GameControllerInterface.h"
#include "render/ContextManager.h"
#include "render/FontQuad.h"
#include "render/Global.h"
#include "render/NamedResources.h"
#include "render/Renderable.h"
#include "render/TextAlignFlags.h"
#include "runtime/GameConfiguration.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"
#include "runtime/XafInput.h"
#include "session/MyRootObject.h"
#include "session/PlayerInfo.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(OverlayPointer, ContextOverlay, 0x058a88f5)

namespace {

UString text(int key) { return xaf && xaf->pLanguage ? UString(xaf->pLanguage->getText(key)) : UString(); }

}  // namespace

OverlayPointer::OverlayPointer() {
  const auto s = static_cast<float>(itemSpacing);
  // The height is the width less one item spacing: with a spacing of 40 the frame is 384 by 344.
  addChild(new DialogFrame(0.0f, 0.0f, 0.0f, static_cast<float>(DIALOG_WIDTH), static_cast<float>(DIALOG_WIDTH) - s,
                           true, text(PAUSED)));
  resumeButton = new MenuItemButton(0.0f, s, 0.0f, text(RESUME), text(RESUMEHINT));
  addItem(resumeButton);
  quitButton = new MenuItemButton(0.0f, 0.0f, 0.0f, text(QUITGAME), text(QUITGAMEHINT));
  addItem(quitButton);
  // The box is given the address of the configuration's own flag, so no code here has to copy the
  // setting back.
  auto* mute = new MenuItemConfigCheckbox(MUTE_BOX_X, -2.0f * s, 0.0f, &global->gameConfiguration->bMuteAudio,
                                          text(MUTEAUDIO), text(MUTEAUDIOHINT));
  mute->captionLocation = MenuItem::CAPTION_RIGHT;
  addItem(mute);
}

void OverlayPointer::onActivate(bool bFirst) {
  // Only the first activation saves. Saving again when the menu returns to the top would replace
  // the game's pointer with one moved inside the menu.
  if (bFirst) {
    XAF_LOG(u"Showing the pause menu.");
    const XafInput& keys = *xaf->pXafInput;
    savedPointer = keys.pointerPosition;
    savedInputMode = keys.inputMode;
  }
  ContextOverlay::onActivate(bFirst);
}

void OverlayPointer::onDeactivate(bool bFinal) {
  ContextOverlay::onDeactivate(bFinal);
  // A deactivation that is not final leaves the saved pointer for later, since the menu can still
  // become active again.
  if (!bFinal) return;
  XAF_LOG(u"Closing the pause menu.");
  // The mode saved at opening decides, not the present one, so touching the mouse in the menu does
  // not make a keyboard player's pointer jump.
  if (savedInputMode == INPUT_MODE_KEYS) return;
  // The input gets the restored position first, and the pointer layer is updated after it.
  xaf->pXafInput->setMousePosition(savedPointer.x, savedPointer.y, savedPointer.z);
  if (global && global->contextManager && global->contextManager->pointerLayer)
    global->contextManager->pointerLayer->updatePointer();
}

void OverlayPointer::tickContents(double time, double dt) {
  ContextOverlay::tickContents(time, dt);
  if (resumeButton->bClicked) {
    resumeButton->bClicked = false;
    bFinished = true;
  }
  if (quitButton->bClicked) {
    // The flag is cleared even when the click comes too early, so such a click is dropped rather
    // than carried out once the delay has passed.
    quitButton->bClicked = false;
    // A click in the first moments is the press that opened the menu.
    if (timeInState > closeDelay) THEROLE->quitReason = NetRole::QUIT_USER;
  }
}

void OverlayPointer::renderContents() {
  // The game is drawn from here so that it forms the background; the dialog and pointers must
  // follow or it would cover them.
  if (GameControllerInterface* game = GameControllerAccess::find()) game->draw();
  ContextOverlay::renderContents();
  if (global && global->contextManager && global->contextManager->pointerLayer)
    global->contextManager->pointerLayer->draw();
  const std::int32_t gameType = THEROLE->gameType;
  // Local and double games skip the other players' pointers.
  if (gameType != NetRole::GAME_LOCAL && gameType != NetRole::GAME_DOUBLE) renderPlayerPointers();
}

void OverlayPointer::renderPlayerPointers() {
  const auto* root = xafCast<const MyRootObject>(SessionRoot::current());
  if (!root || !root->playerInfoList) return;
  NetRole* role = THEROLE;
  // A playback shows every player, the recording's own too.
  const bool bShowOwn = role->gameType == NetRole::GAME_PLAYBACK;
  // Looked up once, because all the pointers drawn below share this skin.
  Skin* pointerSkin = findSkin(u"mousePointer:0");
  for (ChildIterator it(root->playerInfoList, 0); !it.bDone; it.next()) {
    const auto* player = xafCast<const PlayerInfo>(static_cast<XafBase*>(it.current));
    // List entries of another class are skipped. Outside a playback, so is the player whose hostID
    // equals this machine's, as the pointer layer has already drawn that pointer.
    if (!player || (!bShowOwn && player->hostID == static_cast<std::int32_t>(role->hostUID))) continue;
    Renderable pointer;
    pointer.setPlacement(pointerSkin, &player->remotePointer, nullptr, nullptr);
    pointer.render();
    // A name may hold any character: the system font draws it, as everywhere names are shown.
    fontSmall().drawTextAt(player->remotePointer.x + NAME_OFFSET_X, player->remotePointer.y + NAME_OFFSET_Y,
                           player->remotePointer.z, player->getColor(), TEXT_LEFT | TEXT_GDI, player->name);
  }
}
