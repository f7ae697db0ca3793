/*
 * Holds a sprite back for a delay, then ages it and derives its alpha from its age.
 */
#include "render/FadingSprite.h"

#include <cstdint>

#include "core/MathUtils.h"

void FadingSprite::tick(double time, double dt) {
  XafBase::tick(time, dt);
  if (delay > 0.0) {
    delay -= dt;
    if (delay > 0.0) return;
  }
  // Tested before age grows, so the sprite is marked deleted one tick after reaching its lifetime.
  if (age >= lifetime) {
    if (bDeleteWhenDone) bDeleted = true;
    return;
  }
  age += dt;
  float alpha = 255.0f;
  if (fadeInTime > 0.0 && age < fadeInTime)
    alpha = lerpClamped(0.0f, 255.0f, static_cast<float>(age / fadeInTime));
  else if (fadeOutTime > 0.0 && age > lifetime - fadeOutTime)
    alpha = lerpClamped(0.0f, 255.0f, static_cast<float>((lifetime - age) / fadeOutTime));
  // Replaces the alpha byte only, keeping the colour's RGB.
  color = UColor((color.argb & 0x00FFFFFFu) | static_cast<std::uint32_t>(alpha) << 24);
}

void FadingSprite::render() {
  if (delay > 0.0) return;
  Renderable::render();
}
