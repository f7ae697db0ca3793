#pragma once
// The flash over a lying super mine: the flare and a halo behind it, both "flareBig:0", turning
// against each other at one radian a second and growing for two seconds, with streaks of energy
// pulled into the centre that multiply over time. Its owner keeps it as a child; it goes with the
// owner.

#include "core/Vector3f.h"
#include "render/Renderable.h"

class BigFlare : public Renderable {
 public:
  static constexpr std::int32_t MAX_STREAKS = 50;
  static constexpr double GROW_TIME = 2.0;

  // At the position; streakRate sets how fast the streaks multiply (6 over a mine).
  BigFlare(const Vector3f& position, double streakRate);

  // The number of streaks wanted at an age: (streakRate × age + 1)², truncated, at most MAX_STREAKS.
  std::int32_t streaksWanted(double age) const;

  // Adds one streak when fewer than wanted are alive (its angle drawn first, then its radius), then
  // ticks them and turns and grows flare and halo.
  void tick(double time, double dt) override;
  // The halo, the streaks, then the flare on top.
  void render() override;

  Vector3f basePoint;
  Renderable halo;
  double streakRate;
};
