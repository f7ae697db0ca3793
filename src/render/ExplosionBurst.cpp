/*
 * Forwards its arguments to SpriteBurst, adding a texture looked up by name.
 */
#include "render/ExplosionBurst.h"

#include "render/NamedResources.h"

// The lookup runs at each construction; its result goes between colour and rateMin.
ExplosionBurst::ExplosionBurst(std::int32_t count, float x, float y, float z, float distMin, float distMax,
                               float angleCentre, float angleSpread, float scaleMin, float scaleMax, UColor colour,
                               double rateMin, double rateMax)
    : SpriteBurst(count, x, y, z, distMin, distMax, angleCentre, angleSpread, scaleMin, scaleMax, colour,
                  findTexture(u"explosion"), rateMin, rateMax) {}
