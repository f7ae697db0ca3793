/*
 * Drives body and wings from one phase that runs from 0 to 1 each second, so bob, squash and
 * flapping stay in step.
 */
#include "effects/cutscene/CutsceneBossChicken.h"

#include <cmath>
#include <numbers>

#include "core/LocalRandom.h"
#include "effects/cutscene/CutsceneFrames.h"
#include "render/NamedResources.h"

namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;
constexpr float BOB_HEIGHT = 4.0f;
constexpr float SQUASH = 32.0f;  // 1 / the largest change of width

}  // namespace

CutsceneBossChicken::CutsceneBossChicken() {
  setSkin(findSkin(u"introBoss:0"));
  phase = localRandomFraction();
  wingFrames = findTexture(u"chickenWings");
}

void CutsceneBossChicken::tick(double time, double dt) {
  XafBase::tick(time, dt);
  phase = std::fmod(static_cast<float>(phase + dt), 1.0f);
  const float tri = cutscenePingPong(phase);
  const auto n = cutsceneFrameCount(wingFrames);
  const auto frame = static_cast<std::int32_t>(static_cast<float>(n - 1) * 2.0f * tri);

  const float c = std::cos(TWO_PI * phase);
  position = home + Vector3f(0.0f, -BOB_HEIGHT * c, 0.0f);
  // Width is multiplied by k and height divided by it, so their product stays size². At phase 0,
  // the lowest point of the bob, k is 1.03125; half a second later it is 0.96875.
  const float k = 1.0f + c / SQUASH;
  scale = Vector3f(size * k, size / k, 1.0f);
  updateXformOf(XFORM_POSITION | XFORM_LINEAR);

  // Without a frame the wings keep the skin they had.
  if (Skin* skin = cutsceneFrame(wingFrames, frame)) wings.pSkin = skin;
  // The wings are a member and not a child, so the body's transform is copied to them by hand,
  // after it is final.
  wings.position = position;
  wings.rotation = rotation;
  wings.scale = scale;
  wings.updateXformOf(XFORM_POSITION | XFORM_LINEAR);
}

void CutsceneBossChicken::render() {
  if (bHidden) return;
  wings.render();
  Renderable::render();
}
