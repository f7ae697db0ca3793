/*
 * Starts a glint at zero scale and runs its life through a static step whose age belongs to the
 * caller, so another Renderable can use it too.
 */
#include "effects/cutscene/CutsceneGlint.h"

#include <cmath>

#include "core/LocalRandom.h"
#include "render/NamedResources.h"

namespace {

constexpr float HALF_TURN = 3.14159265f;
constexpr float SPIN = 5.0f;  // radians of roll per unit of age

}  // namespace

CutsceneGlint::CutsceneGlint(float x, float y, float z) {
  setSkin(findSkin(u"glint:0"));
  setPosition(x, y, z);
  setScale(0.0f, 0.0f, 1.0f);
  bSkipVisibility = true;
  rate = 0.5f + 0.5f * localRandomFraction();
  color = COLOURS[localRandom() & 7u];
  updateXform();
}

void CutsceneGlint::tick(double, double dt) { advance(*this, age, rate, dt); }

void CutsceneGlint::advance(Renderable& twinkle, float& age, float rate, double dt) {
  age = static_cast<float>(age + rate * dt);
  // The sine goes 0, 1, 0 as age goes 0, 0.5, 1.
  twinkle.setScale2D(std::sin(age * HALF_TURN));
  twinkle.setRoll(age * SPIN);
  if (age >= 1.0f) twinkle.bDeleted = true;
}
