#pragma once
// A smooth route through a chain of points, each given with a tangent, evaluated by distance
// travelled (not by curve parameter) with the heading there, so a sprite can turn with the path.
// Consecutive segments share a point and a tangent, so the path is smooth at the joints. A looping
// path wraps distances around its total length; an open one clamps them to it.
//
// Paths travel inside their owner's fields with x and y only. Reading replaces whatever the path
// held; a peer's segment count that the remaining bytes cannot hold marks the packet malformed
// before anything is built.

#include <cstdint>

#include "core/Vector3f.h"
#include "core/XafBase.h"
#include "render/BezierSegment.h"

class BezierPath : public XafBase {
 public:
  // An empty path: no segments, length 0, not looping.
  BezierPath() = default;

  // --- building ---
  // The first point only waits as the start; every later one appends the segment from the last
  // point (with its tangent) to this one and adds its length.
  void addSegment(const Vector3f& point, const Vector3f& tangent);
  // Removes every segment and the waiting start; the length becomes 0.
  void clear();

  // --- evaluation ---
  // The position at a distance along the path and, when heading is not null, the heading there.
  // A path without segments is a broken caller and ends the program.
  void evaluate(Vector3f& position, float distance, float* heading) const;
  // The segment holding a distance (wrapped or clamped) and the curve parameter within it; the
  // last segment with u = 1 past the end; null for a path without segments.
  BezierSegment* findSegment(float distance, float& u) const;
  std::int32_t getSegmentCount() const { return segments.countChildren(); }

  // --- replication and debug drawing ---
  // The loop bit, the total length (16-bit float), the segment count (signed varint), the first
  // start and start tangent, then each segment's end and end tangent, x and y as 16-bit floats.
  // The base's fields are not sent. The receiver measures each segment itself but keeps the
  // sender's total.
  void serializeFields(Packet& packet) override;
  // Each segment's drawing, then a marker running along the whole path at 64 units per second of
  // engine time (held at the end of a path that does not loop).
  void render() override;

  float totalLength = 0.0f;
  // A segment count read above this is malformed; negative: bounded only by the bytes left.
  std::int32_t peerSegmentLimit = -1;
  // The segments, in path order, as the children of an embedded list; the path owns them.
  class SegmentList : public XafBase {
   public:
    bool isEmpty() const { return firstChild == nullptr; }
    BezierSegment* first() const { return static_cast<BezierSegment*>(firstChild); }
    BezierSegment* last() const { return static_cast<BezierSegment*>(lastChild); }
  } segments;
  bool bLoop = false;
  bool bStartPending = false;
  Vector3f startPoint;
  Vector3f startTangent;

 private:
  void appendSegment(BezierSegment* segment);
};
