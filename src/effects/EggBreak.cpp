/*
 * Runs a one-shot animation by turning accumulated progress into a frame index.
 */
#include "effects/EggBreak.h"

#include <algorithm>

#include "core/LocalRandom.h"
#include "render/NamedResources.h"
#include "render/Texture.h"

EggBreak::EggBreak(const Vector3f& position) : frames(findTexture(u"eggBreak")) {
  speed = 0.75f + 0.75f * localRandomFraction();
  setPosition(position);
}

void EggBreak::tick(double /*time*/, double dt) {
  progress += speed * static_cast<float>(dt);
  const auto count = static_cast<std::int32_t>(frames->skins.size());
  // With 9 skins, progress 0.5 gives 8 × 0.5 = frame 4. The clamp keeps an overshooting last tick
  // on frame 8.
  const auto frame = static_cast<std::int32_t>(static_cast<float>(count - 1) * std::clamp(progress, 0.0f, 1.0f));
  // A texture without skins fails this test, so nothing is indexed.
  if (frame >= 0 && frame < count) setSkin(frames->skins[static_cast<std::size_t>(frame)].get());
  if (progress >= 1.0f) bDeleted = true;
}
