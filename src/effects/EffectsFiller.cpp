#include "effects/EffectsFiller.h"

#include "core/ErrorManager.h"
#include "effects/Messenger.h"
#include "effects/SpeechBubble.h"

namespace {

EffectsFiller effects;
const GameEffects::Filler filler(&effects);

}  // namespace

XafBase* EffectsFiller::makeMessenger(FontQuad* font, const Vector3f& position, bool bAnimated, bool bRemoveWhenEmpty) {
  auto* messenger = new Messenger;
  messenger->pFont = font;
  messenger->position = position;
  messenger->bAnimated = bAnimated;
  messenger->bRemoveWhenEmpty = bRemoveWhenEmpty;
  return messenger;
}

void EffectsFiller::setMessengerText(XafBase& messenger, const UString& text, double seconds) {
  auto* line = dynamic_cast<Messenger*>(&messenger);
  XAF_ASSERT(line != nullptr);
  line->setText(text, seconds);
}

Renderable* EffectsFiller::makeSpeechBubble(std::int32_t style, bool bRemoveWhenDone) {
  auto* bubble = new SpeechBubble(style);
  bubble->bRemoveWhenDone = bRemoveWhenDone;
  return bubble;
}

void EffectsFiller::setSpeechBubbleText(Renderable& bubble, const UString& text, double seconds) {
  auto* speech = dynamic_cast<SpeechBubble*>(&bubble);
  XAF_ASSERT(speech != nullptr);
  speech->setText(0.0f, text, seconds);
}
