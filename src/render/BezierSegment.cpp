/*
 * Evaluates one cubic curve piece and draws it for debugging. The constructor samples the curve
 * once through getPoint, filling the polyline length and the heading table; getHeading then reads
 * only that table, while getPoint works from the four vectors each time. Nothing rebuilds the
 * table when a public point or tangent changes later, so a different curve needs a new segment.
 * The debug marker combines both: it moves by getPoint and turns by getHeading.
 */
#include "render/BezierSegment.h"

#include <algorithm>
#include <cmath>

#include "render/Context.h"
#include "render/InterpolatedValue.h"
#include "render/Vertex.h"
#include "runtime/Xaf.h"

namespace {

// The step past a table point that gives its direction.
constexpr float HEADING_PROBE = 1.0f / 128.0f;  // 0.0078125
constexpr std::int32_t CURVE_POINTS = 32;
constexpr float MARKER_LENGTH = 64.0f;

Vertex lineVertex(const Vector3f& p, std::uint32_t color) { return Vertex{p.x, p.y, p.z, UColor(color), 0.0f, 0.0f}; }

}  // namespace

BezierSegment::BezierSegment(const Vector3f& start, const Vector3f& startTangent, const Vector3f& end,
                             const Vector3f& endTangent)
    : start(start), startTangent(startTangent), end(end), endTangent(endTangent) {
  buildTable();
}

Vector3f BezierSegment::getPoint(float u) const {
  Vector3f point;
  point.setBezier(start, startTangent, end, endTangent, u);
  return point;
}

void BezierSegment::buildTable() {
  const std::int32_t n = headingSteps;
  length = 0.0f;
  Vector3f previous = start;
  for (std::int32_t i = 0; i < n - 1; ++i) {
    // With eight entries this gives u = 0, 1/7 and so on up to 6/7; the entry for u = 1 is filled
    // after the loop.
    const float u = static_cast<float>(i) / static_cast<float>(n - 1);
    const Vector3f p = getPoint(u);
    const Vector3f q = getPoint(u + HEADING_PROBE);
    headings[i] = std::atan2(q.y - p.y, q.x - p.x);
    length += (p - previous).length();
    previous = p;
  }
  // The probe past u = 1 would be clamped back onto the end: the last heading comes from the end
  // tangent, or from the last step when there is none.
  if (endTangent != Vector3f())
    headings[n - 1] = std::atan2(endTangent.y, endTangent.x);
  else
    headings[n - 1] = std::atan2(end.y - previous.y, end.x - previous.x);
  // The loop stopped at u = 6/7, so the last chord, up to the end point, is added here.
  length += (end - previous).length();
}

float BezierSegment::getHeading(float u) const {
  const std::int32_t n = headingSteps;
  u = std::clamp(u, 0.0f, 1.0f);
  const float x = static_cast<float>(n - 1) * u;
  const std::int32_t i = static_cast<std::int32_t>(x);
  // At u = 1, x is 7 and a blend would read index 8, past the table. At u = 0.5, x is 3.5, so
  // entries 3 and 4 blend half and half.
  if (i >= n - 1) return headings[n - 1];
  return InterpolatedValue::lerpAngle(headings[i], headings[i + 1], std::fmod(x, 1.0f));
}

double BezierSegment::getMarkerClock() { return xaf && xaf->timer ? xaf->timer->frameStart : 0.0; }

void BezierSegment::drawHeadingMarker(const Vector3f& point, float heading, std::uint32_t dark, std::uint32_t bright) {
  const Vector3f tip = point + Vector3f(std::cos(heading), std::sin(heading), 0.0f) * MARKER_LENGTH;
  const Vertex line[2] = {lineVertex(point, dark), lineVertex(tip, bright)};
  drawImmediate(line, 2, PRIMITIVE_LINELIST);
}

void BezierSegment::render() {
  Vertex curve[CURVE_POINTS];
  for (std::int32_t i = 0; i < CURVE_POINTS; ++i)
    curve[i] = lineVertex(getPoint(static_cast<float>(i) / (CURVE_POINTS - 1)), 0xffff0000u);
  drawImmediate(curve, CURVE_POINTS, PRIMITIVE_LINESTRIP);

  const Vertex tangents[4] = {lineVertex(start, 0xff004000u), lineVertex(start + startTangent, 0xff00ff00u),
                              lineVertex(end, 0xff004000u), lineVertex(end + endTangent, 0xff00ff00u)};
  drawImmediate(tangents, 4, PRIMITIVE_LINELIST);

  // The remainder is taken in double before narrowing, so a large clock value keeps its fraction:
  // 10 s gives 1.25, hence u = 0.25.
  const float u = static_cast<float>(std::fmod(getMarkerClock() * 0.125, 1.0));
  drawHeadingMarker(getPoint(u), getHeading(u), 0xff004000u, 0xff00ff00u);
}
