#pragma once
// What fills the game's effects seam in the program: the message lines and speech bubbles that
// game code shows are made and driven here. It is installed at start-up; the seam's other entries
// are not built yet and end the program naming the entry, as the empty seam does.

#include "player/GameEffects.h"

class EffectsProvider : public GameEffects {
 public:
  void showBonusPopup(PlayerRecord& player, UColor colour, const UString& name, const UString& line) override;
  void addSystemMessage(NetRole& client, const UString& text) override;

  // A Messenger with the four fields set.
  XafBase* makeMessenger(FontQuad* font, const Vector3f& position, bool bAnimated, bool bRemoveWhenEmpty) override;
  // Messenger::setText; the object must be one makeMessenger made.
  void setMessengerText(XafBase& messenger, const UString& text, double seconds) override;
  // A SpeechBubble of the style with bRemoveWhenDone set as asked.
  Renderable* makeSpeechBubble(std::int32_t style, bool bRemoveWhenDone) override;
  // SpeechBubble::setText with the default width; the object must be one makeSpeechBubble made.
  void setSpeechBubbleText(Renderable& bubble, const UString& text, double seconds) override;
};
