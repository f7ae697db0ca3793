/*
 * Turns the route table into a path in map units and derives the planets' distances from the
 * length that path turns out to have. The points must therefore be added before stopsFor is
 * called. Derived scenes share route and routeStops, turning a distance into a place with pointOf
 * and marking it with addLabel.
 */
#include "effects/cutscene/CutsceneGalaxyMap.h"

#include "effects/SpeechBubble.h"
#include "effects/cutscene/CutsceneGalaxy.h"

namespace {

// The route in design units: each point with the handle its tangent points to.
struct RoutePoint {
  float x, y, handleX, handleY;
};

constexpr RoutePoint ROUTE[] = {
    {100, 75, 79, 91},
    {37, 60, 48, 33},
    {106, 56, 58, 86},
    {15, -17, -29, -23},
    {7, 50, 65, 58},
    {47, -21, 17, -32},
    {-10, -43, -33, -12},
    {-100, 10, -114, 70},
    {-54, 32, -93, -3},
    {-11, 63, 38, 31},
    {-62, -8, -72, 26},
    {11, 13, 52, 2},
    {71, 18, 100, -3},
    {82, -57, 54, -24},
    {-4, -68, -23, -25},
    {-50, -83, -11, -85},
    {-96.8f, -62.72f, -133, -133},
};

// Design units to the map: y flattened to 0.8, then both scaled by 3.125.
constexpr float SQUASH = 0.8f;
constexpr float SCALE = 3.125f;

Vector3f toMap(float x, float y) { return Vector3f(x * SCALE, y * SQUASH * SCALE, 0.0f); }

// Twelve entries for thirteen planets, because the last stop is the route's length itself.
constexpr float NOMINAL_STOPS[CutsceneGalaxyMap::PLANETS - 1] = {0,    0,    734,  1095, 1775, 2120,
                                                                 2400, 3000, 3500, 3940, 4420, 4720};

}  // namespace

CutsceneGalaxyMap::CutsceneGalaxyMap() {
  actorLayer->addChild(new CutsceneGalaxy);
  for (const RoutePoint& p : ROUTE) {
    const Vector3f point = toMap(p.x, p.y);
    // The table gives the handle as a point, while the segment takes an offset: (79, 91) from
    // (100, 75) is (-21, 16), or (-65.625, 40) on the map.
    route.addSegment(point, toMap(p.handleX, p.handleY) - point);
  }
  routeStops = stopsFor(route.totalLength);
}

CutsceneGalaxyMap::~CutsceneGalaxyMap() = default;

std::array<float, CutsceneGalaxyMap::PLANETS> CutsceneGalaxyMap::stopsFor(float length) {
  std::array<float, PLANETS> stops{};
  for (std::int32_t i = 0; i < PLANETS - 1; ++i) stops[i] = NOMINAL_STOPS[i] * (length / NOMINAL_LENGTH);
  // Assigned rather than scaled, so rounding cannot put the last planet off the route's end.
  stops[PLANETS - 1] = length;
  return stops;
}

Vector3f CutsceneGalaxyMap::pointOf(const BezierPath& path, float distance) {
  Vector3f point;
  path.evaluate(point, distance, nullptr);
  return point;
}

SpeechBubble* CutsceneGalaxyMap::addLabel(const Vector3f& at, std::int32_t key, double seconds) {
  auto* label = new SpeechBubble(1);
  label->setPosition(at);
  label->setText(0.0f, textOf(key), seconds);
  actorLayer->addChild(label);
  return label;
}
