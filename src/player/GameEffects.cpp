#include "player/GameEffects.h"

#include "core/ErrorManager.h"
#include "core/TextFormat.h"

namespace {

GameEffects*& filled() {
  static GameEffects* effects = nullptr;
  return effects;
}

// An entry the filling object does not provide.
[[noreturn]] void notProvided(const char16_t* entry) {
  ErrorManager::error(u"The game's effects do not provide %s.", entry);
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

void GameEffects::showBonusPopup(PlayerRecord&, UColor, const UString&, const UString&) {
  notProvided(u"showBonusPopup");
}

void GameEffects::addSystemMessage(NetRole&, const UString&) { notProvided(u"addSystemMessage"); }

XafBase* GameEffects::makeMessenger(FontQuad*, const Vector3f&, bool, bool) { notProvided(u"makeMessenger"); }

void GameEffects::setMessengerText(XafBase&, const UString&, double) { notProvided(u"setMessengerText"); }

Renderable* GameEffects::makeSpeechBubble(std::int32_t, bool) { notProvided(u"makeSpeechBubble"); }

void GameEffects::setSpeechBubbleText(Renderable&, const UString&, double) { notProvided(u"setSpeechBubbleText"); }
