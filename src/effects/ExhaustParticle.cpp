/*
 * Sets the skin once, so that recycling a particle never looks it up again.
 */
#include "effects/ExhaustParticle.h"

#include "render/NamedResources.h"

ExhaustParticle::ExhaustParticle() {
  bSkipVisibility = true;
  pSkin = findSkin(u"exhaust:0");
}
