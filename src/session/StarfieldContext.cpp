/*
 * Scrolls and fades the star background. setSpeed only sends a StarfieldSetSpeedRpc; its body,
 * local_setSpeed, gives two interpolators new targets, and tickContents moves them on and adds the
 * velocity to the camera's home. ClientSideScope guards both the building of the hyperspace layer
 * and all movement, so hyperspaceLayer can be null and is tested before use.
 */
#include "session/StarfieldContext.h"

#include <cmath>

#include "core/ClientSideScope.h"
#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/ResourceManager.h"
#include "net/NetRole.h"
#include "player/GameEffects.h"
#include "player/SessionRoot.h"
#include "render/BlenderCamera.h"
#include "render/Global.h"
#include "render/NamedResources.h"
#include "render/Renderable.h"
#include "render/Skin.h"
#include "runtime/GameConfiguration.h"
#include "runtime/Xaf.h"
#include "runtime/XafInput.h"
#include "session/StarfieldContextCalls.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(StarfieldContext, ContextBlender, 0x1cef93a5)

namespace {

constexpr std::int32_t KEY_F3 = 61;
constexpr float FADE_SPEED = 0.25f;  // every change takes 4 seconds
constexpr std::int32_t CURVE_LINEAR = 1;

Renderable* makeLayer(bool bHyperspace, const char16_t* skinName) {
  Renderable* layer = GameEffects::get(u"makeStarfield").makeStarfield(bHyperspace);
  layer->setSkin(findSkin(skinName));
  return layer;
}

void setAlpha(Renderable& layer, std::uint32_t alpha) {
  // Replaces the top byte and keeps the colour: 0xff102030 with alpha 0x80 becomes 0x80102030.
  // Alpha must not exceed 255, as higher bits are shifted out and 256 would give 0.
  layer.color.argb = (layer.color.argb & 0x00ffffffu) | (alpha << 24);
}

}  // namespace

StarfieldContext::StarfieldContext()
    : hyperspaceAmount(CURVE_LINEAR, FADE_SPEED, true, false), velocity(CURVE_LINEAR, FADE_SPEED) {
  // The blender camera starts at (0, 0, -W/2), which is also its home: one unit is one logical
  // pixel at depth 0.
  addChild(makeLayer(false, u"starfield:0"));
  if (ClientSideScope side; side.runs()) {
    // The detail level is read only here, so changing it later neither adds nor removes the layer.
    if (global && global->gameConfiguration->detail >= 1) {
      hyperspaceLayer = makeLayer(true, u"starfieldHyperspace:0");
      // Held by pointer: a peer's call may not delete it with the starfield's other children.
      hyperspaceLayer->bPinned = true;
      addChild(hyperspaceLayer);
      setAlpha(*hyperspaceLayer, 0);
    }
  }
}

StarfieldContext::~StarfieldContext() = default;

void StarfieldContext::setSpeed(const Vector3f& newVelocity, bool bHyperspace) {
  StarfieldSetSpeedRpc(this, newVelocity, bHyperspace).send();
}

void StarfieldContext::setSpeedOf(ContextBlender* starfield, const Vector3f& newVelocity, bool bHyperspace) {
  auto* stars = xafCast<StarfieldContext>(starfield);
  if (!stars) {
    SessionRoot::printLine(u"StarfieldContext::setSpeedOf", u"No starfield: the speed change is skipped.");
    return;
  }
  stars->setSpeed(newVelocity, bHyperspace);
}

void StarfieldContext::local_setSpeed(const Vector3f& newVelocity, bool bHyperspace) {
  velocity.setTarget(newVelocity.x, newVelocity.y, newVelocity.z);
  hyperspaceAmount.setTarget(bHyperspace ? 1.0f : 0.0f, 0.0f);
}

void StarfieldContext::tickContents(double time, double dt) {
  // Runs before the role check, so the base class ticks on the server too.
  XafBase::tick(time, dt);
  ClientSideScope side;
  if (!side.runs()) return;
  velocity.tick(time, dt);
  if (hyperspaceLayer) {
    hyperspaceAmount.tick(time, dt);
    // Truncates, so 0.5 gives 127 and 1.0 gives 255; the amount has to stay within 0 to 1.
    setAlpha(*hyperspaceLayer, static_cast<std::uint32_t>(hyperspaceAmount.value * 255.0f));
  }
  Vector3f& home = getBlenderCamera()->home;
  const auto step = static_cast<float>(dt);
  home.x += step * velocity.value.x;
  home.y += step * velocity.value.y;
  home.z += step * velocity.value.z;
  // Subtracting keeps the overshoot, so 763 becomes 1 and the repeating image does not jump. Once
  // is enough while a single step is shorter than WRAP_HEIGHT.
  if (home.y > WRAP_HEIGHT) home.y -= WRAP_HEIGHT;
}

void StarfieldContext::renderContents() {
  NetRole* role = THEROLE;
  const bool bServer = role && role->isServerRole();
  // Without an xaf object this counts as a release build, so the stars are drawn.
  const bool bRelease = !xaf || xaf->bRelease;
  const bool bStarsShown = xaf && xaf->pXafInput && xaf->pXafInput->isKeyDown(KEY_F3);
  if (bServer || bRelease || bStarsShown) {
    XafBase::render();
    return;
  }
  drawFilledRect(pCamera->getViewRect(0.0f), UColor(DEBUG_FILL));
}
