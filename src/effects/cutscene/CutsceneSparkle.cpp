/*
 * Starts a flare at scale 0 and leaves its ageing and scaling to the step it shares with
 * CutsceneGlint.
 */
#include "effects/cutscene/CutsceneSparkle.h"

#include "effects/cutscene/CutsceneGlint.h"
#include "render/NamedResources.h"

CutsceneSparkle::CutsceneSparkle(float x, float y, float z) {
  setSkin(findSkin(u"flareSmall:2"));
  setPosition(x, y, z);
  setScale(0.0f, 0.0f, 1.0f);
  updateXform();
}

void CutsceneSparkle::tick(double, double dt) { CutsceneGlint::advance(*this, age, rate, dt); }
