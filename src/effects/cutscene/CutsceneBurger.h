#pragma once
// The second scene of a new game: the hero's lunch at the space burger beside the sun, with Earth
// at the bottom edge. The camera pans slowly from left of the sun to the burger over the first
// minute while the ship glides to its table at (W - 75, -50); two eggs fly in at 15.1 s and one
// splats on the screen at 20.1 s. Something sparkles behind the sun at 69 s; the ship turns round
// at 91 s, glides back towards the sun from 92 s and the scene ends at 98 s, the screen covered
// from 96 s. The music of the scene before plays on.

#include "effects/cutscene/ContextCutscene.h"

class CutsceneSpaceship;

class CutsceneBurger : public ContextCutscene {
 public:
  // The ship glides from (0, -50) to (W - 75, -50) from 0.1 s over this many seconds: the span
  // from 0.1 to 60.1 s taken in single precision.
  static constexpr double GLIDE_START = 0.1;
  static constexpr double GLIDE_SECONDS = 59.99999847263098;
  static constexpr float SHIP_Y = -50.0f;
  static constexpr float TABLE_MARGIN = 75.0f;  // the ship's rest, this far left of W
  static constexpr float EARTH_DEPTH = -100.0f;

  // The starfield, the ship (the speaker), the sun, Earth, the burger; the camera at -W.
  CutsceneBurger();

  // Earth at the scene's x 0, its centre on the bottom edge of the screen as the camera sees it at
  // Earth's depth, appended to the scene's actor layer.
  static Renderable* addEarth(ContextCutscene& scene);

  // --- the script's own actions ---
  // Every frame, first: the ship on its first-minute glide, resting at its end afterwards.
  void glideToTable(double total, double dt);
  // 15.1 s: the two eggs.
  void throwEggs();
  // 15.1 to 20.1 s: the eggs fly in, grow and spin.
  void flyEggs(double total, double dt);
  // 20.1 s: egg B splats on the screen where it is; both eggs go.
  void splatEgg();
  // 55 s: the ship idles at its table.
  void idle();
  // 69 s: something glints behind the sun.
  void sparkle();
  // 91 to 92 s: the ship turns from right to left.
  void turnRound(double total, double dt);
  // 92 s: full thrust; 92 to 97 s: the ship glides back towards the sun.
  void fullThrust();
  void glideBack(double total, double dt);

  CutsceneSpaceship* ship = nullptr;  // an actor of the actor layer
  Renderable* earth = nullptr;
  Renderable* eggA = nullptr;  // between 15.1 and 20.1 s; null otherwise
  Renderable* eggB = nullptr;
};
