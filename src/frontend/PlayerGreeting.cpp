/*
 * Keeps two labels up to date and acts as a large button over them. Each tick rereads the profile
 * name, ticks the labels, tests the pointer against the greeting's box and may push a screen. The
 * hint changes only at construction and when the input mode does.
 */
#include "frontend/PlayerGreeting.h"

#include "core/TextFormat.h"
#include "frontend/ContextEnterName.h"
#include "frontend/ContextMenu.h"
#include "frontend/ContextPlayers.h"
#include "frontend/WidgetHelpers.h"
#include "generated/TextKey.h"
#include "render/ContextManager.h"
#include "render/FontQuad.h"
#include "render/Global.h"
#include "render/TextAlignFlags.h"
#include "render/TextLabel.h"
#include "runtime/GameConfiguration.h"
#include "runtime/ProfileManager.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"
#include "runtime/XafInput.h"

namespace {

constexpr float GREETING_Y = 35.0f;
constexpr float HINT_Y = 5.0f;
// Light enough to read on the dark starfield.
constexpr UColor HINT_COLOUR{0xffd07070u};

UString text(int key) { return xaf && xaf->pLanguage ? UString(xaf->pLanguage->getText(key)) : UString(); }

}  // namespace

PlayerGreeting::PlayerGreeting() {
  // The colour is set every tick.
  greetingLabel = new TextLabel(Vector3f(0.0f, GREETING_Y, 0.0f), UString(), &fontMedium(), UColor(0));
  // Player names may hold characters the bitmap font has no glyph for.
  greetingLabel->flags |= TEXT_GDI;
  greetingLabel->bShadow = false;
  addChild(greetingLabel);
  hintLabel = new TextLabel(Vector3f(0.0f, HINT_Y, 0.0f), UString(), &fontSmall(), HINT_COLOUR);
  hintLabel->bShadow = false;
  addChild(hintLabel);
  // Needs the hint label, so it follows its creation.
  updateHint();
}

void PlayerGreeting::updateHint() {
  // Despite its name the flag is true for the whole keys input mode, not for touch alone.
  const bool bTouch = xaf && xaf->pXafInput && xaf->pXafInput->inputMode == INPUT_MODE_KEYS;
  hintLabel->text = text(bTouch ? IOS_CLICKTOCHANGEPLAYERS : CLICKTOCHANGEPLAYERS);
}

bool PlayerGreeting::isHovered(const Vector3f& pointer) const {
  // With the label at (0, 35) the box takes x from -100 up to but not including 100, and y above
  // -1 up to 35.
  const Vector3f& at = greetingLabel->position;
  return pointer.x >= at.x - HALF_WIDTH && pointer.x < at.x + HALF_WIDTH && pointer.y > at.y - BOX_HEIGHT &&
         pointer.y <= at.y;
}

void PlayerGreeting::tick(double time, double dt) {
  ProfileManager& profiles = *global->profileManager;
  const UString name = profiles.getProfileName(profiles.currentProfile);
  // Set before the children tick, so the label works with this tick's name. The name is read anew
  // each time because the current profile can change while another screen is on top.
  greetingLabel->text = formatString(text(HELLO), name);
  XafBase::tick(time, dt);

  // The menu being ticked is the context whose pointer counts.
  const Context* menu = Context::getCurrent();
  const bool bHovered = menu && isHovered(menu->pointerPos);
  greetingLabel->color = bHovered ? HOVER_COLOUR : NORMAL_COLOUR;
  // The press is only looked at while hovered, so presses on other items do not open the players
  // screen.
  if (bHovered && xaf->pXafInput->isAnyContactPressed()) global->contextManager->push(new ContextPlayers);

  // Only the top screen ticks, so the dialog is pushed once and stays until a name is entered.
  const bool bNameMissing = name.empty();
  // Written on every tick, so the flag falls back to false on the first tick after a name exists.
  global->gameConfiguration->bProfileNameMissing = bNameMissing;
  if (bNameMissing) global->contextManager->push(new ContextEnterName(false));
}

// Goes straight to the base that handles the children, passing over the drawing of a skin.
void PlayerGreeting::render() { XafBase::render(); }

void PlayerGreeting::onInputModeChange() { updateHint(); }

Vector3f PlayerGreeting::getNavigationPoint(std::int32_t i) {
  if (i != 0) return END_OF_POINTS;
  // Integer division: a font height of 25 lowers the point by 12, which keeps it inside the hover
  // box as long as this half is below BOX_HEIGHT.
  const auto halfHeight = static_cast<float>(greetingLabel->pFont->fontHeight / 2);
  const Vector3f at = greetingLabel->position - Vector3f(0.0f, halfHeight, 0.0f);
  // The greeting must already be in a context here, as the one found is used unchecked for the
  // conversion.
  return ContextMenu::worldToPointer(*static_cast<Context*>(findContext()), at);
}
