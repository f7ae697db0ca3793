/*
 * Draws a streak as one skin stretched between a head and a tail, both computed from its age
 * alone. The tail repeats the head's motion a quarter second later.
 */
#include "effects/cutscene/CutsceneEnergyPull.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/NamedResources.h"
#include "render/Skin.h"

namespace {

constexpr double LEG_RATE = 4.0;  // head and tail each travel in a quarter second

// Squaring makes the motion accelerate, and the clamp holds each end still before its start and
// after its arrival.
float travelled(double p) {
  const auto a = static_cast<float>(std::clamp(p, 0.0, 1.0));
  return a * a;
}

}  // namespace

CutsceneEnergyPull::CutsceneEnergyPull(const Vector3f& centre, float radius, float angle)
    : centre(centre), angle(angle), radius(radius) {
  setSkin(findSkin(u"energyPull:0"));
  bSkipVisibility = true;
  rotation.z = angle + std::numbers::pi_v<float>;
  position = centre + Vector3f(std::cos(angle), std::sin(angle), 0.0f) * radius;
  scale = Vector3f(0.0f, 0.0f, 1.0f);
  updateXformOf(XFORM_POSITION | XFORM_LINEAR);
}

float CutsceneEnergyPull::headAt(float radius, double age) { return radius * (1.0f - travelled(LEG_RATE * age)); }

// Subtracting 1 delays the tail by one leg: at 0.125 s the head is at 0.75 of the radius and the
// tail still at the full radius.
float CutsceneEnergyPull::tailAt(float radius, double age) { return radius * (1.0f - travelled(LEG_RATE * age - 1.0)); }

void CutsceneEnergyPull::tick(double time, double dt) {
  XafBase::tick(time, dt);
  const float head = headAt(radius, timeInState);
  const float tail = tailAt(radius, timeInState);
  position = centre + Vector3f(std::cos(angle), std::sin(angle), 0.0f) * head;
  // Falls back to 1 so that a missing skin or a zero width never divides by zero.
  const float width = pSkin && pSkin->width != 0.0f ? pSkin->width : 1.0f;
  scale = Vector3f((tail - head) / width, (tail - head) / width / 2.0f, 1.0f);
  updateXformOf(XFORM_POSITION | XFORM_LINEAR);
  if (tail <= 0.0f) bDeleted = true;
}
