// The flying groups: asteroids, comets and presents released one after another over a fixed time,
// each flying straight on by itself. The builders run on every machine inside the build-wave state;
// the order in which they create their objects gives every machine the same UIDs, and the order of
// their draws from the shared generator the same values, so neither may change. Each draw is a
// statement of its own: the order in which C++ evaluates two draws in one expression is not fixed.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/MathUtils.h"
#include "enemy/Asteroid.h"
#include "enemy/Comet.h"
#include "enemy/GroupDelay.h"
#include "enemy/Present.h"
#include "net/NetRole.h"
#include "render/Global.h"
#include "session/GameController.h"

namespace {

constexpr std::int32_t GROUP_SIZE = 60;  // asteroids and presents
// The entry points lie on a line across the flight, this far either side of the centre.
constexpr float ENTRY_SPREAD = 500.0f;
// An asteroid's size: medium above the first draw bound, large above the second.
constexpr float MEDIUM_ABOVE = 0.6f;
constexpr float LARGE_ABOVE = 0.9f;
// Each size flies in its own half of the speed range, the large ones beyond it.
constexpr float SPEED_BAND = 0.5f;
constexpr float PRESENT_SMALLEST = 0.35f;
constexpr float PRESENT_SCALE_RANGE = 0.65f;
// The comets rise from places up to 0.9 of the half width from the centre, 256 below the screen.
constexpr float COMET_SPREAD = 0.9f;
constexpr float COMET_START_Y = -256.0f - GameController::HALF_SCREEN_HEIGHT;
constexpr float HALF_TURN = FULL_TURN / 2.0f;

}  // namespace

Vector3f GameController::entryAcrossFlight(float direction) {
  const float across = direction + QUARTER_TURN;
  const float offset = (THEROLE->netRandom.getF(2.0f) - 1.0f) * ENTRY_SPREAD;
  const Vector3f point(offset * std::cos(across), offset * std::sin(across), 0.0f);
  const bool bInside = SPAWN_LEFT <= point.x && point.x < SPAWN_RIGHT && SPAWN_BOTTOM < point.y && point.y <= SPAWN_TOP;
  if (!bInside) return point;
  return rayToRectEdge(point, direction + HALF_TURN, SPAWN_LEFT, SPAWN_TOP, SPAWN_RIGHT, SPAWN_BOTTOM);
}

GroupDelay* GameController::createAsteroidGroup(std::int32_t kind, float direction, float minSpeed, float maxSpeed,
                                                double duration) {
  const double interval = duration / GROUP_SIZE;
  auto* group = create<GroupDelay>(0.0, interval, interval);
  for (std::int32_t i = 0; i < GROUP_SIZE; ++i) {
    const float sizeDraw = THEROLE->netRandom.getF(1.0f);
    std::int32_t size = 0;
    if (sizeDraw > MEDIUM_ABOVE) size = 1;
    if (sizeDraw > LARGE_ABOVE) size = 2;
    const Vector3f entry = entryAcrossFlight(direction);
    const float fraction = SPEED_BAND * static_cast<float>(size) + THEROLE->netRandom.getF(SPEED_BAND);
    group->addWaitingMember(
        create<Asteroid>(kind, entry, minSpeed + fraction * (maxSpeed - minSpeed), direction, size));
  }
  return group;
}

GroupDelay* GameController::createCometGroup(std::int32_t count, float speed, float minScale, float maxScale,
                                             double duration) {
  // The interval divides by the count: no comets, no interval to speak of.
  const double interval = duration / std::max<std::int32_t>(count, 1);
  auto* group = create<GroupDelay>(0.0, interval, interval);
  for (std::int32_t i = 0; i < count; ++i) {
    const float scale = minScale + THEROLE->netRandom.getF(maxScale - minScale);
    const float across = THEROLE->netRandom.getF(2.0f * COMET_SPREAD) - COMET_SPREAD;
    const Vector3f start(2.0f * HALF_SCREEN_WIDTH * across * 0.5f, COMET_START_Y, 0.0f);
    group->addWaitingMember(create<Comet>(start, speed, QUARTER_TURN, scale));
  }
  return group;
}

GroupDelay* GameController::createPresentGroup(float direction, float minSpeed, float maxSpeed, double duration) {
  const double interval = duration / GROUP_SIZE;
  auto* group = create<GroupDelay>(0.0, interval, interval);
  for (std::int32_t i = 0; i < GROUP_SIZE; ++i) {
    const float scale = PRESENT_SMALLEST + THEROLE->netRandom.getF(PRESENT_SCALE_RANGE);
    const float speed = minSpeed + THEROLE->netRandom.getF(maxSpeed - minSpeed);
    const Vector3f entry = entryAcrossFlight(direction);
    group->addWaitingMember(create<Present>(entry, speed, direction, scale));
  }
  return group;
}
