/*
 * Expresses the effect's age as a fraction k of its life and derives both radii, the alpha and the
 * end from it on each tick. The constructor picks the segment count, so a later change of detail
 * level leaves a living ring as it is.
 */
#include "effects/ShockwaveRing.h"

#include <algorithm>

#include "effects/EffectDetail.h"
#include "render/NamedResources.h"
#include "render/Quad.h"
#include "render/SegmentedQuad.h"

namespace {

constexpr std::int32_t SEGMENTS = 64;
constexpr std::int32_t LOW_DETAIL_SEGMENTS = 32;

}  // namespace

ShockwaveRing::ShockwaveRing(const Vector3f& position, UColor colour, float radius, double startFraction, double rate)
    : radius(radius), startFraction(startFraction), rate(rate), ring(new SegmentedQuad()) {
  bOwnsSkin = true;
  pSkin = ring;
  ring->segmentCount = isHighDetail() ? SEGMENTS : LOW_DETAIL_SEGMENTS;
  // One inner and outer pair per segment, plus a pair to close the ring: 64 segments take 130
  // vertices.
  ring->vertexBuffer.resize(2 * ring->segmentCount + 2);
  ring->setSkinRing(findQuad(u"ring2:0"), SKIN_REPEATS);
  // The ring reaches far beyond its skin's own size: it is drawn wherever its centre lies.
  bSkipVisibility = true;
  color = colour;
  setPosition(position);
}

float ShockwaveRing::innerRadiusAt(double k) const {
  // A start fraction of 1 or more never opens the hole.
  if (startFraction >= 1.0) return 0.0f;
  // With a start fraction of 0.5, k = 0.75 gives half the full radius.
  return radius * static_cast<float>(std::clamp((k - startFraction) / (1.0 - startFraction), 0.0, 1.0));
}

void ShockwaveRing::tick(double time, double dt) {
  XafBase::tick(time, dt);
  const double k = rate * timeInState;
  const double c = std::clamp(k, 0.0, 1.0);
  ring->layoutRing(radius * static_cast<float>(c), innerRadiusAt(k));
  const auto alpha = static_cast<std::uint32_t>(255.0 * (1.0 - c * c));
  // Only the RGB of the given colour survives; its alpha is replaced on each tick, for example by
  // 191 at k = 0.5.
  color = UColor((color.argb & 0x00ffffffu) | alpha << 24);
  if (k >= 1.0) bDeleted = true;
}
