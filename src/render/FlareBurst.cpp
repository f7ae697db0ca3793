/*
 * The constructor settles the colours and the spark skin once and hands the sparks over as
 * children; from then on flare and sparks run separately, and the burst waits for whichever ends
 * last.
 */
#include "render/FlareBurst.h"

#include <algorithm>

#include "render/EffectBurst.h"
#include "render/NamedResources.h"
#include "render/SparkParticle.h"

namespace {

constexpr UColor DEFAULT_FLARE_COLOUR{0xffff4000};  // opaque orange
constexpr UColor WHITE{0xffffffff};

}  // namespace

FlareBurst::FlareBurst(std::int32_t count, float x, float y, float z, float distMin, float distMax, float angleCentre,
                       float angleSpread, UColor colour, float size, double rate)
    : size(size) {
  pSkin = findSkin(u"flareBig:0");
  setPosition(x, y, z);
  // The whole ARGB value is tested, so opaque black still counts as a colour of its own.
  const bool bDefaultColour = colour.argb == 0;
  Skin* sparkSkin = findSkin(bDefaultColour ? u"spark:1" : u"spark:0");
  const UColor sparkColour = bDefaultColour ? WHITE : colour;
  for (std::int32_t i = 0; i < count; ++i) {
    const EffectBurst::FanDraw fan = EffectBurst::drawFan(distMin, distMax, angleCentre, angleSpread);
    addChild(new SparkParticle(sparkSkin, x, y, z, fan.distance, fan.angle, sparkColour, rate));
  }
  color = bDefaultColour ? DEFAULT_FLARE_COLOUR : colour;
}

void FlareBurst::tick(double time, double dt) {
  XafBase::tick(time, dt);
  // At timeInState 0.125 t is 0.5 and the flare has half its size. The cap yields exactly 1.0f,
  // which the equality test below relies on.
  const float t = std::min(static_cast<float>(4.0 * timeInState), 1.0f);
  setScale2D(size * (1.0f - t));
  if (t == 1.0f && !firstChild) bDeleted = true;
}

void FlareBurst::render() {
  XafBase::render();
  Renderable::render();
}
