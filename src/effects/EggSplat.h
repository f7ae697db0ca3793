#pragma once
// An egg splattered over the screen: its white ("splatWhite:0") and yolk ("splatYolk:0") pop and
// wobble for a quarter second, then slide down, the white running to twice its height, while the
// whole splat accelerates downwards. It plays "eggSplat" when made (lower for bigger splats) and
// "glassSqueak" at half a second, and marks itself deleted once its white was not drawn.

#include "core/Vector3f.h"
#include "render/Renderable.h"

class EggSplat : public Renderable {
 public:
  static constexpr double IMPACT_TIME = 0.25;
  static constexpr double SQUEAK_TIME = 0.5;

  // At the position, size times the art's size (1 for the bosses). Draws from localRandom, in
  // order: the white's roll, the yolk's roll, the splat sound's pitch.
  EggSplat(const Vector3f& position, float size);

  // The squeak on the frame that reaches SQUEAK_TIME; the impact's pop and wobble, then the slide.
  void tick(double time, double dt) override;
  // The white, then the yolk; the splat's own skin is never drawn.
  void render() override;
  // The splat's own transform, handed to both parts as their post-transform.
  void updateXform() override;

  Vector3f velocity;
  Renderable white;  // rolled, scaled and stretched inside the splat's frame
  Renderable yolk;
};
