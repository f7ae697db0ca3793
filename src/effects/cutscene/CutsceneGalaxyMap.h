#pragma once
// The base of the scenes on the map of the galaxy: the galaxy picture with its glints on the actor
// layer, the hero's route across the galaxy as a path from the start of the journey (planets 0 and
// 1) to the Solar System (planet 12), and where along it each planet lies. The scenes set their
// music and camera themselves.

#include <array>
#include <cstdint>

#include "effects/cutscene/ContextCutscene.h"
#include "render/BezierPath.h"

class SpeechBubble;

class CutsceneGalaxyMap : public ContextCutscene {
 public:
  static constexpr std::int32_t PLANETS = 13;
  // The route's design length, over which the nominal stops are given.
  static constexpr float NOMINAL_LENGTH = 5128.0f;

  // The galaxy on the actor layer, the route's 17 points and the stops.
  CutsceneGalaxyMap();
  ~CutsceneGalaxyMap() override;

  // The distances of planets 0 to 12 along a route of the length: the nominal ones scaled by
  // length / 5128, the last at the length itself.
  static std::array<float, PLANETS> stopsFor(float length);

  // The point of a path at a distance along it (clamped to the path).
  static Vector3f pointOf(const BezierPath& path, float distance);
  // A map label: a bubble of style 1 at the point with the text of the key in the current language
  // for the seconds, on the actor layer.
  SpeechBubble* addLabel(const Vector3f& at, std::int32_t key, double seconds);

  BezierPath route;
  std::array<float, PLANETS> routeStops{};
};
