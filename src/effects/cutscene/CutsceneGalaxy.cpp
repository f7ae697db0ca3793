/*
 * Shows one fixed picture and lets tick add short-lived glints beside it as further children, with
 * nextGlintTime carrying the schedule from frame to frame.
 */
#include "effects/cutscene/CutsceneGalaxy.h"

#include "core/LocalRandom.h"
#include "effects/cutscene/CutsceneGlint.h"
#include "render/NamedResources.h"
#include "render/Renderable.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

CutsceneGalaxy::CutsceneGalaxy() {
  auto* picture = new Renderable;
  picture->setSkin(findSkin(u"galaxy:0"));
  picture->updateXform();
  addChild(picture);
}

void CutsceneGalaxy::tick(double time, double dt) {
  XafBase::tick(time, dt);
  if (time <= nextGlintTime) return;
  if (nextGlintTime != 0.0) {
    const XafGraphics* graphics = xaf ? xaf->pXafGraphics : nullptr;
    const float width = static_cast<float>(graphics ? graphics->screenWidth : 800);
    const float height = static_cast<float>(graphics ? graphics->screenHeight : 480);
    const float r1 = localRandomFraction();
    const float r2 = localRandomFraction();
    // Maps fractions from 0 to 1 onto -0.9 to 0.9 of the half-extent: at the fallback width of
    // 800, x runs from -360 to 360.
    addChild(new CutsceneGlint((1.8f * r2 - 0.9f) * width * 0.5f, (1.8f * r1 - 0.9f) * height * 0.5f, 0.0f));
  }
  nextGlintTime = time + 0.9 * localRandomFraction() + 0.1;
}
