#pragma once
// The planet scene of stack type 5: the hero wanders round a confusing sign, loops back across the
// screen (a jump along the path at 22 s hides the turn off the screen), stops to admit he is lost,
// and leaves upwards when told to follow the map. It lasts 60 s, the star map's music fading and the
// screen covered for the last two.

#include "effects/cutscene/CutsceneRoad.h"

class CutsceneLostAgain : public CutsceneRoad {
 public:
  // The path round the confusing sign ("confusingSign:0").
  CutsceneLostAgain();
};
