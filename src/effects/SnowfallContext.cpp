/*
 * Registers a factory for the SNOWFALL screen through a static object; the layer it makes owns one
 * snowfall.
 */
#include "effects/SnowfallContext.h"

#include "effects/Snowfall.h"
#include "render/ScreenRegistry.h"

namespace {

Context* makeSnowfall() { return new SnowfallContext; }
const ScreenRegistry::Filler snowfallLayer(ScreenRegistry::SNOWFALL, &makeSnowfall);

}  // namespace

SnowfallContext::SnowfallContext() : snowfall(new Snowfall(pCamera, 1.0f)) { addChild(snowfall); }
