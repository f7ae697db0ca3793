#pragma once
// A strip that bends along a circular arc about its left end: the left end stays where it is and
// the strip curls about the centre (-halfLength, arcRadius), upwards for a positive angle and
// downwards for a negative one. It maps points between the flat and the bent shape, for this
// frame's bend and for the previous frame's, so a caller can compare where a point of the strip
// was in the last frame with where it is now.
//
// Owners set it up in this order: construct it, set pTexture and call fitToSourceRect, give it the
// skin's rectangle with setSourceRect, set segmentCount and call resetVertices, and anchor it at
// its left middle (setAnchor (4)) so the fixed end sits on the object's position.

#include <cstdint>

#include "core/Vector3f.h"
#include "render/SegmentedQuad.h"

class BendableQuad : public SegmentedQuad {
 public:
  // A quad of two segments: its four vertices are its two pairs.
  BendableQuad();

  // --- the bend ---
  // Angles below 0.001 in size count as 0. The frame's first call keeps the bend as it stood
  // (previousAngle, previousRadius), even when the angle does not change; the strip is laid out
  // again only when the angle changes.
  void setBendAngle(float angle);

  // --- virtual operations of Skin and Quad ---
  // (-halfLength, halfHeight + 2 width / pi): a corner that holds every bend up to a half circle,
  // so the bounds radius need not follow the angle.
  Vector3f getBoundsCorner() const override;
  // A flat point onto the bent strip (z becomes 0); unchanged while flat or without width.
  Vector3f warpPoint(const Vector3f& point) const override;
  // A point of the bent strip back onto the flat one (z kept); unchanged while flat. Points past
  // the ends of the arc map past the ends of the strip.
  Vector3f unwarpPoint(const Vector3f& point) const override;
  // The same two with the bend from before this frame's first change.
  Vector3f warpPointPrevious(const Vector3f& point) const override;
  Vector3f unwarpPointPrevious(const Vector3f& point) const override;
  // Size, half sizes and texture coordinates from texCoords on pTexture (turned by a quarter
  // with bRotated), then layout; nothing without a texture.
  void fitToSourceRect() override;

  // --- added operations ---
  // 2 × segmentCount vertices, each at z 0 and white, then fitToSourceRect.
  virtual void resetVertices();
  // The vertices flat or along the arc; uploads once.
  virtual void layout();

  float bendAngle = 0.0f;  // radians over the strip's length; 0 is flat
  float arcRadius = 0.0f;  // width / bendAngle while bent; negative for a negative angle
  float halfLength = 0.0f;
  float halfHeight = 0.0f;
  bool bRotated = false;            // u runs across the strip and v along it
  std::int32_t previousFrame = -1;  // the engine frame in which the previous values were taken
  float previousAngle = 0.0f;
  float previousRadius = 0.0f;

 private:
  Vector3f warp(const Vector3f& point, float angle, float radius) const;
  Vector3f unwarp(const Vector3f& point, float angle, float radius) const;
};
