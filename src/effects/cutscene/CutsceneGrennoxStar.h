#pragma once
// The enemy's space station at a construction stage 0 to 3: a body, the overlay of its stage and a
// dish that scenes move (dishOffset) and charge up (charge tints it magenta). All three follow the
// station's transform and take its alpha.

#include <cstdint>

#include "render/InterpolatedValue.h"
#include "render/InterpolatedVector.h"
#include "render/Renderable.h"

class CutsceneGrennoxStar : public Renderable {
 public:
  // Where the dish rests, from the station's centre.
  static const Vector3f DISH_HOME;

  explicit CutsceneGrennoxStar(std::int32_t stage);

  // --- the station as the committee's scenes set it ---
  // A station of stage 0, mirrored, at (x, 0, 0), then its "underConstruction:0" sign, both
  // appended to the layer; the sign is handed back through sign.
  static CutsceneGrennoxStar* addWithSign(XafBase& layer, float x, Renderable*& sign);
  // Where the sign stands at a time: at x, bobbing by 4 units about (-(H/2)) / 2, halved in integers.
  static Vector3f signPosition(float x, double time);

  void updateXform() override;
  void tick(double time, double dt) override;
  // The body, the dish, then the stage's overlay.
  void render() override;

  InterpolatedVector dishOffset{3, 2.0f};
  InterpolatedValue charge{3, 0.5f, true, false};
  Renderable body;
  Renderable stageOverlay;
  Renderable dish;
};
