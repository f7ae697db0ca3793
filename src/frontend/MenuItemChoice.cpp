/*
 * Steps a bound integer by the arrow under a press and draws the number with the arrows that can
 * still move it. Stepping, arrow visibility and the number start from shownValue, so they agree
 * even when the stored value is out of range. tick stores the result before it calls onClick, so
 * an override can act on the new value.
 */
#include "frontend/MenuItemChoice.h"

#include <algorithm>
#include <cstdint>

#include "core/TextFormat.h"
#include "frontend/ContextMenu.h"
#include "frontend/WidgetHelpers.h"
#include "render/Context.h"
#include "render/FontQuad.h"
#include "render/TextAlignFlags.h"
#include "runtime/Xaf.h"
#include "runtime/XafInput.h"

namespace {

constexpr char16_t LEFT_ARROW_GLYPH = 7;
constexpr char16_t RIGHT_ARROW_GLYPH = 8;
// The arrows' hit points and navigation points stand this far inside the frame's ends; their
// glyphs are drawn from ARROW_INSET.
constexpr float ARROW_POINT_INSET = 24.0f;
constexpr float ARROW_INSET = 15.0f;
// Compared with squared distances, which spares the root; a pointer exactly 50 units away misses.
constexpr float ARROW_HIT_RADIUS_SQUARED = 50.0f * 50.0f;

float squaredDistance(const Vector3f& a, const Vector3f& b) {
  const Vector3f d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

}  // namespace

MenuItemChoice::MenuItemChoice(float x, float y, float z, std::int32_t* value, std::int32_t minimum,
                               std::int32_t maximum, std::int32_t step, const UString& caption, const UString& hint)
    : MenuItem(x, y, z, caption, hint), value(value), minimum(minimum), maximum(maximum), step(step) {}

std::int32_t MenuItemChoice::shownValue() const {
  // Raised first and lowered last, so that a range with its ends crossed gives the maximum.
  return std::min(std::max(*value, minimum), maximum);
}

void MenuItemChoice::tick(double time, double dt) {
  MenuItem::tick(time, dt);
  if (bDisabled || !bHovered || !xaf->pXafInput->isAnyContactPressed()) return;
  const Context* context = Context::getCurrent();
  const Vector3f pointer = context ? context->pointerPos : Vector3f();
  const bool bLtr = !isRightToLeft();
  const float w = frameWidth();
  // Both arrows are tested: on an item narrower than 148 units one press can hit both, and the
  // value stays.
  std::int64_t stepped = shownValue();
  bool bArrowHit = false;
  // At a width of 256 the left hit point is 24 - 128 = -104 in the item's own space, and
  // local2world carries it along with the item's transform.
  if (squaredDistance(pointer, local2world(Vector3f(ARROW_POINT_INSET - w / 2.0f, 0.0f, 0.0f))) <
      ARROW_HIT_RADIUS_SQUARED) {
    // Widened to 64 bits before the sign change and the sum, so neither can overflow ahead of the
    // clamp.
    stepped += bLtr ? -std::int64_t{step} : std::int64_t{step};
    bArrowHit = true;
  }
  if (squaredDistance(pointer, local2world(Vector3f(w / 2.0f - ARROW_POINT_INSET, 0.0f, 0.0f))) <
      ARROW_HIT_RADIUS_SQUARED) {
    stepped += bLtr ? std::int64_t{step} : -std::int64_t{step};
    bArrowHit = true;
  }
  // With a maximum of 10, a 9 stepped up by 5 sums to 14 and is stored as 10.
  if (bArrowHit)
    *value = static_cast<std::int32_t>(std::min<std::int64_t>(std::max<std::int64_t>(stepped, minimum), maximum));
  onClick();
}

void MenuItemChoice::render() {
  MenuItem::render();
  if (bDisabled || bHidden) return;
  UColor colour = normalColour;
  if (xaf->pXafInput->inputMode != INPUT_MODE_KEYS) {
    // A highlight of 0.5 gives 127.5, cut to 127. The clamp keeps the result within the eight bits
    // that replace the colour's own alpha.
    const auto alpha = static_cast<std::uint32_t>(std::clamp(highlight, 0.0, 1.0) * 255.0);
    colour = UColor((highlightColour.argb & 0x00ffffffu) | alpha << 24);
  }
  const bool bLtr = !isRightToLeft();
  const std::int32_t shown = shownValue();
  const float w = frameWidth();
  const auto drawArrow = [&](float dx, std::int32_t flags, char16_t glyph) {
    Renderable arrow;
    const Vector3f at = position + Vector3f(dx, 0.0f, 0.0f);
    arrow.setPlacement(nullptr, &at, nullptr, nullptr);
    arrow.color = colour;
    font->drawText(arrow, flags, UString(1, glyph));
  };
  // The left arrow lowers the value in left-to-right reading and raises it otherwise, so the bound
  // that hides it swaps with the direction.
  if (bLtr ? shown > minimum : shown < maximum)
    drawArrow(-(w / 2.0f - ARROW_INSET), TEXT_VCENTRE | TEXT_LEFT, LEFT_ARROW_GLYPH);
  if (bLtr ? shown < maximum : shown > minimum)
    drawArrow(w / 2.0f - ARROW_INSET, TEXT_VCENTRE | TEXT_RIGHT, RIGHT_ARROW_GLYPH);
}

Vector3f MenuItemChoice::getNavigationPoint(std::int32_t i) {
  if (i != 0 && i != 1) return END_OF_POINTS;
  // At a width of 256 the points lie 104 units either side of the position, matching the hit
  // points of an unrotated, unscaled item.
  const float dx = frameWidth() / 2.0f - ARROW_POINT_INSET;
  const Vector3f point(position.x + (i == 0 ? -dx : dx), position.y, position.z);
  // The item must stand in a context by now, since the result of findContext is dereferenced.
  return ContextMenu::worldToPointer(*static_cast<Context*>(findContext()), point);
}

void MenuItemChoice::renderValue(float x, float y, float z) {
  drawValueText(Vector3f(x, y, z), formatString(u"%d", shownValue()), scale);
}
