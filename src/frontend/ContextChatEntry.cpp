#include "frontend/ContextChatEntry.h"

#include "core/ClientSideScope.h"
#include "frontend/DialogFrame.h"
#include "frontend/TextEntryItem.h"
#include "generated/TextKey.h"
#include "platform/InputTypes.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"
#include "runtime/XafInput.h"
#include "session/MyRootObject.h"
#include "session/PlayerInfo.h"

namespace {

// The characters Return and Escape type.
constexpr char16_t RETURN_CHARACTER = 13;
constexpr char16_t ESCAPE_CHARACTER = 27;

}  // namespace

// Registered by the ID the root makes it by: not one of the engine's named classes.
XAF_REGISTER_GAME_CLASS(ContextChatEntry, Context, MyRootObject::CHAT_ENTRY_CLASS_ID)

ContextChatEntry::ContextChatEntry() {
  // The chat key opens the line as it is let go: what it typed is not part of the line.
  xaf->pXafInput->forgetTyping();
  const std::int32_t halfWidth = xaf->pXafGraphics->screenWidth / 2;
  const std::int32_t halfHeight = xaf->pXafGraphics->screenHeight / 2;
  addChild(new DialogFrame(0.0f, static_cast<float>(-halfHeight), 0.0f,
                           static_cast<float>(xaf->pXafGraphics->screenWidth - FRAME_MARGIN),
                           static_cast<float>(FRAME_HEIGHT), false, UString()));
  auto* field =
      new TextEntryItem(static_cast<float>(FIELD_X), static_cast<float>(FIELD_RISE - halfHeight), 0.0f, &chatText,
                        MAX_CHAT_LENGTH, UString(xaf->pLanguage->getText(SENDCHATMESSAGE)), UString());
  field->setWidth(halfWidth);
  // It takes typing wherever the pointer is.
  field->bForceHighlight = true;
  addChild(field);
}

void ContextChatEntry::tickContents(double time, double dt) {
  XafInput& keys = *xaf->pXafInput;
  if (endingKey == 0) {
    Context::tickContents(time, dt);
    // The keypad's Enter types Return's character too, as an extended key.
    if (keys.typedChar == RETURN_CHARACTER && !keys.bTypedCharExtended) {
      auto* root = xafCast<MyRootObject>(SessionRoot::current());
      if (ClientSideScope side; side.runs() && root && !chatText.empty())
        if (PlayerInfo* local = root->findLocalPlayerInfo()) local->sendChatMessage(chatText);
      endingKey = platform::DIK_RETURN;
    } else if (keys.typedChar == ESCAPE_CHARACTER) {
      endingKey = platform::DIK_ESCAPE;
    }
  }
  if (endingKey != 0 && !keys.isKeyDown(endingKey)) bFinished = true;
}
