/*
 * A label's tick counts down the delay, advances age and writes the fade into the alpha of color.
 * Its render reads that alpha back for the text, the shadow and the plate, so the three fade
 * together. drawTextPlate keeps no state and works for any renderable, given the same font, flags
 * and text as the text drawn over it.
 */
#include "render/TextLabel.h"

#include <algorithm>

#include "render/Context.h"
#include "render/FontQuad.h"

namespace {

// How far a plate reaches beyond its text on each side.
constexpr float PLATE_MARGIN_X = 6.0f;
constexpr float PLATE_MARGIN_Y = 3.0f;

// The colour with its alpha scaled by the text's.
UColor fadedWith(UColor colour, UColor text) {
  // Dividing by 255 keeps full alpha full: 255 with 255 gives 255, while 128 with 128 gives 64.
  const std::uint32_t alpha = std::uint32_t(colour.getAlpha()) * text.getAlpha() / 255;
  return UColor((colour.argb & 0x00FFFFFFu) | alpha << 24);
}

}  // namespace

void drawTextPlate(FontQuad& font, const Renderable& at, std::int32_t flags, const UString& text, UColor colour,
                   UColor rimColour) {
  if (text.empty()) return;
  // The text's rectangle about its origin, placed by the flags as the font places it: whole raw
  // pixels, then the font's scale; the glyphs hang down from the alignment's top.
  const FontQuad::RawSize size = font.measureRaw(false, nullptr, flags, text);
  float left = 0.0f, top = 0.0f;
  if (flags & TEXT_HCENTRE) left -= static_cast<float>(size.width / 2);
  if (flags & TEXT_RIGHT) left -= static_cast<float>(size.width);
  if (flags & TEXT_VCENTRE) top += static_cast<float>(font.fontHeightRaw / 2);
  if (flags & TEXT_BOTTOM) top += static_cast<float>(font.fontHeightRaw);
  if (flags & TEXT_CAPITALCENTRE) top += static_cast<float>((font.fontUppercaseLineRaw + font.fontBaselineRaw) / 2);
  if (flags & TEXT_BASELINE) top += static_cast<float>(font.fontBaselineRaw);
  const Vector3f scale = font.fontScale;
  const Vector3f corners[2] = {
      at.xform.transformCoord(Vector3f(left * scale.x, top * scale.y, 0.0f)),
      at.xform.transformCoord(Vector3f((left + static_cast<float>(size.width)) * scale.x,
                                       (top - static_cast<float>(font.fontHeightRaw)) * scale.y, 0.0f))};
  // The transform may mirror an axis, so min and max put the corners back in order. The margins
  // are added after it and so don't grow with the label's scale.
  const float x0 = std::min(corners[0].x, corners[1].x) - PLATE_MARGIN_X;
  const float x1 = std::max(corners[0].x, corners[1].x) + PLATE_MARGIN_X;
  const float y0 = std::max(corners[0].y, corners[1].y) + PLATE_MARGIN_Y;
  const float y1 = std::min(corners[0].y, corners[1].y) - PLATE_MARGIN_Y;
  drawFilledRect(x0, y0, x1, y1, colour);
  if (rimColour.argb) drawRectOutline(x0, y0, x1, y1, rimColour);
}

TextLabel::TextLabel(const Vector3f& position, const UString& text, FontQuad* font, UColor colour)
    : pFont(font), text(text) {
  color = colour;
  setPosition(position);
}

void TextLabel::tick(double /*time*/, double dt) {
  if (delay > 0.0) {
    delay -= dt;
    if (delay > 0.0) return;
  }
  // This test comes before the ageing, so a label is marked deleted one tick after it reaches its
  // lifetime; render has already stopped drawing it by then.
  if (age >= lifetime) {
    if (bDeleteWhenDone) bDeleted = true;
    return;
  }
  age = std::min(age + dt, lifetime);
  // Without fades the alpha of color stays as it was set; with one, it is overwritten on each
  // living tick, with 255 between the fades.
  if (fadeInTime <= 0.0 && fadeOutTime <= 0.0) return;
  std::uint32_t alpha = 255;
  // An age of 0.25 in a fade of 0.5 gives alpha 127. A fade time of 0 is not divided by, because
  // age is neither below 0 nor above lifetime. Where the two fades overlap, the fade-in wins.
  if (age < fadeInTime)
    alpha = static_cast<std::uint32_t>(255.0f * static_cast<float>(age / fadeInTime));
  else if (age > lifetime - fadeOutTime)
    alpha = static_cast<std::uint32_t>(255.0f * static_cast<float>((lifetime - age) / fadeOutTime));
  color = UColor((color.argb & 0x00FFFFFFu) | alpha << 24);
}

void TextLabel::render() {
  if (bHidden || !isLiving() || !pFont) return;
  if (plateColour.argb)
    drawTextPlate(*pFont, *this, flags, text, fadedWith(plateColour, color),
                  plateRimColour.argb ? fadedWith(plateRimColour, color) : UColor(0u));
  if (bShadow) {
    const UColor shadow(std::uint32_t(color.getAlpha()) * 64 / 255 << 24);
    pFont->drawShadowedText(*this, flags, Vector3f(0.0f, SHADOW_DROP, 0.0f), shadow, text);
  } else {
    pFont->drawText(*this, flags, text);
  }
}

void TextLabel::fitWidth(std::int32_t maxWidth) {
  if (!pFont) return;
  const float textWidth = pFont->getTextExtent(false, nullptr, flags, text).width;
  // A text 200 wide with a maximum of 150 gets the scale 0.75; one that fits keeps the scale it
  // has.
  if (static_cast<float>(maxWidth) < textWidth) setScale(static_cast<float>(maxWidth) / textWidth, 1.0f, 1.0f);
}
