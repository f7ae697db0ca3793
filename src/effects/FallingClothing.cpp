/*
 * Throws a sprite with random velocity and spin, then integrates its fall until it has left the
 * screen.
 */
#include "effects/FallingClothing.h"

#include "core/LocalRandom.h"
#include "core/MathUtils.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

FallingClothing::FallingClothing(Skin& skin, const Vector3f& position) {
  velocity.y = 128.0f + 128.0f * localRandomFraction();
  velocity.x = 512.0f * localRandomFraction() - 256.0f;
  const float sign = (localRandom() & 1u) ? 1.0f : -1.0f;
  spinSpeed = sign * (FULL_TURN + FULL_TURN * localRandomFraction());
  setPlacement(&skin, &position, nullptr, nullptr);
}

void FallingClothing::tick(double /*time*/, double dt) {
  const auto step = static_cast<float>(dt);
  spinAngle += spinSpeed * step;
  velocity.y -= GRAVITY * step;
  position += velocity * step;
  rotation = Vector3f(0.0f, 0.0f, spinAngle);
  updateXformOf(XFORM_POSITION | XFORM_LINEAR);
  // Without graphics the height counts as 0, so the limit below becomes y < 0.
  const std::int32_t height = xaf && xaf->pXafGraphics ? xaf->pXafGraphics->screenHeight : 0;
  // With height 1080 the limit is -540. The visibility test keeps a large piece alive while part
  // of it still shows.
  if (position.y < static_cast<float>(-(height / 2)) && !bVisible) bDeleted = true;
}
