/*
 * Rebinds an input code through a pushed capture box. The box gets the address of capturedCode, so
 * the item must outlive it; a tick that finds a usable code there stores it in the binding.
 */
#include "frontend/MenuItemKey.h"

#include "frontend/ContextKeyCapture.h"
#include "generated/TextKey.h"
#include "render/ContextManager.h"
#include "render/Global.h"
#include "runtime/GameConfiguration.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"
#include "runtime/XafInput.h"

namespace {

// The Escape key's code: the capture was cancelled.
constexpr std::int32_t CANCEL_CODE = 1;

}  // namespace

MenuItemKey::MenuItemKey(float x, float y, float z, std::int32_t* binding, const UString& caption, const UString& hint)
    : MenuItem(x, y, z, caption, hint), binding(binding) {}

void MenuItemKey::tick(double time, double dt) {
  MenuItem::tick(time, dt);
  if (bHovered && !bDisabled && xaf->pXafInput->isAnyContactPressed())
    global->contextManager->push(new ContextKeyCapture(&capturedCode, caption, xaf->pLanguage->getText(CONTROLSHINT)));
  if (capturedCode != 0 && capturedCode != CANCEL_CODE) {
    // Must come before the store, or the code could be taken from this binding as well.
    global->gameConfiguration->unbindKey(capturedCode);
    *binding = capturedCode;
  }
  // Cleared after a cancel too, so no code is handled twice.
  capturedCode = 0;
}

UString MenuItemKey::getValueText() const {
  const std::int32_t code = *binding;
  // Guards the array index below; NUM_INPUT_CODES itself is already out of range.
  if (code < 0 || code >= XafInput::NUM_INPUT_CODES) return UString();
  return xaf->pXafInput->inputNames[static_cast<std::size_t>(code)];
}

void MenuItemKey::renderValue(float x, float y, float z) {
  const UString text = getValueText();
  drawValueText(Vector3f(x, y, z), text, scale * getCaptionScale(text));
}
