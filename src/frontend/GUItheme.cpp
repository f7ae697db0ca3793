/*
 * Gives a themed widget three frames made from the first three skins of one texture.
 */
#include "frontend/GUItheme.h"

#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/ResourceManager.h"
#include "frontend/ThemedWidget.h"
#include "render/NinePatchFrame.h"
#include "render/Quad.h"
#include "render/Texture.h"

namespace {

// Skin n of a frame texture as the source of a frame.
Quad* frameSkin(Texture* texture, std::size_t n) {
  XAF_ASSERT(n < texture->skins.size());
  Skin* skin = texture->skins[n].get();
  XAF_ASSERT(skin->getClass()->isKindOf(&Quad::staticClass()));
  return static_cast<Quad*>(skin);
}

NinePatchFrame* makeFrame(Texture* texture, std::size_t skin, const ThemedWidget& widget) {
  auto* frame = new NinePatchFrame(frameSkin(texture, skin));
  // The margins are read here, so they must be set before the widget gets its texture.
  frame->setBorders(widget.marginLeft, widget.marginTop, widget.marginBottom, widget.marginRight);
  return frame;
}

}  // namespace

void GUItheme::setFrameTexture(ThemedWidget* widget, Texture* texture) {
  // The old frames go first, as the assignments below overwrite their pointers. Frame and skin
  // numbers differ: frame3 takes skin 0.
  widget->deleteFrames();
  widget->frame1 = makeFrame(texture, 1, *widget);
  widget->frame3 = makeFrame(texture, 0, *widget);
  widget->frame2 = makeFrame(texture, 2, *widget);
}
