#include "render/TextLabel.h"

#include <algorithm>

#include "render/FontQuad.h"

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
  if (age >= lifetime) {
    if (bDeleteWhenDone) bDeleted = true;
    return;
  }
  age = std::min(age + dt, lifetime);
  if (fadeInTime <= 0.0 && fadeOutTime <= 0.0) return;
  std::uint32_t alpha = 255;
  if (age < fadeInTime)
    alpha = static_cast<std::uint32_t>(255.0f * static_cast<float>(age / fadeInTime));
  else if (age > lifetime - fadeOutTime)
    alpha = static_cast<std::uint32_t>(255.0f * static_cast<float>((lifetime - age) / fadeOutTime));
  color = UColor((color.argb & 0x00FFFFFFu) | alpha << 24);
}

void TextLabel::render() {
  if (bHidden || !isLiving() || !pFont) return;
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
  if (static_cast<float>(maxWidth) < textWidth) setScale(static_cast<float>(maxWidth) / textWidth, 1.0f, 1.0f);
}
