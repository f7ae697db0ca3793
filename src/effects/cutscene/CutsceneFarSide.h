#pragma once
// The third scene after planet 1: a black hole opens at 3 s with the plasma voice rising; at 6 s the
// ship comes out of it, spinning ten turns as it grows, while the camera follows it to the right.
// The hole closes at 11 s and the voice fades. The narrator explains that Earth is on the other side
// of the galaxy; the ship sets off at full thrust at 45 s, the wrong way, and turns back at 51 s.
// The music fades at 54 s and the scene ends at 56 s, the screen covered for the last two. It has
// no music of its own: the one playing goes on, at full volume when the scene is skipped.
//
// The plasma voice is the scene's own; deleting the scene stops it, so a skip leaves it silent.

#include "effects/cutscene/ContextCutscene.h"
#include "runtime/SoundChannel.h"

class CutsceneBlackHoleActor;
class CutsceneSpaceship;

class CutsceneFarSide : public ContextCutscene {
 public:
  // Ten turns, 20π taken in single precision.
  static constexpr float TEN_TURNS = 62.831856f;
  static constexpr float PLASMA_FREQUENCY = 0.5f;

  // The starfield and the plasma voice; the camera at home.
  CutsceneFarSide();
  // Stops the plasma voice.
  ~CutsceneFarSide() override;

  // --- the script's own actions ---
  // 3 s: the hole, and the plasma voice fading in.
  void openHole();
  // 6 s: the ship, pointing left at idle thrust (the speaker), at the hole's centre.
  void launchShip();
  // 6 to 11 s: the ship comes out of the hole to the right, growing and spinning.
  void emerge(double total, double dt);
  // 11 s: the hole closes and the plasma voice fades out.
  void closeHole();
  // 45 to 48 s: off to the right at full thrust; 51 to 53 s: turned round, back to the left.
  void fullThrust();
  void flyAway(double total, double dt);
  void turnBack();
  void flyBack(double total, double dt);

  SoundChannel plasmaVoice;                // "plasmaMiss"
  CutsceneBlackHoleActor* hole = nullptr;  // from 3 s to 11 s; an actor of the actor layer
  CutsceneSpaceship* ship = nullptr;       // from 6 s
};
