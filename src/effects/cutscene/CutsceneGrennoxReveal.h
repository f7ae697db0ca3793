#pragma once
// The third scene of a new game: behind the sun the ship finds the enemy's station under
// construction. The ship flies left past the sun from 1 s while the camera follows from 3 s; the
// music stops with a needle scratch at 4 s and "musicYolk" begins at 10 s, playing on after the
// scene. The station's dish swings about while the narrator explains, and from 34.25 s the boss
// chicken of the welcoming committee grows out of the station and flies to meet the ship. It lasts
// 45.25 s, the screen covered for the last two.

#include <cstdint>

#include "effects/cutscene/ContextCutscene.h"

class CutsceneBossChicken;
class CutsceneGrennoxStar;
class CutsceneSpaceship;

class CutsceneGrennoxReveal : public ContextCutscene {
 public:
  // The boss chicken starts at this offset from the station's centre and ends this far left of
  // the ship.
  static constexpr float BOSS_FROM_STATION_X = 113.0f;
  static constexpr float BOSS_FROM_STATION_Y = -16.0f;
  static constexpr float BOSS_BEFORE_SHIP = 50.0f;
  static constexpr float SHIP_Y = 70.0f;
  static constexpr double MUSIC_CUT_SECONDS = 0.1;

  // The starfield, the station (mirrored), its sign, the ship pointing left (the speaker) and the
  // sun at twice its size; the camera at -W/2. No music of its own at first.
  CutsceneGrennoxReveal();

  // --- the script's own actions ---
  // Every frame, first: the sign bobbing under the station.
  void placeSign(double total, double dt);
  // 1 to 5 s: the ship flies left past the sun; 3 s: its thrust dies down slowly.
  void flyPastSun(double total, double dt);
  void idle();
  // 4 s: the music stops short with a needle scratch; no music is current.
  void cutMusic();
  // 10 s: "musicYolk" from its beginning.
  void startYolkMusic();
  // 34.25 s: the boss chicken, tilted and of size 0.
  void sendBoss();
  // 35.25 to 45.25 s: the boss flies from the station to the ship, growing to full size.
  void flyBoss(double total, double dt);

  CutsceneGrennoxStar* grennoxStar = nullptr;  // actors of the actor layer
  Renderable* sign = nullptr;
  CutsceneSpaceship* ship = nullptr;
  CutsceneBossChicken* bossChicken = nullptr;  // from 34.25 s
};
