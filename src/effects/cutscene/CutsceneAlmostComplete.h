#pragma once
// The planet scene of stack type 10: meanwhile, the enemy's station has reached its second stage of
// construction; the narrator reports as the camera travels to it. It lasts 45 s, the star map's
// music fading and the screen covered for the last two.

#include "effects/cutscene/CutsceneStationScene.h"

class CutsceneAlmostComplete : public CutsceneStationScene {
 public:
  CutsceneAlmostComplete();
};
