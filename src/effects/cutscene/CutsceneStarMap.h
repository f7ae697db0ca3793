#pragma once
// The first scene between two planets (stack types 3 to 12): the galaxy map with a yellow marker on
// every planet's stop, the names of the planets already passed and of the goal (the Solar System),
// and the hero's ship flying along the route from planet n, just finished, to planet n + 1. The
// ship waits at planet n until 4 s, travels to 12 s along the trail that follows it, its exhaust
// weak at both ends of the leg and strong half way, and the scene covers the screen at 14 s and ends
// at 16 s: a state timer (1 at 4 s, 2 at 14 s, 3 at 16 s) drives it. The music is the stack type's,
// and plays on into the planet scene that follows.
//
//   new CutsceneStarMap(3, findSoundStream(u"musicTheme"));  // the leg from planet 3 to planet 4

#include <cstdint>

#include "core/UColor.h"
#include "effects/cutscene/CutsceneGalaxyMap.h"
#include "render/InterpolatedValue.h"

class CutsceneRouteTrail;
class CutsceneSpaceship;
class TextLabel;

class CutsceneStarMap : public CutsceneGalaxyMap {
 public:
  // The legs the map shows: from planet 1 to 2 up to planet 10 to 11.
  static constexpr std::int32_t FIRST_LEG = 1;
  static constexpr std::int32_t LAST_LEG = 10;
  // The marker's share of the leg per second: the flight takes 8 s.
  static constexpr float MARKER_RATE = 0.125f;
  static constexpr float SHIP_SCALE = 0.75f;
  // The ship's thrust at both ends of the leg; full thrust half way.
  static constexpr float LEAST_THRUST = 0.25f;
  static constexpr UColor MARKER_COLOUR{0xffffff00u};
  static constexpr UColor LABEL_COLOUR{0xff00ffffu};
  // A planet's name stands this far above its stop, centred over it.
  static constexpr float LABEL_RISE = 10.0f;
  static constexpr std::int32_t LABEL_ALIGNMENT = 0x24;
  // The timer's states: the flight, the rest, the end.
  enum : std::int32_t { STATE_FLYING = 1, STATE_COVERING = 2, STATE_ENDED = 3 };
  static constexpr double WAIT_SECONDS = 4.0;
  static constexpr double SHOW_SECONDS = 10.0;
  static constexpr double COVER_SECONDS = 2.0;

  // The leg from planet n to planet n + 1 (n from 1 to 10), to the music.
  CutsceneStarMap(std::int32_t n, SoundStream* legMusic);
  // The map that opens a stack of types 3 to 12: the leg from planet type - 2, to its music.
  static ContextCutscene* forStack(std::int32_t stackType);
  ~CutsceneStarMap() override;

  // --- the script's own actions ---
  // Every frame: the marker (in the flight only), the trail up to it, and the ship on it.
  void fly(double total, double dt);

  // --- the state timer ---
  void onStateChange() override;

  // The ship's thrust at a share of the leg: 0.25 at both ends, 1 half way.
  static float thrustAt(float p);
  // The label of planet k (1 to 12), or null when the map does not name it.
  TextLabel* getLabel(std::int32_t k) const;

  std::int32_t planet;                  // n, the planet just finished
  CutsceneRouteTrail* trail = nullptr;  // actors of the actor layer
  CutsceneSpaceship* ship = nullptr;
  // The hero's distance along the route, eased in and out.
  InterpolatedValue marker{6, MARKER_RATE, true, false};
  TextLabel* labels[PLANETS] = {};  // children of the scene, drawn over both layers; null: not named
};
