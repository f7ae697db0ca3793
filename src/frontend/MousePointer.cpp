/*
 * Each tick places the sprite on the current context's pointer, derives its visibility from the
 * input mode, and moves a press phase that selects the skin to show.
 */
#include "frontend/MousePointer.h"

#include <algorithm>

#include "core/ResourceManager.h"
#include "render/ContextManager.h"
#include "render/NamedResources.h"
#include "render/Texture.h"
#include "runtime/Xaf.h"
#include "runtime/XafInput.h"

namespace {

Renderable* makeMousePointer() { return new MousePointer; }
// Constructing this object during static initialisation hands the factory to the seam.
const MousePointerSeam::Filler mousePointerSeam(&makeMousePointer);

}  // namespace

MousePointer::MousePointer() {
  if (xaf && xaf->pResourceManager) texture = findOptionalTexture(u"mousePointer");
  if (texture && !texture->skins.empty()) setSkin(texture->skins[0].get());
}

void MousePointer::tick(double time, double dt) {
  Renderable::tick(time, dt);
  if (const Context* layer = Context::getCurrent()) setPosition(layer->pointerPos.x, layer->pointerPos.y, 0.0f);

  const XafInput* input = xaf ? xaf->pXafInput : nullptr;
  const bool bKeysMode = input && input->inputMode == INPUT_MODE_KEYS;
  const bool bDebugLockOpen = xaf && !xaf->bRelease;
  bHidden = bKeysMode && !bDebugLockOpen;
  // The alpha byte is rewritten every tick, so only the colour part of a colour set from outside
  // lasts.
  const std::uint32_t alpha = bKeysMode && bDebugLockOpen ? FAINT_ALPHA : 0xff;
  color = UColor((color.argb & 0x00ffffffu) | alpha << 24);

  const bool bHeld = input && (input->isContactDown(0) || input->isContactDown(1));
  press = std::clamp(press + (bHeld ? PRESS_RATE : -PRESS_RATE) * static_cast<float>(dt), 0.0f, 1.0f);

  if (!texture || texture->skins.empty()) return;
  const auto frames = static_cast<float>(texture->skins.size() - 1);
  // The index is truncated: with five skins a press of 0.5 gives skin 2, and the last skin shows
  // only at exactly 1.
  setSkin(texture->skins[static_cast<std::size_t>(frames * press)].get());
}
