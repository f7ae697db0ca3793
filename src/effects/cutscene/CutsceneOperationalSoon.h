#pragma once
// The second scene of stack type 13, to "musicYolk" from its beginning: the enemy's station, almost
// finished, with its grand opening announced, will be operational within hours. It lasts 47 s, the
// music fading and the screen covered for the last two.

#include "effects/cutscene/CutsceneStationScene.h"

class CutsceneOperationalSoon : public CutsceneStationScene {
 public:
  CutsceneOperationalSoon();
};
