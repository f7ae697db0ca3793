/*
 * Draws a stretched frame with a title on a light plate near its top edge.
 */
#include "frontend/DialogFrame.h"

#include "frontend/WidgetHelpers.h"
#include "render/FontQuad.h"
#include "render/NamedResources.h"
#include "render/NinePatchFrame.h"
#include "render/TextAlignFlags.h"
#include "render/TextLabel.h"

namespace {

constexpr UColor TITLE_COLOUR{0xff800000u};
constexpr float TITLE_DROP = 30.0f;

}  // namespace

DialogFrame::DialogFrame(float x, float y, float z, float width, float height, bool bAltSkin, const UString& title)
    : title(title) {
  // The frame below is made for this dialog alone, so the dialog owns it.
  bOwnsSkin = true;
  const Vector3f at(x, y, z);
  setPlacement(
      makeFrame(findQuad(bAltSkin ? u"gui-game-button:2" : u"gui-game-button:0"), 25, 20, 20, 25, width, height), &at,
      nullptr, nullptr);
}

void DialogFrame::render() {
  if (bHidden) return;
  Renderable::render();
  Renderable at;
  at.color = TITLE_COLOUR;
  // A frame 384 high at y = 0 puts the title's centre at 192 - 30 = 162.
  at.setPosition(position.x, position.y + pSkin->height / 2.0f - TITLE_DROP, position.z);
  drawTextPlate(fontMedium(), at, TEXT_VCENTRE | TEXT_HCENTRE, title, LIGHT_TEXT_PLATE, TEXT_PLATE_RIM);
  fontMedium().drawText(at, TEXT_VCENTRE | TEXT_HCENTRE, title);
}
