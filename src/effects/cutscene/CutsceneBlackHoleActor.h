#pragma once
// A black hole growing out of nothing: it turns clockwise, its size follows its age up to 2, and it
// pulls in more and more energy streaks (one more per frame at most) until 25 are wanted.

#include <cstdint>

#include "render/Renderable.h"

class CutsceneBlackHoleActor : public Renderable {
 public:
  static constexpr std::int32_t MAX_STREAKS = 25;
  static constexpr float MAX_SCALE = 2.0f;

  CutsceneBlackHoleActor(float x, float y, float z);

  // The streaks wanted at an age: trunc((2 age + 1)²), at most MAX_STREAKS.
  static std::int32_t wantedStreaks(double age);
  std::int32_t countStreaks() const;

  void tick(double time, double dt) override;
  // The streaks, then the hole.
  void render() override;

  Vector3f centre;
};
