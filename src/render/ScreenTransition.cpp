/*
 * Steps a coverage value towards its target by each tick's dt, clamped so that a long frame lands
 * exactly on the target.
 */
#include "render/ScreenTransition.h"

#include <algorithm>

ScreenTransition::ScreenTransition() { bSkipVisibility = true; }

void ScreenTransition::tick(double time, double dt) {
  const float step = static_cast<float>(dt);
  if (target > progress)
    progress = std::min(progress + step, target);
  else if (target < progress)
    progress = std::max(progress - step, target);
  Renderable::tick(time, dt);
}
