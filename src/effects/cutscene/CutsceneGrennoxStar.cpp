/*
 * Composes the station from three member Renderables that are not children, so transform, colour
 * and drawing are passed on to them by hand. Scenes change dishOffset and charge, and tick carries
 * the results over to the dish. The static helpers set up a station with its sign; the sign is a
 * separate actor, which the scene has to place itself.
 */
#include "effects/cutscene/CutsceneGrennoxStar.h"

#include <cmath>

#include "effects/cutscene/ContextCutscene.h"
#include "render/NamedResources.h"
#include "render/Texture.h"

namespace {

constexpr UColor UNCHARGED{0xffffffffu};
constexpr UColor CHARGED{0xffff00ffu};
constexpr std::int32_t FIRST_STAGE_SKIN = 2;
constexpr float SIGN_BOB = 4.0f;

}  // namespace

const Vector3f CutsceneGrennoxStar::DISH_HOME(46.0f, 24.0f, 0.0f);

CutsceneGrennoxStar::CutsceneGrennoxStar(std::int32_t stage) {
  // Value, start and target all agree, so the dish rests until a scene sets a target.
  dishOffset.value = dishOffset.from = dishOffset.to = DISH_HOME;
  charge.set(0.0f);
  body.setSkin(findSkin(u"introGrennox:0"));
  dish.setSkin(findSkin(u"introGrennox:1"));
  Texture* art = findTexture(u"introGrennox");
  // Skins 0 and 1 are the body and the dish, so stage 0 takes skin 2. A stage beyond the texture's
  // skins leaves the overlay without one.
  const std::int32_t skin = stage + FIRST_STAGE_SKIN;
  if (skin >= 0 && static_cast<std::size_t>(skin) < art->skins.size())
    stageOverlay.setSkin(art->skins[static_cast<std::size_t>(skin)].get());
  dish.position = dishOffset.value;
  dish.markXformChanged(XFORM_POSITION);
  updateXform();
}

void CutsceneGrennoxStar::updateXform() {
  // Comes first, because the parts take over the finished xform.
  Renderable::updateXform();
  body.setPostXform(xform);
  stageOverlay.setPostXform(xform);
  dish.setPostXform(xform);
}

void CutsceneGrennoxStar::tick(double time, double dt) {
  XafBase::tick(time, dt);
  dishOffset.tick(time, dt);
  dish.setPosition(dishOffset.value);
  charge.tick(time, dt);
  dish.color.setLerp(UNCHARGED, CHARGED, charge.value);
  // The parts fade with the station.
  const std::uint32_t alpha = std::uint32_t(color.getAlpha()) << 24;
  // Must follow the charge tint, which sets the dish's whole colour: with a station alpha of 0x80,
  // 0xffff00ff becomes 0x80ff00ff.
  for (Renderable* part : {&body, &stageOverlay, &dish}) part->color = UColor((part->color.argb & 0x00ffffffu) | alpha);
}

void CutsceneGrennoxStar::render() {
  if (bHidden) return;
  body.render();
  dish.render();
  stageOverlay.render();
}

CutsceneGrennoxStar* CutsceneGrennoxStar::addWithSign(XafBase& layer, float x, Renderable*& sign) {
  auto* station = new CutsceneGrennoxStar(0);
  station->setPosition(x, 0.0f, 0.0f);
  station->setScale(-1.0f, 1.0f, 1.0f);
  layer.addChild(station);
  sign = new Renderable;
  sign->setSkin(findSkin(u"underConstruction:0"));
  layer.addChild(sign);
  return station;
}

Vector3f CutsceneGrennoxStar::signPosition(float x, double time) {
  const auto middle = static_cast<float>(-ContextCutscene::screenHalfHeight() / 2);
  return Vector3f(x, SIGN_BOB * std::cos(static_cast<float>(time)) + middle, 0.0f);
}
