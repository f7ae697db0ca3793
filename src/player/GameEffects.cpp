#include "player/GameEffects.h"

#include "core/ErrorManager.h"
#include "core/TextFormat.h"

namespace {

GameEffects*& filled() {
  static GameEffects* effects = nullptr;
  return effects;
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
