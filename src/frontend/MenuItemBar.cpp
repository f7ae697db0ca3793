#include "frontend/MenuItemBar.h"

#include "frontend/WidgetHelpers.h"
#include "render/Global.h"

namespace {

constexpr float FIRST_BAR = 84.0f;
constexpr float BAR_SPACING = 7.0f;

}  // namespace

MenuItemBar::MenuItemBar(float x, float y, float z, std::int32_t* value, std::int32_t minimum, std::int32_t maximum,
                         const UString& caption, const UString& hint)
    : MenuItemChoice(x, y, z, value, minimum, maximum, 1, caption, hint) {}

void MenuItemBar::renderValue(float, float, float) {
  const float direction = isRightToLeft() ? -1.0f : 1.0f;
  const std::int32_t bars = shownValue();
  // Placed through the item's transform but drawn at scale 1: the row spreads with the wobble
  // while each bar keeps its size.
  for (std::int32_t i = 0; i < bars; ++i) {
    const float dx = direction * (-FIRST_BAR + BAR_SPACING * static_cast<float>(i));
    drawValueText(local2world(Vector3f(dx, 0.0f, 0.0f)), u"|", Vector3f(1.0f, 1.0f, 1.0f));
  }
}

void MenuItemBar::onClick() {
  MenuItemChoice::onClick();
  global->applyConfiguration(-1, -1);
}
