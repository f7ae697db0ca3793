#pragma once
// The snow over the main menu: 128 flakes that fall 64 units a second, sway 16 units to either side
// and tumble as they go. The field is the logical screen's rectangle around a camera's position,
// scaled; a flake that leaves it on one side comes back on the other, so the field never runs out.
// The flakes are laid out from localRandom, so two snowfalls made in the same state of the
// generator are alike.
//
// The flakes live in one array allocated by the constructor: nothing is allocated per frame.
//
//   snowfallContext->addChild(new Snowfall(snowfallContext->pCamera, 1.0f));

#include <cstdint>
#include <memory>

#include "core/XafBase.h"
#include "effects/Snowflake.h"

class Camera;

class Snowfall : public XafBase {
 public:
  static constexpr std::int32_t FLAKE_COUNT = 128;
  static constexpr float FALL_SPEED = 64.0f;  // units per second
  static constexpr float SWAY = 16.0f;        // units to either side of the fall line
  static constexpr float PHASE_SPEED = 2.0f;  // radians per second: one sway in π seconds
  static constexpr float FLAKE_SCALE = 0.3f;

  // The flakes spread over the field around the world origin; the camera is not owned.
  Snowfall(Camera* camera, float scale);
  ~Snowfall() override;

  // --- operations replaced ---
  // Wraps each flake back into the field around the camera, then moves, sways and tumbles it.
  void tick(double time, double dt) override;
  // Every flake in array order.
  void render() override;

  // The flake at an index of the array.
  Snowflake& flake(std::int32_t i) { return flakes[static_cast<std::size_t>(i)]; }

  // --- fields ---
  Camera* camera;  // not owned
  std::unique_ptr<Snowflake[]> flakes;
  std::int32_t count = FLAKE_COUNT;
  float scale;  // the field's size relative to the logical screen
};
