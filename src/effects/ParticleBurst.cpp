/*
 * Creates all the particles at construction, with a separate fan draw for each one's distance and
 * angle; afterwards they move as children.
 */
#include "effects/ParticleBurst.h"

#include "effects/Particle.h"

ParticleBurst::ParticleBurst(std::int32_t count, const Vector3f& position, float distanceMin, float distanceMax,
                             float direction, float spread, UColor colour, double rate) {
  for (std::int32_t i = 0; i < count; ++i) {
    const FanDraw fan = drawFan(distanceMin, distanceMax, direction, spread);
    addChild(new Particle(position, fan.distance, fan.angle, colour, rate));
  }
}
