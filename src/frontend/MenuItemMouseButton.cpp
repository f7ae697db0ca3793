#include "frontend/MenuItemMouseButton.h"

#include "render/Global.h"
#include "runtime/GameConfiguration.h"

MenuItemMouseButton::MenuItemMouseButton(float x, float y, float z, std::int32_t* value, std::int32_t minimum,
                                         std::int32_t maximum, std::int32_t textBase, const UString& caption,
                                         const UString& hint)
    : MenuItemTextChoice(x, y, z, value, minimum, maximum, textBase, caption, hint) {}

void MenuItemMouseButton::tick(double time, double dt) {
  // The shown value, not the stored one: a button number out of range from a saved file must not
  // be handed to the other action.
  previousValue = shownValue();
  MenuItemTextChoice::tick(time, dt);
}

void MenuItemMouseButton::onClick() {
  GameConfiguration& options = *global->gameConfiguration;
  for (std::int32_t* other : {&options.mouseFireButton, &options.mouseMissileButton})
    if (other != value && *other == *value) *other = previousValue;
}
