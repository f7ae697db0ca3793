/*
 * Scatters the flakes around the world origin, then on each tick wraps their fall lines into the
 * field around the camera and moves them. The base point carries the fall and the wrap, while the
 * drawn position adds the sway on top. The constructor sets no drawn positions, so a tick has to
 * come before the first render. The camera is read on each tick and must outlive the snowfall.
 */
#include "effects/Snowfall.h"

#include <cmath>
#include <numbers>

#include "core/LocalRandom.h"
#include "effects/Snowflake.h"
#include "render/Camera.h"
#include "render/NamedResources.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;

std::int32_t screenWidth() { return xaf && xaf->pXafGraphics ? xaf->pXafGraphics->screenWidth : 800; }
std::int32_t screenHeight() { return xaf && xaf->pXafGraphics ? xaf->pXafGraphics->screenHeight : 480; }

}  // namespace

Snowfall::Snowfall(Camera* camera, float scale)
    : camera(camera), flakes(std::make_unique<Snowflake[]>(FLAKE_COUNT)), scale(scale) {
  const auto w = static_cast<float>(screenWidth());
  const auto h = static_cast<float>(screenHeight());
  // Integer division: a width of 800 gives -266, so depths lie between 0 and -266.
  const auto nearest = static_cast<float>(-(screenWidth() / 3));
  Skin* skin = findSkin(u"snowFlake:0");
  for (std::int32_t i = 0; i < count; ++i) {
    Snowflake& f = flake(i);
    f.phase = TWO_PI * localRandomFraction();
    f.depth = localRandomFraction() * nearest;
    f.baseY = -scale * h / 2.0f + scale * h * localRandomFraction();
    f.baseX = -scale * w / 2.0f + scale * w * localRandomFraction();
    f.setSkin(skin);
    f.setScale2D(FLAKE_SCALE);
    f.bSkipVisibility = true;
  }
}

Snowfall::~Snowfall() = default;

void Snowfall::tick(double, double dt) {
  const float w = scale * static_cast<float>(screenWidth());
  const float h = scale * static_cast<float>(screenHeight());
  const float cx = camera->position.x;
  const float cy = camera->position.y;
  const float step = static_cast<float>(dt);
  for (std::int32_t i = 0; i < count; ++i) {
    Snowflake& f = flake(i);
    // The wrap comes before the move: for one frame a flake may lie a step below the field.
    if (f.baseX < cx - 0.5f * w) f.baseX += w;
    // A flake shifts by one field width per tick, so after a camera jump of several widths it
    // takes several ticks to catch up.
    if (f.baseX > cx + 0.5f * w) f.baseX -= w;
    if (f.baseY < cy - 0.5f * h) f.baseY += h;
    if (f.baseY > cy + 0.5f * h) f.baseY -= h;
    // Keeping the phase within one turn stops it from losing float precision as time goes on.
    f.phase = std::fmod(f.phase + PHASE_SPEED * step, TWO_PI);
    f.baseY -= FALL_SPEED * step;
    f.position = Vector3f(f.baseX + SWAY * std::cos(f.phase), f.baseY, f.depth);
    f.rotation = Vector3f(f.phase, f.phase, 0.0f);
    f.updateXformOf(Renderable::XFORM_POSITION | Renderable::XFORM_LINEAR);
  }
}

void Snowfall::render() {
  for (std::int32_t i = 0; i < count; ++i) flake(i).render();
}
