/*
 * Draws a sun whose corona is a member, not a child, so tick and render have to place and draw it
 * themselves.
 */
#include "effects/cutscene/CutsceneSun.h"

#include <cmath>
#include <numbers>

#include "effects/EffectDetail.h"
#include "render/NamedResources.h"

namespace {

constexpr float CORONA_TURN_TIME = 32.0f;  // seconds per radian
constexpr float CORONA_SCALE = 1.5f;
constexpr float CORONA_BREATH = 0.05f;

}  // namespace

CutsceneSun::CutsceneSun() {
  setSkin(findSkin(u"sun:0"));
  corona.setSkin(findSkin(u"sunCorona:0"));
}

void CutsceneSun::tick(double time, double dt) {
  XafBase::tick(time, dt);
  coronaAngle = static_cast<float>(coronaAngle + dt / CORONA_TURN_TIME);
  // Breathes between 1.45 and 1.55 times the sun's size.
  const float p = CORONA_SCALE + CORONA_BREATH * static_cast<float>(std::cos(time));
  corona.position = position;
  corona.rotation = Vector3f(0.0f, 0.0f, coronaAngle + std::numbers::pi_v<float> / 4);
  // The sun's x scale serves both axes, which keeps the corona round.
  corona.scale = Vector3f(p * scale.x, p * scale.x, 1.0f);
  corona.updateXformOf(XFORM_POSITION | XFORM_LINEAR);
}

void CutsceneSun::render() {
  // Tested here as well, since the corona is drawn before the base class's render is reached.
  if (bHidden) return;
  if (isHighDetail()) corona.render();
  Renderable::render();
}
