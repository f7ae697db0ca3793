/*
 * Slides a plate in from one side and draws two texts along it. tick places the plate from the
 * anchor and the state's age; render measures the texts once, squeezes the label if needed and
 * places both from the plate's position, mirrored by side.
 */
#include "effects/BonusPopup.h"

#include <algorithm>

#include "render/FontQuad.h"
#include "render/NamedResources.h"
#include "render/Skin.h"
#include "render/TextAlignFlags.h"

namespace {

constexpr double SLIDE_RATE = 2.0;  // the slide takes half a second

}  // namespace

BonusPopup::BonusPopup(UColor colour, std::int32_t side, bool bNarrow, const UString& label, const UString& value)
    : side(side), label(label), value(value), bNarrow(bNarrow) {
  setSkin(findSkin(u"hud:4"));
  color = colour;
}

void BonusPopup::tick(double time, double dt) {
  XafBase::tick(time, dt);
  const auto t = static_cast<float>(std::clamp(SLIDE_RATE * timeInState, 0.0, 1.0));
  // Quadratic ease-out: at 0.25 seconds t is 0.5 and eased is 0.75, so a quarter of the plate's
  // width is left to travel.
  const float eased = 1.0f - (1.0f - t) * (1.0f - t);
  const float plateWidth = pSkin ? pSkin->width : 0.0f;
  position = anchor + Vector3f(static_cast<float>(side) * plateWidth * (1.0f - eased), 0.0f, 0.0f);
  scale = Vector3f(static_cast<float>(-side), 1.0f, 1.0f);
  updateXformOf(XFORM_POSITION | XFORM_LINEAR);
}

float BonusPopup::labelSqueeze(float labelWidth, float valueWidth, bool bNarrow) {
  // A value wider than the whole room leaves the name none: it is squeezed to nothing rather than
  // drawn mirrored.
  const float room = std::max((bNarrow ? NARROW_ROOM : WIDE_ROOM) - (valueWidth + TEXT_INSET), 0.0f);
  // In wide mode a value 40 wide leaves 208 - 42 = 166, so a label 200 wide is drawn at 0.83 of
  // its width.
  return labelWidth > room ? room / labelWidth : 1.0f;
}

void BonusPopup::render() {
  if (bHidden) return;
  Renderable::render();
  FontQuad* font = findFont(u"fontSmall");
  // A label or value changed after this is not measured again.
  if (valueWidth < 0.0f) {
    valueWidth = font->getTextExtent(false, nullptr, 0, value).width;
    labelWidth = font->getTextExtent(false, nullptr, 0, label).width;
  }
  const float squeeze = labelSqueeze(labelWidth, valueWidth, bNarrow);
  const auto inward = static_cast<float>(-side);
  const float margin = TEXT_INSET + (bNarrow ? NARROW_MARGIN : 0.0f);

  Renderable text;
  const Vector3f labelAt = position + Vector3f(inward * margin, 0.0f, 0.0f);
  const Vector3f labelScale(squeeze, 1.0f, 1.0f);
  text.color = TEXT_COLOUR;
  text.setPlacement(nullptr, &labelAt, nullptr, &labelScale);
  const std::int32_t outer = side < 0 ? TEXT_LEFT : TEXT_RIGHT;
  const std::int32_t inner = side < 0 ? TEXT_RIGHT : TEXT_LEFT;
  if (squeeze > 0.0f) font->drawText(text, outer | TEXT_VCENTRE, label);
  const float room = bNarrow ? NARROW_ROOM : WIDE_ROOM;
  // The value ends 210 units inward in both modes: 2 + 208 when wide, 98 + 112 when narrow.
  font->drawTextAt(labelAt.x + inward * room, labelAt.y, labelAt.z, TEXT_COLOUR, inner | TEXT_VCENTRE, value);
}
