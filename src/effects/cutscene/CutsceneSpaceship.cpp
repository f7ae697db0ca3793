#include "effects/cutscene/CutsceneSpaceship.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/NamedResources.h"
#include "render/Texture.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float TWO_PI = 2.0f * PI;
constexpr float EXHAUST_DISTANCE = 16.0f;  // behind the ship's centre, per unit of y scale
constexpr float DEPTH_SQUASH = 0.75f;      // the ship is seen from slightly above
constexpr float TRAIL_PER_THRUST = 60.0f;

}  // namespace

CutsceneSpaceship::CutsceneSpaceship() {
  thrust.set(1.0f);
  frames = findTexture(u"spaceship360");
}

CutsceneSpaceship::Frame CutsceneSpaceship::frameFor(float heading, std::int32_t n) {
  // In double with exact constants: in float, straight down (3π/2) would come out a hair short of
  // half a turn and truncate to the frame beside it.
  constexpr double QUARTER = std::numbers::pi / 2;
  constexpr double TURN = 2 * std::numbers::pi;
  const double a = heading < QUARTER ? heading + TURN : heading;
  const double t = std::clamp((a - QUARTER) / TURN, 0.0, 1.0);
  const auto k = static_cast<std::int32_t>(static_cast<double>(2 * n - 2) * t);
  Frame frame = k < n ? Frame{n - k - 1, true} : Frame{k - n + 1, false};
  frame.index = std::clamp(frame.index, 0, std::max(0, n - 1));
  return frame;
}

void CutsceneSpaceship::tick(double time, double dt) {
  thrust.tick(time, dt);
  const float v = thrust.value;

  heading = heading < 0.0f ? std::fmod(heading, TWO_PI) + TWO_PI : std::fmod(heading, TWO_PI);
  // fmod of a tiny negative heading plus 2π rounds to 2π itself.
  if (heading >= TWO_PI) heading = 0.0f;

  const auto n = static_cast<std::int32_t>(frames ? frames->skins.size() : 0);
  const Frame frame = frameFor(heading, n);
  if (frame.index < n) sprite.pSkin = frames->skins[static_cast<std::size_t>(frame.index)].get();
  sprite.position = position;
  sprite.rotation = rotation;
  sprite.scale = Vector3f(frame.bMirrored ? -scale.x : scale.x, scale.y, scale.z);
  sprite.updateXformOf(XFORM_POSITION | XFORM_LINEAR);

  const float sy = scale.y;
  exhaust.position =
      position - Vector3f(std::cos(heading), DEPTH_SQUASH * std::sin(heading), 0.0f) * (EXHAUST_DISTANCE * sy);
  exhaust.rotation = Vector3f(0.0f, 0.0f, heading);
  exhaust.updateXformOf(XFORM_POSITION | XFORM_LINEAR);

  const float t = v * sy;
  exhaust.thrust = t;
  exhaust.glowScaleX = t;
  exhaust.nozzleWidth = EXHAUST_DISTANCE * sy * (t > 1.0f ? t : 1.0f);
  exhaust.glowScaleY =
      exhaust.pSkin && exhaust.pSkin->height != 0.0f ? exhaust.nozzleWidth / exhaust.pSkin->height : 1.0f;
  exhaust.trailLength = TRAIL_PER_THRUST * t;
  exhaust.tick(time, dt);
}

void CutsceneSpaceship::render() {
  if (bHidden) return;
  exhaust.render();
  sprite.render();
}
