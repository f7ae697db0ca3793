/*
 * Lays a textured strip of vertex pairs out flat or along an arc, and maps points between the two
 * shapes. fitToSourceRect takes the size and texture coordinates from the texture and then calls
 * layout, which places the vertices; setBendAngle calls layout again when the angle changes. The
 * warp functions use the same arc formula as layout, so mapped points stay on the drawn strip.
 */
#include "render/BendableQuad.h"

#include <cmath>

#include "render/Texture.h"
#include "runtime/Xaf.h"

namespace {

constexpr float PI = 3.1415927f;
constexpr float HALF_PI = 1.5707964f;
// Below these the strip counts as flat, or as having no length to bend.
constexpr float FLAT_ANGLE = 0.001f;
constexpr float NO_WIDTH = 0.0001f;

}  // namespace

BendableQuad::BendableQuad() {
  segmentCount = 2;
  // The quad's four vertices are read before the owner's resetVertices: give them a defined z.
  for (std::int32_t i = 0; i < vertexBuffer.vertices; ++i)
    vertexBuffer.vertexData[i] = Vertex{0.0f, 0.0f, 0.0f, UColor(0xffffffffu), 0.0f, 0.0f};
}

void BendableQuad::setBendAngle(float angle) {
  if (std::fabs(angle) < FLAT_ANGLE) angle = 0.0f;
  // Without an engine the frame is 0, still above the initial -1, so the first call takes its
  // snapshot.
  const std::int32_t frame = xaf ? xaf->frameNumber : 0;
  // This must stay ahead of the early return below. Otherwise a strip that stops bending would
  // keep an older bend as its previous one, and would seem to move still.
  if (previousFrame < frame) {
    previousFrame = frame;
    previousAngle = bendAngle;
    previousRadius = arcRadius;
  }
  if (angle == bendAngle) return;
  bendAngle = angle;
  layout();
}

void BendableQuad::resetVertices() {
  vertexBuffer.resize(2 * segmentCount);
  for (std::int32_t i = 0; i < vertexBuffer.vertices; ++i)
    vertexBuffer.vertexData[i] = Vertex{0.0f, 0.0f, 0.0f, UColor(0xffffffffu), 0.0f, 0.0f};
  fitToSourceRect();
}

void BendableQuad::fitToSourceRect() {
  if (!pTexture) return;
  const auto [alongU, acrossV] = getSourceRectSize();
  // Rotation swaps the extents: a source of 64 along u and 16 along v gives a strip 16 long and 64
  // high.
  if (bRotated) {
    height = alongU;
    width = acrossV;
  } else {
    width = alongU;
    height = acrossV;
  }
  halfLength = width / 2;
  halfHeight = height / 2;
  const UVRect& uv = texCoords;
  Vertex* v = vertexBuffer.vertexData.get();
  // Both limits are needed, as segmentCount can be raised before resetVertices has enlarged the
  // buffer.
  for (std::int32_t i = 0; i < segmentCount && 2 * i + 1 < vertexBuffer.vertices; ++i) {
    const float t = stripParameter(i);
    if (bRotated) {
      v[2 * i].v = v[2 * i + 1].v = uv.vMin + (uv.vMax - uv.vMin) * t;
      v[2 * i].u = uv.uMin;
      v[2 * i + 1].u = uv.uMax;
    } else {
      // Pair 0 is the right end, so u starts at uMax and falls towards the left.
      v[2 * i].u = v[2 * i + 1].u = uv.uMax + (uv.uMin - uv.uMax) * t;
      v[2 * i].v = uv.vMin;
      v[2 * i + 1].v = uv.vMax;
    }
  }
  layout();
}

void BendableQuad::layout() {
  const bool bFlat = std::fabs(bendAngle) < FLAT_ANGLE;
  // A flat strip keeps its old radius, which goes unread because the flat case is tested first
  // wherever the radius is used. At width 100 and angle pi/2 the radius is about 63.7, and the
  // middle of the right end lands at (13.7, 63.7).
  if (!bFlat) arcRadius = width / bendAngle;
  Vertex* v = vertexBuffer.vertexData.get();
  for (std::int32_t i = 0; i < segmentCount && 2 * i + 1 < vertexBuffer.vertices; ++i) {
    const float t = stripParameter(i);
    const float x = halfLength - 2 * halfLength * t;
    for (std::int32_t edge = 0; edge < 2; ++edge) {
      Vertex& vertex = v[2 * i + edge];
      const float y = edge == 0 ? halfHeight : -halfHeight;
      if (bFlat) {
        vertex.x = x;
        vertex.y = y;
      } else {
        // The bend parameter runs from 1 at pair 0 (the right end) to 0 at the fixed left end.
        const float phi = bendAngle * (1.0f - t) - HALF_PI;
        // Signed distance from the arc's centre: a negative radius makes it negative too, which
        // turns the same formula into a downward bend.
        const float d = arcRadius - y;
        vertex.x = d * std::cos(phi) - halfLength;
        vertex.y = arcRadius + d * std::sin(phi);
      }
    }
  }
  vertexBuffer.upload();
}

Vector3f BendableQuad::warp(const Vector3f& point, float angle, float radius) const {
  if (std::fabs(angle) < FLAT_ANGLE || std::fabs(width) < NO_WIDTH) return point;
  const float u = halfLength == 0.0f ? 0.0f : (point.x + halfLength) / (2 * halfLength);
  const float phi = angle * u - HALF_PI;
  const float d = radius - point.y;
  return Vector3f(d * std::cos(phi) - halfLength, radius + d * std::sin(phi), 0.0f);
}

Vector3f BendableQuad::unwarp(const Vector3f& point, float angle, float radius) const {
  if (std::fabs(angle) < FLAT_ANGLE) return point;
  const float dx = point.x + halfLength;
  const float dy = point.y - radius;
  const float g = std::sqrt(dx * dx + dy * dy);
  const float a = std::atan2(dy, dx);
  float u, y;
  // For a downward bend the distance in warp is negative, so the direction seen from the centre is
  // half a turn away from phi. That changes the sign of both the quarter turn and g.
  if (angle >= 0.0f) {
    u = (a + HALF_PI) / angle;
    y = radius - g;
  } else {
    u = (a - HALF_PI) / angle;
    y = radius + g;
  }
  return Vector3f(-halfLength + 2 * halfLength * u, y, point.z);
}

Vector3f BendableQuad::warpPoint(const Vector3f& point) const { return warp(point, bendAngle, arcRadius); }
Vector3f BendableQuad::unwarpPoint(const Vector3f& point) const { return unwarp(point, bendAngle, arcRadius); }
Vector3f BendableQuad::warpPointPrevious(const Vector3f& point) const {
  return warp(point, previousAngle, previousRadius);
}
Vector3f BendableQuad::unwarpPointPrevious(const Vector3f& point) const {
  return unwarp(point, previousAngle, previousRadius);
}

// At a half circle the radius is width / pi, so the free end rises by twice that: about 63.7 for a
// width of 100.
Vector3f BendableQuad::getBoundsCorner() const { return Vector3f(-halfLength, halfHeight + 2 * width / PI, 0.0f); }
