#pragma once
// The first scene of a new game: the galaxy with its glints, two narrated lines, and the label
// "Earth" popping up at the end of the hero's route, to "musicTheme". It lasts 18.5 s, the screen
// covered for the last two; the camera rests on the galaxy's centre.

#include "effects/cutscene/CutsceneGalaxyMap.h"

class CutsceneMilkyWay : public CutsceneGalaxyMap {
 public:
  // The label stands this far left of the route's end.
  static constexpr float LABEL_SHIFT = 15.0f;

  CutsceneMilkyWay();

  // The label over the route's end, with "pop".
  void showEarth();
};
