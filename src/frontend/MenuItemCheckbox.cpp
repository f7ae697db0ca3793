/*
 * Flips a bool held elsewhere on a press and draws a mark over the item while it is true. The flip
 * comes before onClick, so an override already finds the new value in the variable.
 */
#include "frontend/MenuItemCheckbox.h"

#include "frontend/WidgetHelpers.h"
#include "render/FontQuad.h"
#include "render/TextAlignFlags.h"
#include "runtime/Xaf.h"
#include "runtime/XafInput.h"

namespace {

constexpr char16_t MARK_GLYPH = 1;

}  // namespace

MenuItemCheckbox::MenuItemCheckbox(float x, float y, float z, bool* variable, const UString& caption,
                                   const UString& hint)
    : MenuItem(x, y, z, caption, hint), variable(variable) {
  setWidth(50);
}

void MenuItemCheckbox::tick(double time, double dt) {
  MenuItem::tick(time, dt);
  if (bHovered && !bDisabled && xaf->pXafInput->isAnyContactPressed()) {
    *variable = !*variable;
    onClick();
  }
}

void MenuItemCheckbox::render() {
  MenuItem::render();
  // The base render cannot end this one, so the hidden state is tested again before the mark.
  if (bHidden || !*variable) return;
  Renderable mark;
  mark.setPlacement(nullptr, &position, &rotation, &scale);
  mark.color = currentColour;
  fontMedium().drawText(mark, TEXT_VCENTRE | TEXT_HCENTRE, UString(1, MARK_GLYPH));
}
