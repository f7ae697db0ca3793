#pragma once
// The planet scene of stack type 4: meanwhile, at the enemy's station (stage 0), a pizza delivery
// saucer calls at 20 s and rings the bell; the dish swings down to look, charges, and fires five
// beams past the saucer with the beam voice rising. The saucer flees, and the big beam brings it down
// at 47.3 s in an explosion (smoke and a flare on top of it only on High detail); half a second later
// the saucer and the beams are gone and the voice stops. It lasts 57.8 s, the star map's music fading
// and the screen covered for the last two. The saucer is the speaker of the bubbles while it lives.
//
// The beam voice is the scene's own; deleting the scene stops it, so a skip leaves it silent.

#include <cstdint>

#include "effects/cutscene/ContextCutscene.h"
#include "runtime/SoundChannel.h"

class CutsceneGrennoxStar;
class CutsceneSaucer;

class CutscenePizza : public ContextCutscene {
 public:
  // One of the five beams: from this offset of the station to the focus, and the beam voice's
  // frequency factor from then on.
  struct Beam {
    float x, y;
    float frequency;
  };
  static const Beam BEAMS[5];
  // The beams meet at this point: x in halves of the screen's width, y in units.
  static constexpr float FOCUS_X = 4.0f;
  static constexpr float FOCUS_Y = 70.0f;
  // The saucer flies at this height; its course in halves of the screen's width.
  static constexpr float SAUCER_Y = -100.0f;
  static constexpr float SAUCER_FROM = 2.75f;
  static constexpr float SAUCER_AT_DOOR = 4.1f;
  static constexpr float SAUCER_SHOT = 3.1f;
  static constexpr double ARRIVAL_START = 20.0;
  static constexpr double ARRIVAL_END = 25.0;
  static constexpr double FLIGHT_START = 45.3;
  static constexpr double FLIGHT_END = 47.3;
  static constexpr float BIG_BEAM_WIDTH = 2.0f;
  static constexpr float BIG_BEAM_FREQUENCY = 1.25f;
  static constexpr float FLEEING_ENGINE_FREQUENCY = 1.5f;
  static constexpr double SHAKE_AMPLITUDE = 0.05;
  static constexpr double SHAKE_SECONDS = 1.5;

  // The starfield, the station, its sign, the holder of the saucer and beams, and the camera's move
  // to the station; the beam voice ready.
  CutscenePizza();
  // Stops the beam voice.
  ~CutscenePizza() override;

  // --- the script's own actions ---
  // Every frame, first: the sign bobbing.
  void placeSign(double total, double dt);
  // 20 s: the saucer, its engine heard from the left.
  void callSaucer();
  // Every frame from then on: the saucer on its way in (20 to 25 s) and fleeing (45.3 to 47.3 s),
  // both ends included.
  void moveSaucer(double total, double dt);
  // The dish's moves and its charge.
  void raiseDish();
  void lowerDish();
  void chargeDish();
  void dischargeDish();
  // A beam from the station to the focus and the beam voice at its frequency.
  void fireBeam(const Beam& beam);
  void startBeamVoice();
  // 45.3 s: the saucer's engine, higher.
  void flee();
  // 47.3 s: the big beam to where the saucer's flight ends, the explosion where the saucer is, the
  // camera shaking.
  void shootDown();
  // 47.8 s: the saucer and the beams go, and the beam voice stops.
  void clearEffects();

  // The focus and the saucer's course.
  static Vector3f focus();
  static Vector3f saucerAt(float halfWidths);

  SoundChannel beamVoice;                      // "yolkBeamSound"
  XafBase* effects = nullptr;                  // the saucer and the beams, on the actor layer
  CutsceneGrennoxStar* grennoxStar = nullptr;  // actors of the actor layer
  CutsceneSaucer* saucer = nullptr;            // from 20 s to 47.8 s, in effects
  Renderable* sign = nullptr;
};
