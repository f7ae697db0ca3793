/*
 * Moves a comet along a fixed heading and carries a second renderable, its tail, along by hand.
 * The tail is a plain member, so each tick recomputes its place, roll and size from the comet, and
 * render draws it explicitly. The comet's scale may be set after construction, since the tail
 * reads it afresh on every tick.
 */
#include "effects/cutscene/CutsceneComet.h"

#include <cmath>
#include <numbers>

#include "core/LocalRandom.h"
#include "render/Camera.h"
#include "render/Context.h"
#include "render/NamedResources.h"

namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;
constexpr float TAIL_SIZE = 2.6f;       // the tail's size per unit of the comet's scale
constexpr float TAIL_DISTANCE = 60.0f;  // along the direction, per unit of size
constexpr float TAIL_RIPPLE_RATE = 64.0f;
constexpr float TAIL_RIPPLE = 0.1f;

}  // namespace

CutsceneComet::CutsceneComet(float x, float y, float z, float direction, float speed)
    : speed(speed), direction(direction) {
  setSkin(findSkin(u"comet:0"));
  tail.setSkin(findSkin(u"cometTail:0"));
  tailPhase = TWO_PI * localRandomFraction();
  const float sign = (localRandom() & 1u) != 0 ? 1.0f : -1.0f;
  // A quarter radian per second plus a quarter of the draw, so the comet never stands still.
  spin = sign * (0.25f + 0.25f * localRandomFraction());
  rotation.z = TWO_PI * localRandomFraction();
  position = Vector3f(x, y, z);
  updateXformOf(XFORM_POSITION | XFORM_LINEAR);
}

void CutsceneComet::tick(double time, double dt) {
  XafBase::tick(time, dt);
  const Vector3f heading(std::cos(direction), std::sin(direction), 0.0f);
  position += heading * static_cast<float>(speed * dt);
  rotation.z = static_cast<float>(rotation.z + spin * dt);
  updateXformOf(XFORM_POSITION | XFORM_LINEAR);

  // With the comet at scale 0.5, k is 1.3: the tail sits 78 units along the heading and its length
  // scale ripples between 1.17 and 1.43.
  const float k = TAIL_SIZE * scale.x;
  tailPhase = std::fmod(static_cast<float>(tailPhase + TAIL_RIPPLE_RATE * dt), TWO_PI);
  // fmod keeps the sign of its dividend, so a negative step would otherwise leave the phase below
  // zero.
  if (tailPhase < 0.0f) tailPhase += TWO_PI;
  tail.position = position + heading * (TAIL_DISTANCE * k);
  tail.rotation = Vector3f(0.0f, 0.0f, direction);
  tail.scale = Vector3f(k * (1.0f + TAIL_RIPPLE * std::cos(tailPhase)), k, 1.0f);
  tail.updateXformOf(XFORM_POSITION | XFORM_LINEAR);

  // The comet goes only when its tail is out of sight as well.
  if (!tail.bVisible && hasLeftView()) bDeleted = true;
}

// Only the sides being flown toward count, so a comet released behind the view survives until it
// has crossed. Without a current camera it is kept.
bool CutsceneComet::hasLeftView() const {
  const Context* context = Context::getCurrent();
  if (!context || !context->pCamera) return false;
  const WorldRect view = context->pCamera->getViewRect(0.0f);
  const float c = std::cos(direction);
  const float s = std::sin(direction);
  return (c >= 0.0f && position.x > view.right) || (c <= 0.0f && position.x < view.left) ||
         (s >= 0.0f && position.y > view.top) || (s <= 0.0f && position.y < view.bottom);
}

void CutsceneComet::render() {
  if (bHidden) return;
  Renderable::render();
  tail.render();
}
