#include "effects/BackgroundStarfieldContext.h"

#include "effects/Starfield.h"
#include "render/BlenderCamera.h"
#include "render/ScreenRegistry.h"

namespace {

Context* makeBackground() { return new BackgroundStarfieldContext; }
const ScreenRegistry::Filler background(ScreenRegistry::BACKGROUND, &makeBackground);

}  // namespace

BackgroundStarfieldContext::BackgroundStarfieldContext() { addChild(new Starfield(false)); }

void BackgroundStarfieldContext::tickContents(double time, double dt) {
  ContextBlender::tickContents(time, dt);
  // The context places the camera from its home right after this.
  getBlenderCamera()->home.y += DRIFT_SPEED * static_cast<float>(dt);
}
