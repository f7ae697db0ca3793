/*
 * Draws two copies of one skin turning against each other, with streaks as children between them.
 * Each tick adds at most one child towards streaksWanted, then ticks the children, and last
 * rebuilds both placements from the clock and the state's age.
 */
#include "effects/BigFlare.h"

#include <algorithm>
#include <cmath>

#include "core/LocalRandom.h"
#include "core/MathUtils.h"
#include "effects/cutscene/CutsceneEnergyPull.h"
#include "render/NamedResources.h"

namespace {

constexpr UColor FLARE_COLOUR{0xff00c0ffu};
constexpr UColor HALO_COLOUR{0xff0080ffu};
constexpr float STREAK_REACH = 50.0f;    // the nearest a streak starts from
constexpr float STREAK_SPREAD = 250.0f;  // and how much further it may start

}  // namespace

BigFlare::BigFlare(const Vector3f& position, double streakRate) : basePoint(position), streakRate(streakRate) {
  Skin* skin = findSkin(u"flareBig:0");
  color = FLARE_COLOUR;
  halo.color = HALO_COLOUR;
  setPlacement(skin, &basePoint, nullptr, nullptr);
  halo.setPlacement(skin, &basePoint, nullptr, nullptr);
}

std::int32_t BigFlare::streaksWanted(double age) const {
  // At a rate of 6, an age of 0.5 gives 4 squared, 16 streaks, and an age of 1 gives 49. The cap
  // comes before the cast, so a large square cannot overflow the integer.
  const double root = streakRate * age + 1.0;
  return static_cast<std::int32_t>(std::min(std::trunc(root * root), static_cast<double>(MAX_STREAKS)));
}

void BigFlare::tick(double time, double dt) {
  if (countChildren() < streaksWanted(timeInState)) {
    const float angle = FULL_TURN * localRandomFraction();
    const float radius = STREAK_REACH + STREAK_SPREAD * localRandomFraction();
    addChild(new CutsceneEnergyPull(basePoint, radius, angle));
  }
  XafBase::tick(time, dt);
  // The age in seconds is the scale itself: 0.5 after half a second, 2 from GROW_TIME on.
  const auto s = static_cast<float>(std::min(timeInState, GROW_TIME));
  const Vector3f size(s, s, 1.0f);
  const Vector3f roll(0.0f, 0.0f, static_cast<float>(time));
  const Vector3f counterRoll(0.0f, 0.0f, static_cast<float>(-time));
  setPlacement(nullptr, nullptr, &roll, &size);
  halo.setPlacement(nullptr, nullptr, &counterRoll, &size);
}

void BigFlare::render() {
  if (bHidden) return;
  halo.render();
  XafBase::render();
  Renderable::render();
}
