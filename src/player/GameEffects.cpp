#include "player/GameEffects.h"

#include "core/ErrorManager.h"
#include "core/TextFormat.h"

namespace {

GameEffects*& filled() {
  static GameEffects* effects = nullptr;
  return effects;
}

GameEffects::HudBarMaker& hudBarMaker() {
  static GameEffects::HudBarMaker maker = nullptr;
  return maker;
}

}  // namespace

GameEffects* GameEffects::install(GameEffects* effects) {
  GameEffects* previous = filled();
  filled() = effects;
  return previous;
}

GameEffects& GameEffects::get(const char16_t* entry) {
  if (!filled()) ErrorManager::error(u"Nothing provides the game's effects (%s).", entry);
  return *filled();
}

GameEffects::HudBarMaker GameEffects::fillHudBar(HudBarMaker maker) {
  HudBarMaker previous = hudBarMaker();
  hudBarMaker() = maker;
  return previous;
}

HudBar* GameEffects::makeHudBar(Texture* texture, std::int32_t backgroundSkin, std::int32_t fillSkin) {
  if (!hudBarMaker()) ErrorManager::error(u"Nothing provides the game's effects (%s).", u"makeHudBar");
  return hudBarMaker()(texture, backgroundSkin, fillSkin);
}
