#pragma once
// The hero's ship in cutscenes: a sprite showing the "spaceship360" frame nearest its heading
// (the right-hand half drawn as is, the left-hand half mirrored) and an exhaust behind it that the
// thrust steers. The ship itself has no skin; scenes move it by its position, scale, heading and
// thrust.

#include <cstdint>

#include "effects/ExhaustSpaceship.h"
#include "render/InterpolatedValue.h"
#include "render/Renderable.h"

class Texture;

class CutsceneSpaceship : public Renderable {
 public:
  // The thrust targets the scenes give: idling and full thrust.
  static constexpr float IDLE_THRUST = 0.25f;
  static constexpr float FULL_THRUST = 1.0f;

  // Full thrust (1), heading 0.
  CutsceneSpaceship();

  // The frame of "spaceship360" shown at a heading in [0, 2π) among n frames, and whether it is
  // mirrored.
  struct Frame {
    std::int32_t index;
    bool bMirrored;
  };
  static Frame frameFor(float heading, std::int32_t n);

  void tick(double time, double dt) override;
  // The exhaust, then the sprite.
  void render() override;

  InterpolatedValue thrust{1, 4.0f, true, false};
  float heading = 0.0f;  // radians, 0 to the right, counter-clockwise
  Texture* frames = nullptr;
  Renderable sprite;
  ExhaustSpaceship exhaust;
};
