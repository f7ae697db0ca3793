/*
 * Each button of a group compares the shared variable with its own value at every render, so the
 * buttons need no link to one another. A click writes the variable, and the mark then moves by
 * itself.
 */
#include "frontend/MenuItemRadio.h"

#include "frontend/ContextMenu.h"
#include "render/FontQuad.h"
#include "render/TextAlignFlags.h"

namespace {

constexpr char16_t MARK_GLYPH = 1;

}  // namespace

MenuItemRadio::MenuItemRadio(float x, float y, float z, std::int32_t* variable, std::int32_t value,
                             const UString& caption, const UString& hint)
    : MenuItemButton(x, y, z, caption, hint), variable(variable), value(value) {
  setWidth(50);
  captionLocation = ContextMenu::sharedState().readingOrderLayout.captionEnd;
}

void MenuItemRadio::render() {
  MenuItem::render();
  // With a null variable the item still draws and takes clicks, but never carries a mark.
  if (bHidden || !variable || *variable != value) return;
  Renderable mark;
  mark.setPlacement(nullptr, &position, &rotation, &scale);
  mark.color = currentColour;
  font->drawText(mark, TEXT_VCENTRE | TEXT_HCENTRE, UString(1, MARK_GLYPH));
}

void MenuItemRadio::onClick() {
  MenuItemButton::onClick();
  if (variable) *variable = value;
}
