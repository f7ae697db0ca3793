/*
 * Builds a flare from one of two sprite sources, chosen by size, then shrinks it with random
 * jitter on every tick until it is marked deleted.
 */
#include "render/Flare.h"

#include <algorithm>

#include "core/ErrorManager.h"
#include "core/LocalRandom.h"
#include "render/NamedResources.h"
#include "render/Texture.h"

Flare::Flare(float x, float y, float z, UColor colour, float size, std::int32_t frameIndex, double rate)
    : size(size), rate(rate) {
  if (size <= 2.0f) {
    Texture* frames = findTexture(u"flareSmall");
    XAF_ASSERT(frameIndex >= 0 && frameIndex < static_cast<std::int32_t>(frames->skins.size()));
    pSkin = frames->skins[frameIndex].get();
  } else {
    pSkin = findSkin(u"flareBig:0");
    // The parameter hides the member of the same name, hence this->; a size of 3 becomes a
    // starting scale of 1.5.
    this->size = size / 2.0f;
  }
  setPosition(x, y, z);
  color = colour;
}

void Flare::tick(double, double dt) {
  progress = static_cast<float>(progress + rate * dt);
  const float t = std::clamp(progress, 0.0f, 1.0f);
  const float r = localRandomFraction();
  setScale2D((0.75f + 0.5f * r) * size * (1.0f - t));
  if (progress > 1.0f) bDeleted = true;
}
