#pragma once
// The first scene of the ending (stack type 14), to "musicTheme": the enemy's finished station
// (stage 3) with its welcoming committee of boss chickens about it is failing. Small explosions
// pop over it while the hero's ship flies clear to the left; at 6 s a big flare gathers its energy
// at the station's heart, and at 8 s the station breaks apart in a blast, a shockwave ring and
// (on High detail) smoke: its body, dish and overlay drift apart tumbling and fading, and the
// chickens scatter, running for home. The ship turns back to watch, the narrator and the hero talk
// it over, and the ship turns home and flies off at 47.5 s. It lasts 52 s, the screen covered for
// the last two; the music plays on into the next scene.

#include <cstdint>
#include <vector>

#include "effects/cutscene/CutsceneShipScene.h"

class BigFlare;
class CutsceneBossChicken;
class CutsceneGrennoxStar;

class CutsceneVictory : public CutsceneShipScene {
 public:
  static constexpr float STATION_X = 0.5f;  // halves of the screen's width
  static constexpr std::int32_t STATION_STAGE = 3;
  static constexpr double FLARE_TIME = 6.0;
  static constexpr double BREAK_TIME = 8.0;
  static constexpr double LENGTH = 52.0;
  // The small explosions pop this far about the station's centre at most.
  static constexpr float POP_SPREAD_X = 70.0f;
  static constexpr float POP_SPREAD_Y = 50.0f;
  // The shockwave's reach and its life.
  static constexpr float RING_RADIUS = 320.0f;
  static constexpr double RING_RATE = 0.4;
  static constexpr float CHICKEN_SIZE = 0.9f;
  // A fleeing chicken shrinks to this share of its size over this many seconds, as it goes away.
  static constexpr float FAR_SIZE = 0.2f;
  static constexpr double RECEDE_SECONDS = 20.0;
  // The station's parts fade out over this many seconds after the break.
  static constexpr double PARTS_FADE = 12.0;

  // How one part of the broken station drifts: units a second and radians a second.
  struct Drift {
    float vx, vy;
    float spin;
  };
  static const Drift BODY_DRIFT;
  static const Drift OVERLAY_DRIFT;
  static const Drift DISH_DRIFT;
  // Where the committee's chickens wait about the station, in units from its centre.
  static const Vector3f COMMITTEE[5];

  // The starfield, the station with its committee, and the ship at the station facing left (the
  // speaker).
  CutsceneVictory();

  // --- the script's own actions ---
  // A small explosion at a random point of the station, the camera trembling.
  void popExplosion();
  // 6 s: the big flare at the station's heart, the dish charging.
  void gatherFlare();
  // 8 s: the flare gives way to the blast, the ring and the smoke; the chickens start to flee.
  void breakApart();
  // From 8 s: the station's parts drift apart and the chickens run.
  void scatter(double total, double dt);
  // The ship turns to face the wreck (11 to 12 s), and home again (47.5 to 48.5 s).
  void faceWreck(double total, double dt);
  void faceHome(double total, double dt);

  // Where a chicken that waited at home is a number of seconds after the break, and its size then.
  static Vector3f fleeingPosition(const Vector3f& home, const Vector3f& velocity, double seconds);
  static float fleeingSize(double seconds);

  CutsceneGrennoxStar* grennoxStar = nullptr;  // actors of the actor layer
  BigFlare* flare = nullptr;                   // from 6 s to the break
  std::vector<CutsceneBossChicken*> committee;
  std::vector<Vector3f> fleeVelocity;  // one a chicken, drawn at the break
  bool bBroken = false;
};
