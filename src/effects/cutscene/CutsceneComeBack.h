#pragma once
// The planet scene of stack type 3: the hero turns off the route towards a food sign, the narrator
// calls him back (a skid as he turns beyond the right edge of the screen), and after the talk he
// sets off the way he came, up and out. It lasts 60 s, the star map's music fading and the screen
// covered for the last two.

#include "effects/cutscene/CutsceneRoad.h"

class CutsceneComeBack : public CutsceneRoad {
 public:
  // The path past the food sign ("roadSignFood:0").
  CutsceneComeBack();
};
