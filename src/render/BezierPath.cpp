/*
 * Joins Bezier segments into a path that is addressed by distance travelled. addSegment builds it
 * knot by knot, findSegment turns a distance into a segment and a parameter u, and evaluate and
 * render read points and headings from that. totalLength has to match the segments, since
 * findSegment wraps or clamps by it. serializeFields sends the knots and replaces the path on the
 * reading side.
 */
#include "render/BezierPath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/ErrorManager.h"
#include "core/Packet.h"

namespace {

constexpr float MARKER_SPEED = 64.0f;  // units per second
// x and y of a point and of a tangent, as 16-bit floats.
constexpr std::int32_t BYTES_PER_KNOT = 8;

}  // namespace

void BezierPath::appendSegment(BezierSegment* segment) {
  segments.addChild(segment);
  totalLength += segment->length;
}

void BezierPath::addSegment(const Vector3f& point, const Vector3f& tangent) {
  // The first knot only waits here; the second turns the pair into the first segment. Later knots
  // start from the last segment's end and tangent, so n knots give n - 1 segments.
  if (bStartPending) {
    bStartPending = false;
    appendSegment(new BezierSegment(startPoint, startTangent, point, tangent));
  } else if (segments.isEmpty()) {
    startPoint = point;
    startTangent = tangent;
    bStartPending = true;
  } else {
    const BezierSegment* last = segments.last();
    appendSegment(new BezierSegment(last->end, last->endTangent, point, tangent));
  }
}

void BezierPath::clear() {
  segments.destroyChildren();
  totalLength = 0.0f;
  bStartPending = false;
}

BezierSegment* BezierPath::findSegment(float distance, float& u) const {
  u = 1.0f;
  if (segments.isEmpty()) return nullptr;
  if (bLoop) {
    distance = std::fmod(distance, totalLength);
  } else {
    if (distance > totalLength) distance = totalLength;
    if (distance < 0.0f) distance = 0.0f;
  }
  float accumulated = 0.0f;
  for (BasicLink* link = segments.firstChild; link; link = link->next) {
    BezierSegment* segment = static_cast<BezierSegment*>(link);
    accumulated += segment->length;
    if (accumulated > distance) {
      // With lengths 10 and 20, distance 15 falls in the second segment: accumulated is 30, so u
      // is 1 - 15 / 20 = 0.25. Distance 10 gives the second segment at u 0, not the end of the
      // first.
      u = 1.0f - (accumulated - distance) / segment->length;
      return segment;
    }
  }
  // Reached at the full length, or when a received totalLength exceeds the sum of the segments; u
  // is still 1, the end of the path.
  return segments.last();
}

void BezierPath::evaluate(Vector3f& position, float distance, float* heading) const {
  // An empty path yields a null segment, which the lines below would dereference.
  XAF_ASSERT(!segments.isEmpty());
  float u = 0.0f;
  const BezierSegment* segment = findSegment(distance, u);
  if (heading) *heading = segment->getHeading(u);
  position = segment->getPoint(u);
}

void BezierPath::serializeFields(Packet& packet) {
  std::uint8_t loop = bLoop ? 1 : 0;
  packet.doBit(loop, 0);
  if (packet.isWriting()) {
    std::int32_t count = getSegmentCount();
    packet.doFloat16(totalLength);
    packet.doInt(count);
    bool bFirst = true;
    for (BasicLink* link = segments.firstChild; link; link = link->next) {
      BezierSegment* segment = static_cast<BezierSegment*>(link);
      if (bFirst) {
        packet.doPlanar(segment->start);
        packet.doPlanar(segment->startTangent);
        bFirst = false;
      } else {
        // Not sent: the previous segment's end and tangent, whose z is already 0.
        segment->start.z = segment->startTangent.z = 0.0f;
      }
      packet.doPlanar(segment->end);
      packet.doPlanar(segment->endTangent);
    }
    return;
  }

  float readLength = 0.0f;
  std::int32_t count = 0;
  packet.doFloat16(readLength);
  packet.doInt(count);
  // A count from a peer is checked against the bytes left before anything is allocated: the
  // first segment carries two knots, every other one.
  const std::int64_t needed = count > 0 ? std::int64_t{BYTES_PER_KNOT} * (std::int64_t{count} + 1) : 0;
  // A negative peerSegmentLimit means no limit. Three segments need 8 * (3 + 1) = 32 bytes; the
  // sum is done in 64 bits so that a huge count cannot wrap to a small one.
  if (count < 0 || (peerSegmentLimit >= 0 && count > peerSegmentLimit) ||
      !packet.hasRoom(static_cast<std::int32_t>(std::min<std::int64_t>(needed, INT32_MAX)))) {
    packet.markMalformed();
    return;
  }
  std::vector<Vector3f> knots(count > 0 ? 2 * (static_cast<std::size_t>(count) + 1) : 0);
  for (Vector3f& knot : knots) packet.doPlanar(knot);
  // Everything is read into locals first, so a malformed packet leaves the old path and its loop
  // flag untouched.
  if (packet.isMalformed()) return;

  clear();
  bLoop = loop != 0;
  // Neighbours share a knot, hence the step of 2 with four vectors read: three segments come from
  // eight vectors, at i = 0, 2 and 4.
  for (std::size_t i = 0; i + 2 < knots.size(); i += 2)
    segments.addChild(new BezierSegment(knots[i], knots[i + 1], knots[i + 2], knots[i + 3]));
  // The segments were added without appendSegment, so the length is still 0 and takes the sender's
  // value.
  totalLength = readLength;
}

void BezierPath::render() {
  segments.render();
  float u = 0.0f;
  // The marker circles a looped path and stops at the end of an open one.
  const BezierSegment* segment = findSegment(static_cast<float>(BezierSegment::getMarkerClock() * MARKER_SPEED), u);
  if (!segment) return;
  BezierSegment::drawHeadingMarker(segment->getPoint(u), segment->getHeading(u), 0xff004040u, 0xff00ffffu);
}
