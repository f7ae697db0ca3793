#include "effects/EggSplat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/LocalRandom.h"
#include "render/NamedResources.h"
#include "runtime/Sound.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr double SLIDE_TIME = 4.75;          // until the slide's full length
constexpr float SLIDE_LENGTH = 150.0f;       // the yolk's run down the white
constexpr float FALL_ACCELERATION = 150.0f;  // units per second²
// The white's pop: 0.5 at the impact, past 1.2, and 1.0 at its end (sin(3π/4) × this = 0.5).
constexpr float POP = 0.7072135785007072f;

}  // namespace

EggSplat::EggSplat(const Vector3f& position, float size) {
  white.setSkin(findSkin(u"splatWhite:0"));
  yolk.setSkin(findSkin(u"splatYolk:0"));
  white.setRoll(PI / 4.0f * localRandomFraction() - PI / 8.0f);
  yolk.setRoll(PI / 2.0f * localRandomFraction() - PI / 4.0f);
  this->position = position;
  scale = Vector3f(size, size, 1.0f);
  updateXformOf(XFORM_POSITION | XFORM_LINEAR);
  const float q = std::clamp((size - 0.5f) / 1.0f, 0.0f, 1.0f);
  findSound(u"eggSplat")->playAtFrequency(1.0f - 0.5f * q + 0.25f * localRandomFraction());
}

void EggSplat::updateXform() {
  Renderable::updateXform();
  white.setPostXform(xform);
  yolk.setPostXform(xform);
}

void EggSplat::tick(double time, double dt) {
  XafBase::tick(time, dt);
  const double age = timeInState;
  if (age >= SQUEAK_TIME && age - dt < SQUEAK_TIME)
    findSound(u"glassSqueak")->playAtFrequency(0.75f + 0.25f * localRandomFraction());
  if (age < IMPACT_TIME) {
    const auto p = static_cast<float>(std::clamp(age / IMPACT_TIME, 0.0, 1.0));
    white.setScale2D(0.5f + POP * std::sin(p * 3.0f * PI / 4.0f));
    const float w = 0.25f * (1.0f - p) * std::sin(2.0f * PI * p);
    yolk.setScale(1.0f + w, 1.0f / (1.0f + w), 1.0f);
    return;
  }
  const auto m = static_cast<float>(std::sin(std::numbers::pi / 2.0 * (age - IMPACT_TIME) / SLIDE_TIME));
  // The parts take their new stretch and place with the splat's new transform below, in one
  // update each.
  white.stretch = Vector3f(1.0f / (1.0f + 0.25f * m), 1.0f + m, 1.0f);
  white.markXformChanged(XFORM_LINEAR);
  yolk.position = Vector3f(0.0f, SLIDE_LENGTH * m, 0.0f);
  yolk.markXformChanged(XFORM_POSITION);
  velocity.y -= FALL_ACCELERATION * static_cast<float>(dt);
  position += velocity * static_cast<float>(dt);
  updateXformOf(XFORM_POSITION);
  if (!white.bVisible) bDeleted = true;
}

void EggSplat::render() {
  if (bHidden) return;
  white.render();
  yolk.render();
}
