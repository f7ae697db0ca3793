/*
 * Lists the player profiles in a dialog drawn over the screen below and lets the user add, delete
 * or choose one. No profile data is kept here: each tick and each draw asks the shared profile
 * manager again, so a change shows at the next draw. Drawing and hit testing both take their row
 * positions from PlayerListRows, which keeps a press and the name under it together.
 */
#include "frontend/ContextPlayers.h"

#include "frontend/ContextEnterName.h"
#include "frontend/DialogFrame.h"
#include "frontend/MenuItemBack.h"
#include "frontend/MenuItemButton.h"
#include "frontend/PlayerListRows.h"
#include "frontend/WidgetHelpers.h"
#include "generated/TextKey.h"
#include "render/ContextManager.h"
#include "render/FontQuad.h"
#include "render/Global.h"
#include "render/NamedResources.h"
#include "render/TextAlignFlags.h"
#include "render/TextLabel.h"
#include "runtime/ProfileManager.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"
#include "runtime/XafInput.h"

namespace {

constexpr UColor CURRENT_COLOUR{0xffffffffu};
constexpr UColor OTHER_COLOUR{0xffff8080u};
constexpr float DIALOG_WIDTH = 640.0f, DIALOG_HEIGHT = 384.0f;
constexpr float BUTTON_ROW_Y = -128.0f, BUTTON_X = 170.0f;
constexpr std::int32_t BUTTON_WIDTH = 160;
constexpr std::int32_t NAME_WIDTH = 300;
// The current row's mark: glyph 1 of the font, just before the name on the reading order's start
// side.
constexpr char16_t CURRENT_MARK = 1;
constexpr float MARK_X_LEFT_TO_RIGHT = -160.0f, MARK_X_RIGHT_TO_LEFT = 165.0f;

// A missing engine object or language table gives an empty string instead of a null dereference.
UString text(int key) { return xaf && xaf->pLanguage ? UString(xaf->pLanguage->getText(key)) : UString(); }

}  // namespace

ContextPlayers::ContextPlayers() {
  // The main menu's greeting opens a new one each time.
  bAutoDelete = true;
  playSound(u"pop");
  const float sign = sharedState().readingOrderLayout.layoutSignF;
  addChild(new DialogFrame(0.0f, 0.0f, 0.0f, DIALOG_WIDTH, DIALOG_HEIGHT, true, text(PLAYERS)));
  // The items mirror x by themselves as well: with the sign applied here, Add stays on the left
  // and Done on the right in both reading orders.
  addButton = new MenuItemButton(-BUTTON_X * sign, BUTTON_ROW_Y, 0.0f, text(ADDPLAYER), UString());
  addButton->setWidth(BUTTON_WIDTH);
  addItem(addButton);
  deleteButton = new MenuItemButton(0.0f, BUTTON_ROW_Y, 0.0f, text(DELETEPLAYER), UString());
  deleteButton->setWidth(BUTTON_WIDTH);
  deleteButton->confirmText = text(CONFIRM);
  addItem(deleteButton);
  auto* done = new MenuItemBack(BUTTON_X * sign, BUTTON_ROW_Y, 0.0f, text(DONE), UString());
  done->setWidth(BUTTON_WIDTH);
  addItem(done);
  addItem(new PlayerListRows);
}

ContextPlayers::~ContextPlayers() = default;

void ContextPlayers::tickContents(double time, double dt) {
  ProfileManager& profiles = *global->profileManager;
  // Both flags are set before the menu's tick, so the buttons are ticked with the present count:
  // at 8 profiles Add is disabled, at 1 Delete is.
  addButton->bDisabled = profiles.getProfileCount() >= MAX_CREATED_PROFILES;
  deleteButton->bDisabled = profiles.getProfileCount() <= 1;
  ContextMenu::tickContents(time, dt);

  if (addButton->bClicked) {
    // Clearing the flag consumes the click, so that one click opens one name screen.
    addButton->bClicked = false;
    global->contextManager->push(new ContextEnterName(true));
  } else if (deleteButton->bClicked) {
    deleteButton->bClicked = false;
    profiles.deleteProfile(profiles.currentProfile);
  }

  if (xaf->pXafInput->isAnyContactPressed()) {
    // The count is read again because a deletion above may just have lowered it; the hit test then
    // covers only the rows that remain. A negative result means that the press hit no row, and the
    // choice stays as it is.
    const std::int32_t row = PlayerListRows::rowAt(pointerPos.x, pointerPos.y, profiles.getProfileCount());
    if (row >= 0) {
      profiles.currentProfile = row;
      profiles.onCurrentProfileChanged();
    }
  }
}

void ContextPlayers::renderContents() {
  // There may be no screen below, in which case the dialog is drawn alone.
  if (auto* below = static_cast<Context*>(prev)) below->draw();
  ContextMenu::renderContents();

  const ProfileManager& profiles = *global->profileManager;
  const bool bRightToLeft = isRightToLeft();
  FontQuad& font = fontMedium();
  for (std::int32_t i = 0; i < profiles.getProfileCount(); ++i) {
    const float y = PlayerListRows::rowCentreY(i);
    const bool bCurrent = i == profiles.currentProfile;
    // Labels do not mirror by themselves: in right-to-left order the anchor's x is negated here
    // and the flags below align the text to its right end.
    TextLabel name(Vector3f(bRightToLeft ? -PlayerListRows::ROW_LEFT : PlayerListRows::ROW_LEFT, y, 0.0f),
                   profiles.getProfileName(i), &font, bCurrent ? CURRENT_COLOUR : OTHER_COLOUR);
    // Names may hold any character, which only the system font is sure to have.
    name.flags = (bRightToLeft ? TEXT_RIGHT : TEXT_LEFT) | TEXT_VCENTRE | TEXT_GDI;
    name.bShadow = false;
    name.fitWidth(NAME_WIDTH);
    name.render();
    if (bCurrent)
      font.drawTextAt(bRightToLeft ? MARK_X_RIGHT_TO_LEFT : MARK_X_LEFT_TO_RIGHT, y, 0.0f, CURRENT_COLOUR,
                      TEXT_HCENTRE | TEXT_VCENTRE, UString(1, CURRENT_MARK));
  }
}
