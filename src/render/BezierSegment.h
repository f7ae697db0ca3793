#pragma once
// One cubic piece of a BezierPath: from start to end, leaving start along startTangent and
// arriving at end along endTangent (control points start, start + startTangent, end - endTangent,
// end). At construction it measures itself once: an approximate arc length (the polyline through
// eight points of the curve) and a table of eight headings (directions of travel in the x-y
// plane, radians) at equal steps of the curve parameter, which getHeading blends.

#include <array>
#include <cstdint>

#include "core/Vector3f.h"
#include "core/XafBase.h"

class BezierSegment : public XafBase {
 public:
  static constexpr std::int32_t HEADING_STEPS = 8;

  // Stores the points and builds the length and the heading table.
  BezierSegment(const Vector3f& start, const Vector3f& startTangent, const Vector3f& end, const Vector3f& endTangent);

  // --- evaluation ---
  // The point at curve parameter u (clamped to [0, 1]).
  Vector3f getPoint(float u) const;
  // The heading at u (clamped to [0, 1]): the two nearest table entries blended along the shorter
  // arc; the last entry from u = 1 on.
  float getHeading(float u) const;

  // --- debug drawing ---
  // The curve in red, both tangents, and a heading marker that runs along the curve every 8 s of
  // engine time; world coordinates, identity world transform.
  void render() override;
  // The engine's frame time, the clock the debug markers run on; 0 without a running engine.
  static double getMarkerClock();
  // A 64-unit line from a point in a heading's direction, from the dark to the bright colour.
  static void drawHeadingMarker(const Vector3f& point, float heading, std::uint32_t dark, std::uint32_t bright);

  float length = 0.0f;
  Vector3f start;
  Vector3f startTangent;
  Vector3f end;
  Vector3f endTangent;
  std::int32_t headingSteps = HEADING_STEPS;
  std::array<float, HEADING_STEPS> headings{};

 private:
  void buildTable();
};
