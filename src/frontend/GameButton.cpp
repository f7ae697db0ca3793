/*
 * Draws a title bar that unfolds into a full box. While closed, tick handles only the hover fade
 * and the opening; once bExpanded is set, it hands over to the base class's tick. Render draws
 * frame and title in both states, then either the children or the marker.
 */
#include "frontend/GameButton.h"

#include <algorithm>

#include "frontend/ContextMenu.h"
#include "frontend/WidgetHelpers.h"
#include "render/Context.h"
#include "render/FontQuad.h"
#include "render/NamedResources.h"
#include "render/NinePatchFrame.h"
#include "render/TextAlignFlags.h"
#include "render/TextLabel.h"
#include "runtime/Xaf.h"
#include "runtime/XafInput.h"

namespace {

constexpr float BAR_HEIGHT = 50.0f;
constexpr float TITLE_DROP = 25.0f;
constexpr double FADE_RATE = 4.0;
constexpr UColor TITLE_COLOUR{0xff800000u};
constexpr UColor MARKER_HIGHLIGHT_COLOUR{0xffff8080u};
constexpr char16_t OPEN_MARKER_GLYPH = 11;

}  // namespace

GameButton::GameButton(float x, float y, float z, float width, float expandedHeight, bool bAltSkin,
                       const UString& title)
    : title(title), expandedHeight(expandedHeight) {
  bHasInvXform = true;
  bOwnsSkin = true;
  // y is the centre of the open box: with y 0 and expandedHeight 300 the bar's centre is 0 + 150 -
  // 25 = 125, so it spans 100 to 150.
  const Vector3f at(isRightToLeft() ? -x : x, y + expandedHeight / 2.0f - BAR_HEIGHT / 2.0f, z);
  setPlacement(
      makeFrame(findQuad(bAltSkin ? u"gui-game-button:2" : u"gui-game-button:0"), 25, 20, 20, 25, width, BAR_HEIGHT),
      &at, nullptr, nullptr);
}

void GameButton::tick(double time, double dt) {
  if (bExpanded) {
    Renderable::tick(time, dt);
    return;
  }
  const Context* context = Context::getCurrent();
  bHovered = context && isPointInside(context->pointerPos);
  // At a rate of 4, a full fade takes 0.25 of dt's time unit.
  highlight = std::clamp(highlight + (bHovered ? FADE_RATE : -FADE_RATE) * dt, 0.0, 1.0);
  const bool bKeyboard = ContextMenu::sharedState().navigationMode == MENU_NAVIGATION_KEYS;
  if (bKeyboard || (bHovered && xaf->pXafInput->isAnyContactPressed())) {
    bExpanded = true;
    // The cast is unchecked: the skin must still be the frame that the constructor set.
    auto* frame = static_cast<NinePatchFrame*>(pSkin);
    frame->setSize(frame->width, expandedHeight);
    // Undoes the constructor's shift, 125 in the example there, so the top edge stays put while
    // the box grows downwards.
    setPosition(position.x, position.y - (expandedHeight / 2.0f - BAR_HEIGHT / 2.0f), position.z);
  }
}

void GameButton::render() {
  if (bHidden) return;
  Renderable::render();
  const float top = position.y + pSkin->height / 2.0f - TITLE_DROP;
  Renderable at;
  at.color = TITLE_COLOUR;
  at.setPosition(position.x, top, position.z);
  drawTextPlate(fontMedium(), at, TEXT_VCENTRE | TEXT_HCENTRE, title, LIGHT_TEXT_PLATE, TEXT_PLATE_RIM);
  fontMedium().drawText(at, TEXT_VCENTRE | TEXT_HCENTRE, title);
  if (bExpanded) {
    XafBase::render();
    return;
  }
  UColor marker;
  marker.setLerp(TITLE_COLOUR, MARKER_HIGHLIGHT_COLOUR, static_cast<float>(highlight));
  fontMedium().drawTextAt(position.x + pSkin->width / 2.0f - TITLE_DROP, top, position.z, marker,
                          TEXT_VCENTRE | TEXT_RIGHT, UString(1, OPEN_MARKER_GLYPH));
}
