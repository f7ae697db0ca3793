#pragma once
// The expanding ring of a big explosion: "ring2:0" repeated six times around a ring mesh that grows
// to its full radius over its life of 1 / rate seconds. Until the start fraction of the life it is
// a filled disc; then its hole opens and catches up with the outer edge at the end, while the
// ring fades out. It marks itself deleted when its life is over.

#include "core/UColor.h"
#include "core/Vector3f.h"
#include "render/Renderable.h"

class SegmentedQuad;

class ShockwaveRing : public Renderable {
 public:
  static constexpr float SKIN_REPEATS = 6.0f;

  // 64 segments, 32 on the Low detail level; the mesh is owned as the skin.
  ShockwaveRing(const Vector3f& position, UColor colour, float radius, double startFraction, double rate);

  // Lays the ring out for k = rate × age and fades it by k²; deleted once k reaches 1.
  void tick(double time, double dt) override;

  // The inner radius at k: 0 until the start fraction, then growing to the full radius at k = 1.
  float innerRadiusAt(double k) const;

  float radius;
  double startFraction;
  double rate;          // life per second
  SegmentedQuad* ring;  // the owned pSkin
};
