/*
 * Stretches a textured strip between two points. The constructor makes the strip and flares,
 * setEnds stores the length and widths, and tick lays the strip again from those stored values as
 * the texture scrolls.
 */
#include "effects/cutscene/CutsceneTaperBeam.h"

#include <cmath>

#include "core/LocalRandom.h"
#include "render/NamedResources.h"
#include "render/SegmentedQuad.h"

namespace {

constexpr float END_WIDTH = 16.0f;
constexpr float SCROLL_WRAP = 256.0f;  // texels: the texture's repeat

}  // namespace

CutsceneTaperBeam::CutsceneTaperBeam() {
  auto* strip = new SegmentedQuad();
  strip->segmentCount = SEGMENTS;
  strip->vertexBuffer.resize(2 * SEGMENTS);
  strip->bPixelExact = true;
  strip->setSkinStrip(findQuad(u"taperBeamYolk:0"));
  strip->layoutBulgingStrip(0.0f, 0.0f, 0.0f);
  bOwnsSkin = true;
  pSkin = strip;
  for (Renderable** flare : {&flareA, &flareB}) {
    *flare = new Renderable();
    (*flare)->setSkin(findSkin(u"flareSmall:3"));
    addChild(*flare);
  }
  updateXform();
}

// The cast holds because the constructor makes pSkin a SegmentedQuad; giving the beam another kind
// of skin would break it.
SegmentedQuad* CutsceneTaperBeam::getStrip() const { return static_cast<SegmentedQuad*>(pSkin); }

// From (0, 0) to (30, 40) the strip is 50 long, centred at (15, 20). A changed widthFactor reaches
// the strip only through this call, but the flares at the next tick.
void CutsceneTaperBeam::setEnds(const Vector3f& a, const Vector3f& b) {
  const Vector3f d = b - a;
  length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  endWidth = END_WIDTH * widthFactor;
  middleWidth = 2.0f * endWidth;
  getStrip()->layoutBulgingStrip(length, endWidth, middleWidth);
  position = (a + b) * 0.5f;
  rotation.z = std::atan2(d.y, d.x);
  updateXformOf(XFORM_POSITION | XFORM_LINEAR);
  flareA->setPosition(a);
  flareB->setPosition(b);
}

void CutsceneTaperBeam::tick(double time, double dt) {
  StateBase::tick(time, dt);
  SegmentedQuad* strip = getStrip();
  // Wrapping at the texture's repeat keeps the offset small without a visible jump.
  strip->texelOffset.x = std::fmod(static_cast<float>(strip->texelOffset.x + scrollSpeed * dt), SCROLL_WRAP);
  strip->layoutBulgingStrip(length, endWidth, middleWidth);
  for (Renderable* flare : {flareA, flareB}) flare->setScale2D((0.75f + 0.5f * localRandomFraction()) * widthFactor);
}

void CutsceneTaperBeam::render() {
  if (bHidden) return;
  Renderable::render();
  XafBase::render();
}
