/*
 * Gives menu items and widgets checked access to shared skins and fonts, along with small frame,
 * colour and navigation helpers. Asserts guard the lookups: the skin's index and class, and the
 * font pointer.
 */
#include "frontend/WidgetHelpers.h"

#include "core/ErrorManager.h"
#include "frontend/ContextMenu.h"
#include "render/Context.h"
#include "render/FontQuad.h"
#include "render/Global.h"
#include "render/NinePatchFrame.h"
#include "render/Quad.h"
#include "render/Renderable.h"
#include "render/Texture.h"
#include "runtime/Sound.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"

namespace {

Quad* asFrameSource(Skin* skin) {
  // The static_cast checks nothing itself, so the class is asserted first.
  XAF_ASSERT(skin->getClass()->isKindOf(&Quad::staticClass()));
  return static_cast<Quad*>(skin);
}

FontQuad& globalFont(FontQuad* Global::*font) {
  XAF_ASSERT(global != nullptr && global->*font != nullptr);
  return *(global->*font);
}

}  // namespace

Quad* frameSkinOf(Texture* texture, std::int32_t n) {
  XAF_ASSERT(n >= 0 && static_cast<std::size_t>(n) < texture->skins.size());
  return asFrameSource(texture->skins[static_cast<std::size_t>(n)].get());
}

// The frame is allocated here and the caller receives the raw pointer.
NinePatchFrame* makeFrame(Quad* source, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                          float width, float height) {
  auto* frame = new NinePatchFrame(source);
  // The call passes the bottom width before the right one, unlike this function's own parameters.
  frame->setBorders(left, top, bottom, right);
  frame->setSize(width, height);
  return frame;
}

FontQuad& fontSmall() { return globalFont(&Global::fontSmall); }
FontQuad& fontMedium() { return globalFont(&Global::fontMedium); }
FontQuad& fontLarge() { return globalFont(&Global::fontLarge); }

// False while the engine has no language.
bool isRightToLeft() { return xaf && xaf->pLanguage && xaf->pLanguage->rtl == 1; }

UColor scaleColor(UColor colour, float factor) {
  auto channel = [factor](std::uint8_t value) {
    // The mask wraps instead of clamping: 200 × 1.5 is 300 and becomes 44.
    return static_cast<std::uint8_t>(static_cast<std::int64_t>(static_cast<float>(value) * factor) & 0xFF);
  };
  return UColor::fromChannels(colour.getAlpha(), channel(colour.getRed()), channel(colour.getGreen()),
                              channel(colour.getBlue()));
}

Vector3f getCentreNavigationPoint(Renderable& element, bool bNavigable, std::int32_t i) {
  // An element has a single point, so i 1 already ends the list.
  if (!bNavigable || i != 0) return Vector3f(-1.0f, -1.0f, -1.0f);
  return ContextMenu::worldToPointer(*static_cast<Context*>(element.findContext()), element.position);
}
