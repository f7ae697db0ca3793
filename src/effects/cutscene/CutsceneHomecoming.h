#pragma once
// The last scene of the ending (stack type 14), to "musicTheme" played on from the scene before:
// the hero's ship glides home to Earth below the sun and rests there while the narrator tells of
// the cheering; asked where to, it flies on to the space burger of the opening story (23.5 to
// 30.5 s) and orders its lunch. Something glints in the sky at 41 s, and the hero will not hear of
// it. From 50 s the camera looks back at Earth and the sun, and at 51 s "THE END" fades in at the
// centre of the screen in "fontLarge" and stays; the music fades and the screen is covered from
// 57 s, and the scene ends at 59 s.

#include "effects/cutscene/CutsceneShipScene.h"

class TextLabel;

class CutsceneHomecoming : public CutsceneShipScene {
 public:
  static constexpr float SHIP_FROM = -3.2f;  // halves of the screen's width
  static constexpr float SHIP_AT_EARTH = -0.75f;
  static constexpr float BURGER_X = 2.25f;  // halves of the screen's width
  static constexpr double ARRIVAL_START = 0.1;
  static constexpr double ARRIVAL_END = 7.0;
  static constexpr double FLIGHT_START = 23.5;
  static constexpr double FLIGHT_END = 30.5;
  static constexpr double LAST_LOOK = 50.0;
  static constexpr double THE_END_TIME = 51.0;
  static constexpr double THE_END_FADE = 2.0;
  static constexpr double COVER_TIME = 57.0;
  static constexpr double LENGTH = 59.0;

  // The starfield, the sun, Earth, the burger and the ship facing right, off the screen to the left
  // (the speaker); the camera at -W/2.
  CutsceneHomecoming();

  // --- the script's own actions ---
  // 0.1 to 7 s: the ship glides in to Earth; 23.5 to 30.5 s: on to its table at the burger.
  void arrive(double total, double dt);
  void flyToBurger(double total, double dt);
  // 41 s: a glint in the sky above the burger.
  void glint();
  // 51 s: "THE END" starts to fade in.
  void showTheEnd();

  // The ship's rest at Earth and at the burger's table (where the opening story left it).
  static Vector3f atEarth();
  static Vector3f atTable();

  Renderable* earth = nullptr;  // actors of the actor layer
  Renderable* burgerBar = nullptr;
  TextLabel* theEnd = nullptr;  // on the text layer from 51 s
};
