#pragma once
// The planet scene of stack type 8: the hero stops by a billboard of his past victories, talks
// about the old days and is sent on his way, leaving upwards. It lasts 40 s, the star map's music
// fading and the screen covered for the last two.

#include "effects/cutscene/CutsceneRoad.h"

class CutsceneMemories : public CutsceneRoad {
 public:
  // The path round the billboard ("billboard:0").
  CutsceneMemories();
};
