/*
 * Flies a Bezier path by turning progress into a distance along the curve. Points arrive through
 * addSegment, the first tick derives the rate from the path's total length, and later ticks
 * advance progress and evaluate the path there. All points should thus be in place before the step
 * starts, because the rate is not derived again once progress has left 0.
 */
#include "enemy/MotionBezier.h"

#include "core/ErrorManager.h"
#include "core/Packet.h"
#include "core/UColor.h"
#include "enemy/MotionCalls.h"
#include "enemy/Navigator.h"
#include "net/NetRole.h"
#include "net/NewObject.h"
#include "render/Context.h"
#include "render/Vertex.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(MotionBezier, MotionProgress, 0xe47bb6ff)

namespace {

// 32 points make 31 intervals, hence the division by DEBUG_POINTS - 1 in render, which puts the
// last point exactly at fraction 1.
constexpr std::int32_t DEBUG_POINTS = 32;
constexpr UColor DEBUG_FIRST{0xff808080u};
constexpr UColor DEBUG_LAST{0xffffffffu};

}  // namespace

// The limit is handed to the path itself because the path reads its own segment count from the
// packet.
MotionBezier::MotionBezier() { path.peerSegmentLimit = MAX_PEER_SEGMENTS; }

MotionBezier* MotionBezier::spawn(float speed, bool isRate) {
  return createObjectWith<MotionBezier>(nullptr, [&](MotionBezier& path) { path.setSpeed(speed, isRate); });
}

void MotionBezier::tick(double time, double dt) {
  Navigator* navigator = getNavigator();
  if (!navigator) return;
  // Only a server's path can have reached a client: without a segment it cannot be run, and the
  // client holds its place rather than end.
  if (path.segments.isEmpty() && THEROLE && THEROLE->isClient()) {
    position = navigator->position;
    // The step keeps the weight it started with, as it keeps the position, so holding does not
    // shift the Navigator's blend. The base tick is skipped and progress stays where it is.
    takeStartWeight(*navigator);
    weight = startWeight;
    if (!bReportedEmpty) THEROLE->countMalformedState(u"A movement path without points");
    bReportedEmpty = true;
    return;
  }
  // A path 400 units long at speed 100 gets a rate of 0.25 and lasts four seconds; at progress 0.5
  // the point lies 200 units along the curve.
  if (progress == 0.0f) rate = bIsRate ? speed : rateOver(path.totalLength);
  MotionProgress::tick(time, dt);
  path.evaluate(position, path.totalLength * progress, &heading);
}

void MotionBezier::serializeFields(Packet& packet) {
  MotionProgress::serializeFields(packet);
  path.serializeFields(packet);
}

void MotionBezier::render() {
  const Navigator* navigator = getNavigator();
  if (!navigator || path.segments.isEmpty()) return;
  Vertex strip[DEBUG_POINTS];
  for (std::int32_t i = 0; i < DEBUG_POINTS; ++i) {
    const float fraction = static_cast<float>(i) / (DEBUG_POINTS - 1);
    Vector3f point;
    path.evaluate(point, path.totalLength * fraction, nullptr);
    // Weight 0 leaves the point in local coordinates and 1 moves it fully into the followed frame;
    // 0.5 draws it halfway between. With nothing followed there is nothing to blend.
    if (navigator->followed) point += (navigator->toFollowedFrame(point) - point) * weightAt(fraction);
    UColor colour;
    colour.setLerp(DEBUG_FIRST, DEBUG_LAST, fraction);
    strip[i] = Vertex{point.x, point.y, point.z, colour, 0.0f, 0.0f};
  }
  drawImmediate(strip, DEBUG_POINTS, PRIMITIVE_LINESTRIP);
}

void MotionBezier::addSegment(const Vector3f& point, const Vector3f& tangent) {
  // Clients refuse longer paths; the server's own code keeps within them.
  XAF_ASSERT(hasRoomForPoint());
  // The point is sent rather than appended directly, so that local_addSegment extends the path on
  // every machine.
  MotionAddSegmentRpc(this, point, tangent).send();
}
