// The chat entry of a network game: opened by the chat key's release on a client, the line it
// takes, and what Return, Escape and the keypad's Enter do with it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/ContextChatEntry.h"
#include "net/NetRole.h"
#include "platform/InputTypes.h"
#include "render/Global.h"
#include "runtime/GameConfiguration.h"
#include "runtime/XafInput.h"
#include "session/MyRootObject.h"
#include "support/SessionHarness.h"

namespace {

using sessiontest::SessionHarness;

class ChatEntryTest : public SessionHarness {
 protected:
  ChatEntryTest() { options.gameType = NetRole::GAME_LAN; }

  void hold(int code, bool bDown) { input->keys[static_cast<std::size_t>(code)] = bDown ? 0x80 : 0; }
  void press(int code) {
    hold(code, true);
    frame();
    hold(code, false);
    frame();
  }
  // Each character typed in a frame of its own, as the window hands them out.
  void type(const std::u16string& characters) {
    for (char16_t c : characters) {
      xaf->pXafInput->charTyped(c);
      frame();
      xaf->pXafInput->clearTypedChar();
    }
  }
  ContextChatEntry* entryOn(NetRole& role) { return static_cast<ContextChatEntry*>(root(role)->chatEntry); }
  // The chat key's release opens the entry on the client.
  ContextChatEntry& open(Client& client) {
    press(global->gameConfiguration->keyChat);
    EXPECT_NE(nullptr, entryOn(client));
    return *entryOn(client);
  }
};

TEST_F(ChatEntryTest, TheChatKeysReleaseOpensAnEntryOnTheClientThatTakesTwentyFivePrintableCharacters) {
  Client& ann = join(u"Ann");
  frames(3);
  hold(global->gameConfiguration->keyChat, true);
  frame();
  EXPECT_EQ(nullptr, entryOn(ann)) << "the release opens it";
  hold(global->gameConfiguration->keyChat, false);
  frame();
  ASSERT_NE(nullptr, entryOn(ann));
  EXPECT_EQ(nullptr, root(server())->chatEntry) << "the server has no entry";

  struct Case {
    const char* name;
    std::u16string typed;
    std::u16string line;
  };
  const Case cases[] = {
      {"printable ASCII", u"Hi, all! 42?", u"Hi, all! 42?"},
      {"a backspace removes the last", u"abc\bd", u"abd"},
      {"accented, non-Latin, grave, tilde and control characters are refused", u"a\u00e9\u0416`~\t\rb", u"ab"},
      {"the 26th character is refused", u"abcdefghijklmnopqrstuvwxyz", u"abcdefghijklmnopqrstuvwxy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContextChatEntry& entry = *entryOn(ann);
    while (!entry.chatText.empty()) type(u"\b");
    type(c.typed);
    EXPECT_EQ(c.line, entry.chatText);
  }
}

TEST_F(ChatEntryTest, ReturnSendsTheLineAsShownOnlyWhenThereIsOne) {
  // One client: every client of the harness reads the one keyboard.
  Client& ann = join(u"Ann");
  frames(3);
  const int beeps = voicesOf(u"messageBeep");
  const std::size_t bubbles = effects.bubbleTexts.size();
  struct Case {
    const char* name;
    std::u16string typed;
    int key;  // released to end the entry
    std::vector<UString> relayed;
  };
  const Case cases[] = {
      {"Return on an empty line", u"", platform::DIK_RETURN, {}},
      {"Escape, whatever was typed", u"hello", platform::DIK_ESCAPE, {}},
      {"a line with a backspace", u"good gamez\b", platform::DIK_RETURN, {u"Ann: good game"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    effects.messages.clear();
    open(ann);
    type(c.typed);
    press(c.key);
    frames(12);
    EXPECT_EQ(nullptr, entryOn(ann)) << "closed";
    EXPECT_EQ(c.relayed, effects.messagesOf(ann));
  }
  EXPECT_EQ(beeps + 1, voicesOf(u"messageBeep")) << "a beep for the one line sent";
  ASSERT_LT(bubbles, effects.bubbleTexts.size());
  EXPECT_EQ(u"good game", effects.bubbleTexts.back().text);
  EXPECT_EQ(nullptr, root(server())->contextOverlay) << "the Escape that closed the entry opens no pause menu";
}

TEST_F(ChatEntryTest, TheKeypadsEnterDoesNothingAndASoloGameHasNoEntry) {
  Client& ann = join(u"Ann");
  frames(3);
  const std::size_t lines = effects.messagesOf(ann).size();
  ContextChatEntry& entry = open(ann);
  type(u"hi");
  press(platform::DIK_NUMPADENTER);
  frames(6);
  ASSERT_EQ(&entry, entryOn(ann));
  EXPECT_EQ(u"hi", entry.chatText);
  EXPECT_EQ(lines, effects.messagesOf(ann).size());

  options.gameType = NetRole::GAME_LOCAL;
  restartSession();
  Client& solo = join(u"Solo");
  press(global->gameConfiguration->keyChat);
  EXPECT_EQ(nullptr, entryOn(solo));
}

}  // namespace
