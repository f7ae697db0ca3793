#pragma once
// The planet scene of stack type 11: the ship races right with the camera; at 6 s a burning meteor
// falls towards it and smashes into the windshield at 8 s, breaking into three fragments with a
// bonk, and the ship drifts on, slowed. After the talk a whole swarm of lava asteroids comes at it
// from the right at 32 s, the later ones larger, faster and further out. It lasts 39 s, the star
// map's music fading and the screen covered for the last two.

#include <cstdint>

#include "effects/cutscene/CutsceneShipScene.h"

class CutsceneLavaAsteroid;

class CutsceneMeteor : public CutsceneShipScene {
 public:
  static constexpr double FALL_START = 6.001;
  static constexpr double IMPACT = 8.001;
  // The meteor's fall, in halves of the screen's width and height.
  static constexpr float FALL_FROM_X = 9.0f;
  static constexpr float FALL_FROM_Y = 2.0f;
  static constexpr float FALL_TO_X = 8.0f;
  // A fragment of the meteor: its direction (and roll) and its scale.
  struct Fragment {
    float angle;
    float scale;
  };
  static const Fragment FRAGMENTS[3];
  static constexpr float FRAGMENT_SPEED = 100.0f;
  static constexpr std::int32_t SWARM = 75;
  // The swarm's P reaches 1 at this asteroid, and stays there.
  static constexpr std::int32_t SWARM_RAMP = 50;
  static constexpr double SHAKE_AMPLITUDE = 0.05;
  static constexpr double SHAKE_SECONDS = 1.0;

  // The starfield and the ship facing right (the speaker).
  CutsceneMeteor();

  // --- the script's own actions ---
  // 6.001 s: the meteor; 6.001 to 8.001 s: its fall.
  void dropMeteor();
  void fall(double total, double dt);
  // 8.001 s: the fragments, the meteor gone, the blast at the ship, the camera stopping short.
  void impact();
  // 32.001 s: the swarm beyond the right edge of the view.
  void releaseSwarm();
  // The camera shaking for a second.
  void shake();

  // The swarm's asteroid i: its share P of the ramp, and what P gives it.
  static float swarmShare(std::int32_t i);
  static float swarmSpeed(float p);
  static float swarmScale(float p);

  CutsceneLavaAsteroid* meteor = nullptr;  // an actor of the actor layer while it falls
};
