/*
 * Lays out a textured ring once, then turns and fades it from a timer until its lifetime is over.
 * The label is a child that runs its own fade with the same times, so the two stay in step without
 * exchanging state. Rendering draws the ring before the children, which puts the text on top.
 */
#include "effects/WarningStrip.h"

#include <cmath>

#include "effects/EffectDetail.h"
#include "render/NamedResources.h"
#include "render/Quad.h"
#include "render/SegmentedQuad.h"
#include "render/TextAlignFlags.h"
#include "render/TextLabel.h"

namespace {

constexpr float TWO_PI = 6.2831855f;
constexpr float TURN_SPEED = 0.125f;  // radians per second

}  // namespace

// Whole 64-unit pieces of the circumference count as quarter repeats: a radius of 100 gives 628 /
// 64, cut to 9, so 2.25 repeats.
float WarningStrip::textureRepeats(float radius) {
  const float circumference = TWO_PI * radius;
  return std::trunc(circumference / 64.0f) / 4.0f;
}

WarningStrip::WarningStrip(const Vector3f& centre, float radius, UColor colour, const UString& text)
    : ring(new SegmentedQuad()) {
  bOwnsSkin = true;
  pSkin = ring;
  ring->segmentCount = isHighDetail() ? 64 : 32;
  ring->vertexBuffer.resize(2 * ring->segmentCount + 2);
  const Quad* tape = findQuad(u"warningStrip:0");
  ring->setSkinRing(tape, textureRepeats(radius));
  const float h = tape->height;
  ring->layoutRing(radius + h / 2, radius - h / 2);
  setPosition(centre);
  color = colour;

  label.set(new TextLabel(centre, text, findFont(u"fontSmallOutline"), UColor(0xffffffffu)));
  label->flags |= TEXT_VCENTRE;
  label->bShadow = false;
  label->color = colour;
  // The label gets a copy, so whoever changes the ring's lifetime afterwards has to change the
  // label's as well.
  label->lifetime = lifetime;
  label->fadeInTime = FADE_TIME;
  label->fadeOutTime = FADE_TIME;
  addChild(label.get());
}

void WarningStrip::tick(double time, double dt) {
  XafBase::tick(time, dt);
  setRoll(static_cast<float>(rotation.z + TURN_SPEED * dt));
  std::uint32_t alpha = 255;
  if (timer < FADE_TIME)
    alpha = static_cast<std::uint32_t>(255.0 * timer / FADE_TIME);
  else if (timer > lifetime - FADE_TIME)
    alpha = static_cast<std::uint32_t>(255.0 * (lifetime - timer) / FADE_TIME);
  // A timer of 0.25 gives alpha 127 while fading in, and so does 2.75 while fading out with a
  // lifetime of 3.
  color = UColor((color.argb & 0x00FFFFFFu) | alpha << 24);
  timer += dt;
  if (timer > lifetime) bDeleted = true;
}

void WarningStrip::render() {
  Renderable::render();
  XafBase::render();
}
