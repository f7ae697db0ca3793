#pragma once
// The first scene after planet 1, to "musicYolk": the welcoming committee's station charges its
// dish and fires five yolk beams past the ship, each with the beam voice a little higher; a frying
// pan appears behind the ship, the big beam pushes it and the ship to the right, a black hole opens
// there at 29.3 s and swallows the ship, spinning and shrinking, from 37.3 s. The big beam goes at
// 35.3 s with the beam voice; the five small beams stay to the end. The music fades at 41.3 s and
// the scene ends at 43.3 s, the screen covered for the last two.
//
// The beam voice is the scene's own; deleting the scene stops it, so a skip leaves it silent.

#include "effects/cutscene/ContextCutscene.h"
#include "runtime/SoundChannel.h"

class CutsceneFryingPan;
class CutsceneGrennoxStar;
class CutsceneSpaceship;
class CutsceneTaperBeam;

class CutsceneBlackHole : public ContextCutscene {
 public:
  // One of the five small beams: from this offset of the station to (0, 70), and the beam voice's
  // frequency factor from then on.
  struct Beam {
    float x, y;
    float frequency;
  };
  static const Beam BEAMS[5];
  static constexpr float SHIP_Y = 70.0f;
  static constexpr float BIG_BEAM_WIDTH = 2.0f;
  static constexpr float BIG_BEAM_FREQUENCY = 1.25f;

  // The starfield, the station (mirrored), its sign, the frying pan (invisible), the ship pointing
  // left at idle thrust (the speaker); "musicYolk"; the beam voice ready. The camera rests at home.
  CutsceneBlackHole();
  // Stops the beam voice.
  ~CutsceneBlackHole() override;

  // --- the script's own actions ---
  // Every frame, first: the sign bobbing under the station.
  void placeSign(double total, double dt);
  // 1 s: the dish turns towards the ship; 11 s: it charges.
  void aimDish();
  void chargeDish();
  // A small beam from the station to (0, 70) and the beam voice at its frequency; the voice
  // starts with the first.
  void fireBeam(const Beam& beam);
  void startBeamVoice();
  // 21.3 to 21.8 s: the pan appears behind the ship, growing.
  void drawPan(double total, double dt);
  // 23.3 s: the big beam from (0, 70) onto the pan, the beam voice higher.
  void fireBigBeam();
  // 24.3 to 29.3 s and 29.3 to 34.3 s: the beam pushes the pan and the ship to the right.
  void pushShip(double total, double dt);
  void pushIntoHole(double total, double dt);
  // 29.3 s: the black hole, drawn behind the ship.
  void openHole();
  // 35.3 s: the pan and the big beam go, and the beam voice stops.
  void endBigBeam();
  // 37.3 to 40.3 s: the ship spins three and a half turns as it shrinks into the hole.
  void swallowShip(double total, double dt);

  SoundChannel beamVoice;                      // "yolkBeamSound"
  CutsceneGrennoxStar* grennoxStar = nullptr;  // actors of the actor layer
  Renderable* sign = nullptr;
  CutsceneFryingPan* fryingPan = nullptr;  // null from 35.3 s
  CutsceneSpaceship* ship = nullptr;
  CutsceneTaperBeam* bigBeam = nullptr;  // from 23.3 s to 35.3 s
};
