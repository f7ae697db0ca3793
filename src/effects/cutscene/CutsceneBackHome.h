#pragma once
// The first scene of stack type 13, to "musicTheme" from its beginning: the hero arrives back in the
// Solar System, gliding in from the right past Saturn (drawn over everything) while the camera pans
// to the small sun. The music fades at 27 s, so the next scene starts its own without stopping
// anything, and the scene ends at 29 s, the screen covered for the last two.

#include "effects/cutscene/CutsceneShipScene.h"

class CutsceneBackHome : public CutsceneShipScene {
 public:
  static constexpr float SUN_X = -2.0f;  // halves of the screen's width
  static constexpr float SUN_SCALE = 0.25f;
  static constexpr float SATURN_X = -1.5f;
  static constexpr float SATURN_Y = -0.15f;  // halves of the screen's height
  static constexpr float SHIP_X = 3.0f;      // where the ship waits, off the screen

  // The starfield, the sun, Saturn over both layers, and the ship facing left (the speaker).
  CutsceneBackHome();

  Renderable* saturn = nullptr;  // a child of the scene, drawn last
};
