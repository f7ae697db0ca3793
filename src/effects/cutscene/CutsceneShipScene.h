#pragma once
// A scene with the hero's ship as its speaker, and the cues that steer the ship's thrust and fly it
// across the screen. The scene adds the ship to its actor layer where its drawing order wants it.
//
//   ship = addShip();
//   ...
//   CutsceneShipScene::thrustTo<CutsceneSpaceship::IDLE_THRUST>(5.0),  // cues of the script
//   CutsceneShipScene::shipAcross<1.2f, 0.5f, 6, 1.0, 5.0>(),          // from 1 s to 5 s

#include <cstdint>

#include "effects/cutscene/ContextCutscene.h"
#include "effects/cutscene/CutsceneScript.h"
#include "effects/cutscene/CutsceneSpaceship.h"

class CutsceneShipScene : public ContextCutscene {
 public:
  // A new ship appended to the actor layer, which becomes the ship and the speaker.
  CutsceneSpaceship* addShip();

  // --- the cues that steer the ship ---
  // The ship's thrust moves to v at its own rate (in a quarter of a second).
  template <float v>
  static CutsceneScript::Cue thrustTo(double time) {
    return CutsceneScript::call(time, u"thrustTo", [](ContextCutscene& s) {
      static_cast<CutsceneShipScene&>(s).ship->thrust.setTarget(v, 0.0f);
    });
  }
  // In every frame with start <= total < until, the ship on the curve from `from` to `to` halves of
  // the screen's width right of the origin (y 0), at the share of the window gone by.
  template <float from, float to, std::int32_t curve, double start, double until>
  static CutsceneScript::Cue shipAcross() {
    return CutsceneScript::during(start, until, u"shipAcross", [](ContextCutscene& s, double total, double) {
      const auto share = static_cast<float>((total - start) / (until - start));
      static_cast<CutsceneShipScene&>(s).ship->setPosition(between(across(from), across(to), share, curve));
    });
  }

  CutsceneSpaceship* ship = nullptr;  // an actor of the actor layer
};
