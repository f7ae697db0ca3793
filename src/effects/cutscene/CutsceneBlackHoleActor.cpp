/*
 * Animates the hole from its own age: each tick may add one streak, then ticks the children, turns
 * the hole and sets its size. Nothing is stored about growth, so size and streak count follow from
 * the age alone.
 */
#include "effects/cutscene/CutsceneBlackHoleActor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/LocalRandom.h"
#include "effects/cutscene/CutsceneEnergyPull.h"
#include "render/NamedResources.h"

namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;
constexpr float STREAK_MIN_RADIUS = 50.0f;
constexpr float STREAK_RADIUS_SPREAD = 250.0f;
constexpr UColor STREAK_COLOUR{0x80000000u};

}  // namespace

CutsceneBlackHoleActor::CutsceneBlackHoleActor(float x, float y, float z) : centre(x, y, z) {
  setSkin(findSkin(u"blackHole:0"));
  position = centre;
  scale = Vector3f(0.0f, 0.0f, 1.0f);
  updateXformOf(XFORM_POSITION | XFORM_LINEAR);
}

// Gives 1 at age 0, 4 at 0.5, 9 at 1 and 25 at 2, the age at which the size reaches its limit too.
// The limit is applied before the cast, so a great age cannot overflow the integer.
std::int32_t CutsceneBlackHoleActor::wantedStreaks(double age) {
  const double root = 2.0 * age + 1.0;
  return static_cast<std::int32_t>(std::min(std::trunc(root * root), static_cast<double>(MAX_STREAKS)));
}

std::int32_t CutsceneBlackHoleActor::countStreaks() const {
  std::int32_t count = 0;
  for (const BasicLink* child = firstChild; child; child = child->next)
    if (!child->bDeleted) ++count;
  return count;
}

void CutsceneBlackHoleActor::tick(double time, double dt) {
  const double age = timeInState;
  // Deleted streaks are not counted, so one that has gone is replaced in a later frame.
  if (countStreaks() < wantedStreaks(age)) {
    const float angle = TWO_PI * localRandomFraction();
    const float radius = STREAK_RADIUS_SPREAD * localRandomFraction() + STREAK_MIN_RADIUS;
    auto* streak = new CutsceneEnergyPull(centre, radius, angle);
    streak->color = STREAK_COLOUR;
    addChild(streak);
  }
  XafBase::tick(time, dt);
  rotation.z = static_cast<float>(-time);
  const float size = std::min(static_cast<float>(age), MAX_SCALE);
  scale.x = scale.y = size;
  // The position is set once in the constructor, so only the linear part needs refreshing.
  updateXformOf(XFORM_LINEAR);
}

void CutsceneBlackHoleActor::render() {
  if (bHidden) return;
  XafBase::render();
  Renderable::render();
}
