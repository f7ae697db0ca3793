/*
 * Sets up the skin once; respawn later supplies placement, scale and peak alpha.
 */
#include "effects/ExhaustSpaceshipParticle.h"

#include "render/NamedResources.h"

ExhaustSpaceshipParticle::ExhaustSpaceshipParticle() {
  bSkipVisibility = true;
  pSkin = findSkin(u"circleBlur:4");
}
