/*
 * Makes messengers and speech bubbles and passes later text to them, casting the base reference
 * back to the concrete class first. The bonus popup and system message entries go to notProvided
 * instead, which ends the program with the entry's name.
 */
#include "effects/EffectsProvider.h"

#include "core/ErrorManager.h"
#include "effects/Messenger.h"
#include "effects/SpeechBubble.h"

namespace {

// Must stay above the filler, which takes its address during initialisation.
EffectsProvider provider;
const GameEffects::Filler filler(&provider);

// An entry whose effect is not built yet: the program ends as it would with nothing in the seam.
[[noreturn]] void notProvided(const char16_t* entry) {
  // Because of [[noreturn]], coming back from this call would be undefined behaviour, so
  // ErrorManager::error must not return.
  ErrorManager::error(u"Nothing provides the game's effects (%s).", entry);
}

}  // namespace

void EffectsProvider::showBonusPopup(PlayerRecord&, UColor, const UString&, const UString&) {
  notProvided(u"showBonusPopup");
}

void EffectsProvider::addSystemMessage(NetRole&, const UString&) { notProvided(u"addSystemMessage"); }

XafBase* EffectsProvider::makeMessenger(FontQuad* font, const Vector3f& position, bool bAnimated,
                                        bool bRemoveWhenEmpty) {
  auto* messenger = new Messenger;
  messenger->pFont = font;
  messenger->position = position;
  messenger->bAnimated = bAnimated;
  messenger->bRemoveWhenEmpty = bRemoveWhenEmpty;
  return messenger;
}

void EffectsProvider::setMessengerText(XafBase& messenger, const UString& text, double seconds) {
  auto* line = dynamic_cast<Messenger*>(&messenger);
  // Null here means the object is not a SpeechBubble's counterpart, a Messenger, and setText below
  // would have nothing to act on.
  XAF_ASSERT(line != nullptr);
  line->setText(text, seconds);
}

Renderable* EffectsProvider::makeSpeechBubble(std::int32_t style, bool bRemoveWhenDone) {
  auto* bubble = new SpeechBubble(style);
  bubble->bRemoveWhenDone = bRemoveWhenDone;
  return bubble;
}

void EffectsProvider::setSpeechBubbleText(Renderable& bubble, const UString& text, double seconds) {
  auto* speech = dynamic_cast<SpeechBubble*>(&bubble);
  XAF_ASSERT(speech != nullptr);
  speech->setText(0.0f, text, seconds);
}
