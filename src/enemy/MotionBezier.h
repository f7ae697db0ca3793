#pragma once
// A timed move along a chain of cubic Bezier curves, at a speed in units per second along the
// curve whatever the shape of its segments (or at a given rate), turning with the curve.
//
// The server sets it up with setSpeed, then one addSegment per point (at least two), then queues
// it. A path from a peer is bounded: more than MAX_PEER_SEGMENTS segments are malformed data, and a
// client that would run the step with fewer than two points reports it as malformed and holds the
// Navigator where it is. The server's own empty path is a broken program and ends it.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "enemy/MotionProgress.h"
#include "render/BezierPath.h"

class MotionBezier : public MotionProgress {
  XAF_DECLARE_CLASS(MotionBezier)

 public:
  // The most segments a path may hold; a peer announcing or adding more is malformed.
  static constexpr std::int32_t MAX_PEER_SEGMENTS = 64;

  MotionBezier();
  // A new path registered with the current role, at the speed (or rate), replicated and
  // post-constructed, its points still to be added and not yet queued. Needs a role that takes new
  // objects.
  static MotionBezier* spawn(float speed, bool isRate);

  // --- operations replaced ---
  // First tick: rate = speed, or speed / path length; then the common rule; then the position and
  // heading at length × progress along the path.
  void tick(double time, double dt) override;
  // The progress fields, then the path's own (loop bit, length, segment count, then the points and
  // tangents as 16-bit floats).
  void serializeFields(Packet& packet) override;
  // The path as a strip of 32 points, grey to white, each blended toward the followed frame by the
  // weight the step has there.
  void render() override;

  // --- remote call on every machine ---
  // Appends a point with its tangent (both z travel as 0).
  void addSegment(const Vector3f& point, const Vector3f& tangent);
  void local_addSegment(const Vector3f& point, const Vector3f& tangent) { path.addSegment(point, tangent); }
  // Whether one more point keeps the path within MAX_PEER_SEGMENTS.
  bool hasRoomForPoint() const { return path.getSegmentCount() < MAX_PEER_SEGMENTS; }

  BezierPath path;

 private:
  // A client's path from its server has no segment: reported once per step.
  bool bReportedEmpty = false;
};
