/*
 * Replaces the click with a configuration pass; the inherited tick flips the bool first, so the
 * new value is applied.
 */
#include "frontend/MenuItemConfigCheckbox.h"

#include "render/Global.h"

MenuItemConfigCheckbox::MenuItemConfigCheckbox(float x, float y, float z, bool* variable, const UString& caption,
                                               const UString& hint)
    : MenuItemCheckbox(x, y, z, variable, caption, hint) {}

void MenuItemConfigCheckbox::onClick() { global->applyConfiguration(-1, -1); }
