// The chat entry of a network game: opened by the chat key's release on a client, the line it
// takes, and what Return, Escape and the keypad's Enter do with it, also when the window hands
// their characters out frames after the keys went up.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/ContextChatEntry.h"
#include "net/NetRole.h"
#include "platform/InputTypes.h"
#include "platform/WindowMessageQueue.h"
#include "render/Global.h"
#include "runtime/GameConfiguration.h"
#include "runtime/XafInput.h"
#include "session/MyRootObject.h"
#include "session/PlayerInfo.h"
#include "support/SessionHarness.h"

namespace {

using sessiontest::SessionHarness;

class ChatEntryTest : public SessionHarness {
 protected:
  ChatEntryTest() {
    options.gameType = NetRole::GAME_LAN;
    // Before every frame the engine takes what the window queued: its messages and one character.
    beforeFrame = [this] {
      XafInput& keys = *xaf->pXafInput;
      keys.clearTypedChar();
      platform::WindowMessage message;
      while (window.next(message)) keys.handleWindowMessage(message);
    };
  }

  void hold(int code, bool bDown) { input->keys[static_cast<std::size_t>(code)] = bDown ? 0x80 : 0; }
  void press(int code) {
    hold(code, true);
    frame();
    hold(code, false);
    frame();
  }
  // Characters typed faster than the frames: the window queues them.
  void queue(const std::u16string& characters) {
    for (char16_t c : characters) window.post(platform::WindowMessage{.message = platform::WM_CHAR, .character = c});
  }
  // A key that types a character as it goes down: down for one frame, up in the next.
  void strike(int code, SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    window.translate(event, 0);
    press(code);
  }
  // The frames that hand out every queued character.
  void handOut() {
    ASSERT_TRUE(runUntil([&] { return !window.hasPending(); }));
  }
  // Each character typed in a frame of its own.
  void type(const std::u16string& characters) {
    queue(characters);
    handOut();
  }
  ContextChatEntry* entryOn(NetRole& role) { return static_cast<ContextChatEntry*>(root(role)->chatEntry); }
  // The chat key's release opens the entry on the client.
  ContextChatEntry& open(Client& client) {
    press(global->gameConfiguration->keyChat);
    EXPECT_NE(nullptr, entryOn(client));
    return *entryOn(client);
  }

  platform::WindowMessageQueue window;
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
      {"accented, non-Latin, grave, tilde and control characters are refused", u"a\u00e9\u0416`~\t\u007f\u0001b",
       u"ab"},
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

// The chat key's own character, handed out by a slow window in the frame the key's release opens
// the entry, is no part of the line; what is typed after it is.
TEST_F(ChatEntryTest, TheChatKeysOwnCharacterIsNoPartOfTheLine) {
  Client& ann = join(u"Ann");
  frames(3);
  hold(global->gameConfiguration->keyChat, true);
  frame();
  hold(global->gameConfiguration->keyChat, false);
  queue(u"t");
  frame();
  ASSERT_NE(nullptr, entryOn(ann));
  EXPECT_EQ(u"", entryOn(ann)->chatText);
  type(u"hi");
  EXPECT_EQ(u"hi", entryOn(ann)->chatText);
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
    int code;  // the key that ends the entry, and the character it types
    SDL_Keycode key;
    std::vector<UString> relayed;
  };
  const Case cases[] = {
      {"Return on an empty line", u"", platform::DIK_RETURN, SDLK_RETURN, {}},
      {"Escape, whatever was typed", u"hello", platform::DIK_ESCAPE, SDLK_ESCAPE, {}},
      {"a line with a backspace", u"good gamez\b", platform::DIK_RETURN, SDLK_RETURN, {u"Ann: good game"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    effects.messages.clear();
    open(ann);
    type(c.typed);
    strike(c.code, c.key);
    frames(12);
    EXPECT_EQ(nullptr, entryOn(ann)) << "closed";
    EXPECT_EQ(c.relayed, effects.messagesOf(ann));
  }
  EXPECT_EQ(beeps + 1, voicesOf(u"messageBeep")) << "a beep for the one line sent";
  ASSERT_LT(bubbles, effects.bubbleTexts.size());
  EXPECT_EQ(u"good game", effects.bubbleTexts.back().text);
  EXPECT_EQ(nullptr, root(server())->contextOverlay) << "the Escape that closed the entry opens no pause menu";
}

// A slow machine hands the typed characters out one a frame, long after the keys went up: Return
// and Escape act where their characters stand among the text.
TEST_F(ChatEntryTest, ReturnAndEscapeTypedFasterThanTheFramesActInOrderWithTheText) {
  Client& ann = join(u"Ann");
  frames(3);
  struct Case {
    const char* name;
    std::u16string before;  // typed within one frame, then the key, then the rest
    int code;
    SDL_Keycode key;
    std::u16string after;
    std::vector<UString> relayed;
  };
  const Case cases[] = {
      {"Return sends the whole line",
       u"well played, see you",
       platform::DIK_RETURN,
       SDLK_RETURN,
       u"xyz",
       {u"Ann: well played, see you"}},
      {"Escape closes once the text before it is in", u"abc", platform::DIK_ESCAPE, SDLK_ESCAPE, u"def\r", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    effects.messages.clear();
    ContextChatEntry& entry = open(ann);
    queue(c.before);
    strike(c.code, c.key);
    queue(c.after);
    ASSERT_TRUE(runUntil([&] { return entry.bFinished; }));
    EXPECT_EQ(c.before, entry.chatText) << "the line as it stood when its key's character came";
    handOut();
    frames(12);
    EXPECT_EQ(nullptr, entryOn(ann));
    EXPECT_EQ(c.relayed, effects.messagesOf(ann));
  }
}

// Return is also the missile key: the entry stays until it is up, so the ship, which reads the
// keys again once the entry has gone, does not take the press that sent the line.
TEST_F(ChatEntryTest, TheReturnThatSendsTheLineLaunchesNoMissile) {
  Client& ann = join(u"Ann");
  frames(3);
  ASSERT_EQ(platform::DIK_RETURN, global->gameConfiguration->keyMissile[0]);
  const PlayerInfo& annOnServer = *player(server(), 0);
  effects.messages.clear();
  ContextChatEntry& entry = open(ann);
  type(u"gg");
  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  down.key.keysym.sym = SDLK_RETURN;
  window.translate(down, 0);
  hold(platform::DIK_RETURN, true);
  for (int i = 0; i < 20; ++i) {
    frame();
    ASSERT_EQ(&entry, entryOn(ann)) << "open while Return is down, frame " << i;
    EXPECT_FALSE(annOnServer.controls.bMissile) << "frame " << i;
  }
  EXPECT_EQ(std::vector<UString>{u"Ann: gg"}, effects.messagesOf(ann)) << "the line went with Return's character";
  hold(platform::DIK_RETURN, false);
  for (int i = 0; i < 12; ++i) {
    frame();
    EXPECT_FALSE(annOnServer.controls.bMissile) << "frame " << i;
  }
  EXPECT_EQ(nullptr, entryOn(ann));
}

TEST_F(ChatEntryTest, TheKeypadsEnterDoesNothingAndASoloGameHasNoEntry) {
  Client& ann = join(u"Ann");
  frames(3);
  const std::size_t lines = effects.messagesOf(ann).size();
  ContextChatEntry& entry = open(ann);
  type(u"hi");
  // It types Return's character, as an extended key.
  strike(platform::DIK_NUMPADENTER, SDLK_KP_ENTER);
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
