#pragma once
// The galaxy picture of the map scenes ("galaxy:0" at the origin) with glints twinkling at random
// within 90 % of the screen's half-extents: none on the first tick, then one every 0.1 to 1.0 s,
// never two in one tick.

#include "core/XafBase.h"

class CutsceneGalaxy : public XafBase {
 public:
  // The picture as the first child.
  CutsceneGalaxy();

  // The children; then, once time passes nextGlintTime, a glint (except on the very first check)
  // and the time of the next one.
  void tick(double time, double dt) override;

  double nextGlintTime = 0.0;
};
