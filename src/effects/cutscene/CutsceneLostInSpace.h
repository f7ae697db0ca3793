#pragma once
// The second scene after planet 1, to "musicTheme" from its beginning: the galaxy map shows how far
// the black hole threw the hero. The ship sits spinning at the route's end (the Solar System) until
// 3 s, is hurled back along the whole route to its start by 13 s and stays there; "You are here"
// pops up beside it at 14 s. From 15 s to 20 s an arrow draws the straight way home, the jump path,
// and the trail follows it, stopping 32 units short of its end; the distance is written along it
// at 20 s. It lasts 26.5 s, the screen covered for the last two.

#include "effects/cutscene/CutsceneGalaxyMap.h"

class CutsceneRouteTrail;
class CutsceneSpaceship;

class CutsceneLostInSpace : public CutsceneGalaxyMap {
 public:
  // The jump path's tangents are this long.
  static constexpr float JUMP_TANGENT = 200.0f;
  // The arrow and the trail stop this far short of the jump path's end.
  static constexpr float JUMP_SHORTFALL = 32.0f;
  static constexpr double HURL_START = 3.0;
  static constexpr double HURL_SECONDS = 10.0;

  // After the map: the jump path from the route's start to its end, the ship (the speaker), the
  // trail at the path's start, the arrow above the screen and the label "Home" at the route's end.
  CutsceneLostInSpace();

  // --- the script's own actions ---
  // Every frame, first: the ship spinning, and hurled back along the route from 3 s to 13 s.
  void hurlShip(double total, double dt);
  // 14 s: "You are here" beside the ship, with "pop".
  void markShip();
  // 15 to 20 s: the arrow and the trail along the jump path.
  void drawJump(double total, double dt);
  // 20 s: the distance written along the jump path.
  void labelJump();

  BezierPath jumpPath;
  CutsceneSpaceship* ship = nullptr;  // actors of the actor layer
  CutsceneRouteTrail* trail = nullptr;
  Renderable* arrow = nullptr;
};
