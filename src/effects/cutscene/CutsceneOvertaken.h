#pragma once
// The planet scene of stack type 9: the ship, its thrust beyond full, races up past a slow starship
// floating right of the middle. The camera starts far below, rises fast and settles on the starship
// at 10 s, passing the ship on the way; the ship leaves above the top edge, and the starship's crew
// argue about warp speeds in bubbles around it. It lasts 39 s, the star map's music fading and the
// screen covered for the last two.

#include <cstdint>

#include "effects/cutscene/CutsceneShipScene.h"
#include "generated/TextKey.h"
#include "render/BezierPath.h"

class CutsceneOvertaken : public CutsceneShipScene {
 public:
  // The starship floats this many halves of the screen's width right of the middle, bobbing.
  static constexpr float STARSHIP_X = 0.3f;
  static constexpr float STARSHIP_BOB = 4.0f;
  // Past full thrust.
  static constexpr float OVERDRIVE = 2.0f;
  // The camera rises from this many halves of the screen's height below the middle, eased out.
  static constexpr float CAMERA_DEPTH = -24.0f;
  static constexpr std::int32_t CAMERA_CURVE = 3;
  static constexpr double CAMERA_SECONDS = 10.0;
  // The ship's flight along the path.
  static constexpr double FLIGHT_START = 0.001;
  static constexpr double FLIGHT_END = 10.001;

  // The path, the starfield, the ship (the speaker) speeding up, the starship, and the camera far
  // below and rising.
  CutsceneOvertaken();
  ~CutsceneOvertaken() override;

  // --- the script's own actions ---
  // Every frame, first: the starship bobbing, and the ship along the path until 10.001 s.
  void fly(double total, double dt);
  // 1.001 s: the engine heard, on the machines that show the scene.
  static void startEngine();
  // A bubble of a crew member, at the offset from the starship's place (mirrored on its left).
  void addCrewBubble(const Vector3f& offset, const UString& text, double seconds);
  // The cue: crew member (x, y) says the key's text for the seconds.
  template <float x, float y, TextKey key, double seconds>
  static CutsceneScript::Cue crew(double time) {
    return CutsceneScript::call(time, u"addCrewBubble", [](ContextCutscene& s) {
      static_cast<CutsceneOvertaken&>(s).addCrewBubble(Vector3f(x, y, 0.0f), textOf(key), seconds);
    });
  }

  BezierPath path;
  Renderable* starship = nullptr;  // an actor of the actor layer
};
