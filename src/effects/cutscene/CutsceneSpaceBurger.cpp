/*
 * Swaps two pictures by hiding one of them on each tick, and hands the burger's transform to both
 * whenever it is rebuilt.
 */
#include "effects/cutscene/CutsceneSpaceBurger.h"

#include <cmath>

#include "render/NamedResources.h"

CutsceneSpaceBurger::CutsceneSpaceBurger() {
  first.setSkin(findSkin(u"spaceBurger:0"));
  second.setSkin(findSkin(u"spaceBurger:1"));
  updateXform();
}

void CutsceneSpaceBurger::updateXform() {
  Renderable::updateXform();
  first.setPostXform(xform);
  second.setPostXform(xform);
}

void CutsceneSpaceBurger::tick(double time, double dt) {
  XafBase::tick(time, dt);
  // At time 5.0 the span is floor(2.5) = 2, which is even, so the second picture shows.
  const bool bOdd = static_cast<long long>(std::floor(time / 2.0)) % 2 != 0;
  first.bHidden = !bOdd;
  second.bHidden = bOdd;
}

void CutsceneSpaceBurger::render() {
  if (bHidden) return;
  first.render();
  second.render();
}
