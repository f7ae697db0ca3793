#pragma once
// The planet scene of stack type 7: meanwhile, in the Solar System, the enemy's station stands at its
// first stage of construction behind its sign, as the camera travels to it and the narrator
// reports. It lasts 41 s, the star map's music fading and the screen covered for the last two.

#include "effects/cutscene/CutsceneStationScene.h"

class CutsceneConstruction : public CutsceneStationScene {
 public:
  CutsceneConstruction();
};
