#include "effects/MessengerGlyph.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "render/Skin.h"

MessengerGlyph::MessengerGlyph(Skin* skin, const Vector3f& penPosition, float glyphHeight, double delay,
                               double duration)
    : basePoint(penPosition), delay(delay), duration(duration), glyphHeight(glyphHeight) {
  // Its place is set on every tick, and nothing asks whether it is on screen.
  bSkipVisibility = true;
  pSkin = skin;
  if (skin) basePoint.x += skin->width / 2;
  // Invisible until its first tick places it: it pops up from nothing.
  scale.x = scale.y = 0.0f;
  position = basePoint;
  updateXformOf(XFORM_POSITION | XFORM_LINEAR);
}

void MessengerGlyph::tick(double time, double dt) {
  XafBase::tick(time, dt);
  const double age = timeInState;
  if (age > delay + duration) {
    bDeleted = true;
    return;
  }
  if (!pSkin) return;

  float s = 1.0f;
  if (age < delay + POP_TIME) {
    const double t = std::clamp((age - delay) / POP_TIME, 0.0, 1.0);
    s = POP_PEAK * static_cast<float>(std::sin(3.0 * std::numbers::pi / 4.0 * t));
  }
  // The fade is measured on its own, so that a glyph shorter than a pop-up and a fade together
  // still fades while it pops instead of vanishing at full strength.
  const double f = std::clamp((age - (delay + duration - FADE_TIME)) / FADE_TIME, 0.0, 1.0);
  const auto alpha = static_cast<std::uint32_t>(255.0 * (1.0 - f * f));
  color = UColor((color.argb & 0x00FFFFFFu) | alpha << 24);

  scale.x = scale.y = s;
  position = basePoint + Vector3f(-pSkin->width * s / 2, glyphHeight * s, 0.0f);
  updateXformOf(XFORM_POSITION | XFORM_LINEAR);
}
