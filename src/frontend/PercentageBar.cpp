/*
 * Draws a bar by cutting the fill's source rectangle to the value instead of scaling it, so the
 * fill's picture is never squeezed. setValue makes the cut, and updateXform passes the bar's
 * transform on to the fill, which is no child and has to be placed by hand.
 */
#include "frontend/PercentageBar.h"

#include <algorithm>
#include <cmath>

#include "core/ErrorManager.h"
#include "frontend/WidgetHelpers.h"
#include "player/GameEffects.h"
#include "render/Quad.h"
#include "render/Texture.h"

namespace {

// Keypad position of the fill's anchor: the middle of its left edge.
constexpr std::int32_t LEFT_MIDDLE = 4;

HudBar* makeBar(Texture* texture, std::int32_t backgroundSkin, std::int32_t fillSkin) {
  return new PercentageBar(texture, backgroundSkin, fillSkin);
}

const HudBarSeam::Filler hudBarFiller(&makeBar);

}  // namespace

PercentageBar::PercentageBar(Texture* texture, std::int32_t backgroundSkin, std::int32_t fillSkin)
    : texture(texture), fillSkin(fillSkin) {
  bSkipVisibility = true;
  fill.bSkipVisibility = true;
  if (backgroundSkin >= 0) pSkin = frameSkinOf(texture, backgroundSkin);
  const Quad* source = frameSkinOf(texture, fillSkin);
  // The fill needs a quad of its own because setValue recuts it; cutting the texture's skin itself
  // would lose the full rectangle that every cut starts from.
  auto* quad = new Quad;
  quad->pTexture = texture;
  quad->setSourceRect(source->sourceRect);
  quad->setAnchor(LEFT_MIDDLE);
  fill.bOwnsSkin = true;
  // For a fill skin 100 wide this is x -50, the left edge of a picture centred on the bar.
  const Vector3f at(-source->width / 2.0f, 0.0f, 0.0f);
  fill.setPlacement(quad, &at, nullptr, nullptr);
  // Must come last, since it works on the quad placed above.
  setValue(0.0f);
}

PercentageBar::~PercentageBar() = default;

void PercentageBar::setValue(float v) {
  value = std::clamp(v, 0.0f, 1.0f);
  const Rect& whole = frameSkinOf(texture, fillSkin)->sourceRect;
  Rect cut = whole;
  // Whole texels only: a rectangle from 10 to 110 at value 0.255 ends at 35.
  cut.right = whole.left + static_cast<std::int32_t>(static_cast<float>(whole.right - whole.left) * value);
  auto* quad = static_cast<Quad*>(fill.pSkin);
  quad->setSourceRect(cut);
  quad->setAnchor(LEFT_MIDDLE);
  updateXform();
}

void PercentageBar::render() {
  if (bHidden) return;
  Renderable::render();
  fill.color = color;
  // At 0 the cut has no width, so there is nothing to draw.
  if (value > 0.0f) fill.render();
}

void PercentageBar::updateXform() {
  Renderable::updateXform();
  fill.setPostXform(xform);
}
