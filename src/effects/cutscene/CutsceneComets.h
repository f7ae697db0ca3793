#pragma once
// The planet scene of stack type 6: the ship races right with the camera; at 6 s four comets come
// from behind, faster than light, and overtake it with a whoosh, sending it spinning three turns
// clockwise as it slows. The narrator suggests riding along with the comets, and at 82 s the ship
// sets off again at full thrust. It lasts 87 s, the star map's music fading and the screen covered
// for the last two.

#include <cstdint>

#include "effects/cutscene/CutsceneShipScene.h"

class CutsceneComets : public CutsceneShipScene {
 public:
  static constexpr std::int32_t COMETS = 4;
  // The comets start this far apart behind the left edge of the view, at this speed in halves of
  // the screen's width per second, the first at this scale and the last this much smaller.
  static constexpr float COMET_SPACING = 100.0f;
  static constexpr float COMET_SPEED = 1.5f;
  static constexpr float COMET_SCALE = 0.5f;
  static constexpr float COMET_SHRINK = 0.25f;
  // Their heights spread this much about the middle.
  static constexpr float COMET_SPREAD = 100.0f;
  static constexpr double SPIN_START = 8.001;
  static constexpr double SPIN_END = 12.001;
  // Three turns clockwise.
  static constexpr float SPIN_TURNS = -3.0f;

  // The starfield and the ship facing right (the speaker).
  CutsceneComets();

  // --- the script's own actions ---
  // 6.001 s: the four comets behind the view, the first nearest and largest.
  void releaseComets();
  // 8.001 to 12.001 s: the ship spins, slowing down.
  void spin(double total, double dt);
  // 82.001 s: facing right again.
  void straighten();
};
