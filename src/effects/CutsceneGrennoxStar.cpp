/*
 * Draws a body, a dish and a stage overlay as one object. The parts are members rather than
 * children, so updateXform hands each of them this object's transform and render draws them in
 * turn, the overlay on top. tick advances two animated values, which move the dish and tint it.
 */
#include "effects/CutsceneGrennoxStar.h"

#include "render/NamedResources.h"
#include "render/Texture.h"

namespace {

const Vector3f DISH_HOME(46.0f, 24.0f, 0.0f);
constexpr UColor UNCHARGED{0xffffffffu};
constexpr UColor CHARGED{0xffff00ffu};
constexpr std::int32_t FIRST_STAGE_SKIN = 2;

}  // namespace

CutsceneGrennoxStar::CutsceneGrennoxStar(std::int32_t stage) {
  dishOffset.value = dishOffset.from = dishOffset.to = DISH_HOME;
  charge.set(0.0f);
  body.setSkin(findSkin(u"introGrennox:0"));
  dish.setSkin(findSkin(u"introGrennox:1"));
  Texture* art = findTexture(u"introGrennox");
  const std::int32_t skin = stage + FIRST_STAGE_SKIN;
  // Stage 0 picks skin 2. A stage whose index falls outside the texture's skins leaves the
  // overlay's skin unset.
  if (skin >= 0 && static_cast<std::size_t>(skin) < art->skins.size())
    stageOverlay.setSkin(art->skins[static_cast<std::size_t>(skin)].get());
  dish.position = dishOffset.value;
  updateXform();
}

void CutsceneGrennoxStar::updateXform() {
  Renderable::updateXform();
  body.setPostXform(xform);
  stageOverlay.setPostXform(xform);
  dish.setPostXform(xform);
}

void CutsceneGrennoxStar::tick(double time, double dt) {
  XafBase::tick(time, dt);
  dishOffset.tick(time, dt);
  dish.position = dishOffset.value;
  dish.updateXform();
  charge.tick(time, dt);
  dish.color.setLerp(UNCHARGED, CHARGED, charge.value);
}

void CutsceneGrennoxStar::render() {
  if (bHidden) return;
  body.render();
  dish.render();
  stageOverlay.render();
}
