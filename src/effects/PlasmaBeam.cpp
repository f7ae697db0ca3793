/*
 * Shapes a BeamStrip into an evenly turning beam without random draws of its own, and switches
 * between two textures by the locked flag.
 */
#include "effects/PlasmaBeam.h"

#include <cmath>

#include "render/NamedResources.h"
#include "render/Quad.h"

namespace {

constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 6.2831855f;

}  // namespace

PlasmaBeam::PlasmaBeam()
    : BeamStrip(findTexture(u"plasmaSmooth"), POINT_COUNT),
      smoothTexture(strip->pTexture),
      noiseTexture(findTexture(u"plasmaNoise")) {
  for (std::int32_t i = 0; i < POINT_COUNT; ++i) {
    // Neighbouring points are 1/15 of a turn apart, and all turn twice per second.
    points[i].phase = TWO_PI * static_cast<float>(i) / 15.0f;
    points[i].speed = 2.0f * TWO_PI;
  }
}

void PlasmaBeam::setShape(float length, float, bool locked) {
  // Set before the early return, so a lock change shows even at an unchanged length.
  strip->pTexture = locked ? noiseTexture : smoothTexture;
  if (isShaped() && length == strip->width) return;
  for (std::int32_t i = 0; i < POINT_COUNT; ++i) {
    points[i].radius = length / 16.0f * std::sin(PI * pointParameter(i));
    points[i].offset = 0.0f;
  }
  layout(length);
}

void PlasmaBeam::tick(double time, double dt) {
  if (bHidden || !isShaped()) return;
  // The fraction repeats every half second: time 1.3 gives 0.6.
  writeVertices(dt, static_cast<float>(std::fmod(2.0 * time, 1.0)), false);
}
