/*
 * Shows one medal as a stack of copies under a single parent element. The constructor takes the
 * medal's skin from the shared texture, looks up its two texts, builds the copies and passes them
 * the parent's transform. On each tick the page time drives the fade of an unearned medal, and the
 * pointer moves the hover value, which sets the scale. Rendering draws the children first and then
 * the texts over them, some of which depend on that same hover value.
 */
#include "career/CareerMedal.h"

#include <algorithm>

#include "core/ErrorManager.h"
#include "core/MathUtils.h"
#include "core/TextFormat.h"
#include "frontend/WidgetHelpers.h"
#include "generated/TextKey.h"
#include "render/Context.h"
#include "render/FontQuad.h"
#include "render/NamedResources.h"
#include "render/TextAlignFlags.h"
#include "render/Texture.h"
#include "runtime/ProfileManager.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

namespace {

constexpr UColor WHITE{0xffffffffu};
constexpr UColor HINT_COLOUR{0xffa0a0a0u};
// The name and the hint stand this far above the bottom edge of the screen.
constexpr float NAME_RISE = 30.0f;
constexpr float HINT_RISE = 10.0f;
// The count mark stands this many bounds radii below the medal's centre.
constexpr float MARK_DROP = 0.8f;

UString text(int key) { return UString(xaf->pLanguage->getText(key)); }

}  // namespace

CareerMedal::CareerMedal(std::int32_t medalIndex, const Vector3f& at, std::int32_t count)
    : medalIndex(medalIndex), count(count) {
  XAF_ASSERT(medalIndex >= 0 && medalIndex < MEDAL_COUNT);
  position = Vector3f(at.x, Y_SQUEEZE * at.y, at.z);
  Texture* medals = findTexture(u"medals");
  XAF_ASSERT(static_cast<std::size_t>(medalIndex) < medals->skins.size());
  collisionSensitivity = COLLISION_SENSITIVITY;
  bHasInvXform = true;
  // The skin has to be set before the copies are made, because makeCopies() reads pSkin and
  // boundsRadius.
  setSkin(medals->skins[static_cast<std::size_t>(medalIndex)].get());
  // Both text lookups add the medal index to a first key, so the keys must stay consecutive and in
  // medal order.
  name = text(MEDALWAVE30MULTIKILL + medalIndex);
  hint = text(MEDALWAVE30MULTIKILLHINT + medalIndex);
  makeCopies();
  // Runs after makeCopies() so that the new children receive the medal's transform at once.
  updateXform();
}

void CareerMedal::makeCopies() {
  if (count <= 0) {
    auto* silhouette = new Renderable;
    silhouette->setSkin(pSkin);
    addChild(silhouette);
    return;
  }
  // With a count of 5 three copies are made; the last has i = 2, size 0.5, and stands a quarter
  // radius left and an eighth down.
  const float step = boundsRadius * 0.25f;
  for (std::int32_t i = 0; i < std::min(count, MAX_COPIES); ++i) {
    auto* copy = new Renderable;
    const Vector3f at = OFFSETS[i] * step;
    const float size = 1.0f - 0.25f * static_cast<float>(i);
    const Vector3f scaling(size, size, 1.0f);
    copy->setPlacement(pSkin, &at, nullptr, &scaling);
    // In double: 1 - 0.3 · 2 as a float falls just short of 0.4 and darkens 102 to 101.
    copy->color = scaleColor(WHITE, static_cast<float>(1.0 - 0.3 * i));
    insertChildBefore(copy, static_cast<XafBase*>(firstChild));
  }
}

void CareerMedal::tick(double time, double dt) {
  NavigableItem::tick(time, dt);
  if (count <= 0 && firstChild) {
    const float fade = inverseLerpClamped(0.0f, static_cast<float>(FADE_SECONDS), static_cast<float>(time));
    static_cast<Renderable*>(firstChild)->color.setLerp(FADE_FROM, FADE_TO, fade);
  }
  const Context* context = Context::getCurrent();
  const bool bHovered = context && isPointInside(context->pointerPos);
  // At 60 ticks a second each tick moves hover by about 0.067, so the full way takes 15 ticks. The
  // clamp ends on exactly 1.0, which the equality test in render() relies on.
  hover = std::clamp(hover + (bHovered ? HOVER_RATE : -HOVER_RATE) * dt, 0.0, 1.0);
  setScale2D(hoverScale(hover));
}

float CareerMedal::hoverScale(double hover) {
  // The growth slows towards the end: hover 0.5 gives 1 - 0.25 = 0.75, so a scale of 0.9375,
  // already most of the way from 0.75 to 1.
  const double rest = 1.0 - hover;
  return SMALLEST_SCALE + (1.0f - SMALLEST_SCALE) * static_cast<float>(1.0 - rest * rest);
}

void CareerMedal::render() {
  if (bHidden) return;
  XafBase::render();
  if (hover == 1.0) {
    // The origin is the screen's centre, so a height of 600 puts the bottom at -300, the name at
    // -270 and the hint at -290.
    const float bottom = -static_cast<float>(xaf->pXafGraphics->screenHeight) / 2.0f;
    fontMedium().drawTextAt(0.0f, NAME_RISE + bottom, 0.0f, WHITE, TEXT_HCENTRE | TEXT_BOTTOM, name);
    fontSmall().drawTextAt(0.0f, HINT_RISE + bottom, 0.0f, HINT_COLOUR, TEXT_HCENTRE | TEXT_BOTTOM, hint);
  }
  if (count > 1) {
    // Dropping the fractions keeps the count text on whole coordinates while the medal may stand
    // between them.
    const auto x = static_cast<float>(static_cast<std::int32_t>(position.x));
    const auto y = static_cast<float>(static_cast<std::int32_t>(position.y - MARK_DROP * boundsRadius));
    fontMedium().drawTextAt(x, y, position.z, WHITE, TEXT_HCENTRE | TEXT_VCENTRE,
                            UString(1, COUNT_GLYPH) + formatString(u" %d", count));
  }
}

void CareerMedal::updateXform() {
  NavigableItem::updateXform();
  // The cast is unchecked, so whatever is added as a child here must be a Renderable.
  for (BasicLink* child = firstChild; child; child = child->next) static_cast<Renderable*>(child)->setPostXform(xform);
}

Vector3f CareerMedal::getNavigationPoint(std::int32_t i) { return getCentreNavigationPoint(*this, true, i); }
