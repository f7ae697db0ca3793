/*
 * Feeds hand-made SDL events to the message queue and checks the Windows-style messages that come
 * out. Events go in through translate, which drops those for another window, while post adds
 * finished messages directly. A drain stands for one pass of a message loop: it reads until next
 * reports empty, and gets at most one typed character, so tests of typing drain repeatedly. Mouse
 * positions depend on the client mapping and touch positions on the window placement, so these are
 * set before the events are translated.
 */
#include "platform/WindowMessageQueue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace platform;

namespace {

// The helpers stamp this id on their events and the tests pass it to translate, where the two must
// match.
constexpr std::uint32_t windowId = 7;

SDL_Event windowEvent(Uint8 what, int data1 = 0, int data2 = 0) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = windowId;
  event.window.event = what;
  event.window.data1 = data1;
  event.window.data2 = data2;
  return event;
}

SDL_Event buttonEvent(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event event{};
  event.type = type;
  event.button.windowID = windowId;
  event.button.button = button;
  event.button.x = x;
  event.button.y = y;
  event.button.which = which;
  return event;
}

SDL_Event textEvent(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  event.text.windowID = windowId;
  // Copies at most one byte less than the array holds. The event was zeroed, so the text stays
  // terminated even when it is cut.
  std::strncpy(event.text.text, text, sizeof event.text.text - 1);
  return event;
}

SDL_Event keyEvent(SDL_Keycode key, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN, bool bRepeat = false) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.windowID = windowId;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = scancode;
  event.key.repeat = bRepeat ? 1 : 0;
  return event;
}

// Every message of one pass, up to the queue reporting empty.
std::vector<WindowMessage> drain(WindowMessageQueue& queue) {
  std::vector<WindowMessage> messages;
  WindowMessage message;
  while (queue.next(message)) messages.push_back(message);
  return messages;
}

}  // namespace

TEST(WindowMessageQueue, WindowEventsBecomeActivationAndClose) {
  WindowMessageQueue queue;
  queue.translate(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), windowId);
  queue.translate(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowId);
  queue.translate(windowEvent(SDL_WINDOWEVENT_CLOSE), windowId);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  queue.translate(quit, windowId);  // the same close, told twice
  SDL_Event other = windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  // A different window's focus change must leave no message, so three are expected from five
  // events.
  other.window.windowID = windowId + 1;
  queue.translate(other, windowId);

  auto messages = drain(queue);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].message, WM_ACTIVATE);
  EXPECT_TRUE(messages[0].active);
  EXPECT_EQ(messages[1].message, WM_ACTIVATE);
  EXPECT_FALSE(messages[1].active);
  EXPECT_EQ(messages[2].message, WM_CLOSE);
}

TEST(WindowMessageQueue, MouseMessagesCarryClientPixelsAndTheTouchMark) {
  WindowMessageQueue queue;
  // 800 × 600 pillarboxed in 1920 × 1080.
  queue.setClientMapping(ClientMapping::fit(800, 600, 1920, 1080, 1920, 1080));
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = windowId;
  // Height is the tighter fit: the scale is 1080 / 600 = 1.8, the picture is 1440 wide and the
  // bars are 240 each. So x is (1060 - 240) / 1.8 = 455.6, cut to 455, and y is 540 / 1.8 = 300.
  // Likewise 240 is the picture's left edge, client x 0.
  motion.motion.x = 1060;
  motion.motion.y = 540;
  queue.translate(motion, windowId);
  queue.translate(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 240, 0), windowId);
  queue.translate(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 240, 0), windowId);
  // SDL marks mouse events it makes from touches with this id. The message must carry the touch
  // signature in its extra info, where a real mouse leaves 0.
  queue.translate(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 240, 0, SDL_TOUCH_MOUSEID), windowId);
  // The extra button has no message here, so six events give five messages.
  queue.translate(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 240, 0), windowId);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.windowID = windowId;
  wheel.wheel.y = -2;
  // A flipped wheel reports its amounts with the sign reversed, so -2 here means two notches
  // forward.
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  queue.translate(wheel, windowId);

  auto messages = drain(queue);
  ASSERT_EQ(messages.size(), 5u);
  EXPECT_EQ(messages[0].message, WM_MOUSEMOVE);
  EXPECT_EQ(messages[0].x, 455);
  EXPECT_EQ(messages[0].y, 300);
  EXPECT_EQ(messages[0].extraInfo, 0u);
  EXPECT_EQ(messages[1].message, WM_LBUTTONDOWN);
  EXPECT_EQ(messages[1].x, 0);
  EXPECT_EQ(messages[2].message, WM_RBUTTONUP);
  EXPECT_EQ(messages[3].message, WM_MBUTTONDOWN);
  EXPECT_EQ(messages[3].extraInfo & MI_WP_SIGNATURE_MASK, MI_WP_SIGNATURE);
  EXPECT_EQ(messages[4].message, WM_MOUSEWHEEL);
  EXPECT_EQ(messages[4].wheelDelta, 2 * WHEEL_DELTA);
}

TEST(WindowMessageQueue, TypedCharactersAreQueuedOnePerPass) {
  WindowMessageQueue queue;
  queue.translate(textEvent("ab"), windowId);
  queue.translate(keyEvent(SDLK_BACKSPACE), windowId);
  queue.translate(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), windowId);
  queue.translate(keyEvent(SDLK_a), windowId);  // a letter key itself types nothing: its text does

  // Each pass gives the other messages and one character; nothing is dropped.
  std::vector<char16_t> typed;
  // The first pass gives the activation and 'a', the next two give 'b' and the backspace
  // (character 8), and the last two are empty. The SDLK_a press adds nothing.
  std::vector<std::size_t> passSizes;
  for (int pass = 0; pass < 5; ++pass) {
    auto messages = drain(queue);
    passSizes.push_back(messages.size());
    for (const WindowMessage& message : messages)
      if (message.message == WM_CHAR) typed.push_back(message.character);
  }
  EXPECT_EQ(typed, (std::vector<char16_t>{u'a', u'b', 8}));
  EXPECT_EQ(passSizes, (std::vector<std::size_t>{2, 1, 1, 0, 0}));
  EXPECT_FALSE(queue.hasPending());
}

// When a screen comes up the typing so far is forgotten: the characters still queued go, and so
// do those a key held down across the change types (its repeats); that key's next press, and every
// key pressed since, type again.
TEST(WindowMessageQueue, ForgottenTypingLeavesOutTheKeysHeldAcrossIt) {
  WindowMessageQueue queue;
  // The key event goes first and its text after it, as SDL sends them. A text event names no key,
  // so the order is what connects the two. Return and Backspace pass null because their characters
  // come from the key event itself.
  const auto press = [&](SDL_Keycode key, SDL_Scancode scancode, bool bRepeat, const char* text) {
    queue.translate(keyEvent(key, scancode, bRepeat), windowId);
    if (text) queue.translate(textEvent(text), windowId);
  };
  // One character comes out per pass, so 20 passes are more than enough for the texts here. Only
  // typing is fed in, so every message read is a character.
  const auto typed = [&] {
    std::u16string text;
    for (int pass = 0; pass < 20; ++pass)
      for (const WindowMessage& message : drain(queue)) text.push_back(message.character);
    return text;
  };
  press(SDLK_SPACE, SDL_SCANCODE_SPACE, false, " ");
  press(SDLK_SPACE, SDL_SCANCODE_SPACE, true, " ");
  press(SDLK_RETURN, SDL_SCANCODE_RETURN, false, nullptr);
  queue.forgetTyping();
  EXPECT_FALSE(queue.hasPending()) << "what was queued went";

  // Space and Return were down when typing was forgotten, so their repeats must stay silent.
  press(SDLK_SPACE, SDL_SCANCODE_SPACE, true, " ");
  press(SDLK_RETURN, SDL_SCANCODE_RETURN, true, nullptr);
  press(SDLK_a, SDL_SCANCODE_A, false, "a");
  press(SDLK_SPACE, SDL_SCANCODE_SPACE, true, " ");  // still held, between the presses of others
  press(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, false, nullptr);
  press(SDLK_a, SDL_SCANCODE_A, true, "a");
  press(SDLK_SPACE, SDL_SCANCODE_SPACE, false, " ");  // let go and pressed again
  // The first "a", the backspace and the repeated "a" come from keys pressed after the change. The
  // final blank comes from the new press of Space, while its earlier repeats left nothing.
  EXPECT_EQ(u"a\ba ", typed());

  queue.forgetTyping();
  // The A key typed freely before, but it was held across this second change, so its repeats now
  // count as old too.
  press(SDLK_a, SDL_SCANCODE_A, true, "a");
  press(SDLK_SPACE, SDL_SCANCODE_SPACE, true, " ");
  EXPECT_EQ(u"", typed()) << "a second screen: the keys held across it";
}

TEST(WindowMessageQueue, TextBecomesUtf16UnitsAndControlKeysBecomeCharacters) {
  WindowMessageQueue queue;
  queue.translate(textEvent("\xc3\xa9\xf0\x9f\x98\x80"), windowId);  // é and U+1F600
  // 0xff can never occur in UTF-8, and 0xc3 needs a continuation byte, which "(" is not. Both bad
  // bytes are dropped while "(" itself is kept.
  queue.translate(textEvent("\xff\xc3(x"), windowId);                // malformed, then "(x"
  queue.translate(keyEvent(SDLK_RETURN), windowId);
  queue.translate(keyEvent(SDLK_KP_ENTER), windowId);
  queue.translate(keyEvent(SDLK_TAB), windowId);
  queue.translate(keyEvent(SDLK_ESCAPE), windowId);
  std::u16string typed;
  std::vector<bool> extended;
  // Nine units are due, one per pass: é takes one, U+1F600 a surrogate pair, "(x" two and the
  // control keys four.
  for (int pass = 0; pass < 20; ++pass)
    for (const WindowMessage& message : drain(queue)) {
      typed.push_back(message.character);
      extended.push_back(message.extendedKey);
    }
  EXPECT_EQ(typed, std::u16string(u"\u00e9\U0001F600(x") + u"\r\r\t\x1b");
  // Only the keypad's Enter is an extended key.
  EXPECT_EQ(extended, (std::vector<bool>{false, false, false, false, false, false, true, false, false}));
}

TEST(WindowMessageQueue, FingersBecomeTouchInputInHundredthsOfScreenPixels) {
  WindowMessageQueue queue;
  // Finger positions are fractions of the window. For the first case x is 100 + 0.5 * 800 = 500
  // pixels, or 50000 hundredths, and y is 50 + 0.25 * 600 = 200, or 20000. The last case gives x =
  // 100.8, so the part of a pixel survives as 10080.
  queue.setPlacement({100, 50, 800, 600});
  struct Case {
    Uint32 type;
    float x, y;
    std::uint32_t flags;
    std::int32_t screenX, screenY;
  };
  const Case cases[] = {
      {SDL_FINGERDOWN, 0.5f, 0.25f, TOUCHEVENTF_DOWN, 50000, 20000},
      {SDL_FINGERMOTION, 0.0f, 1.0f, TOUCHEVENTF_MOVE, 10000, 65000},
      {SDL_FINGERUP, 0.001f, 0.0f, TOUCHEVENTF_UP, 10080, 5000},
  };
  for (const Case& c : cases) {
    SDL_Event event{};
    event.type = c.type;
    event.tfinger.windowID = windowId;
    event.tfinger.fingerId = 3;
    event.tfinger.x = c.x;
    event.tfinger.y = c.y;
    queue.translate(event, windowId);
  }
  auto messages = drain(queue);
  ASSERT_EQ(messages.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(messages[i].message, WM_TOUCH);
    EXPECT_EQ(messages[i].touch.dwFlags, cases[i].flags);
    // SDL's finger 3 gets contact id 1, and the release still carries it.
    EXPECT_EQ(messages[i].touch.dwID, 1u);
    EXPECT_EQ(messages[i].touch.x, cases[i].screenX);
    EXPECT_EQ(messages[i].touch.y, cases[i].screenY);
  }
}

TEST(WindowMessageQueue, EachFingerDownHasASmallIdOfItsOwnFreedOnItsRelease) {
  // SDL's 64-bit ids, several of which read as the engine's own ids once cut to 32 bits.
  constexpr SDL_FingerID WRAPS_TO_5 = (SDL_FingerID{1} << 32) + 5;
  struct Step {
    Uint32 type;
    SDL_FingerID finger;
    bool bPosted;
    std::uint32_t id;
  };
  // A new finger takes the lowest free id, counting from 1. Finger 7 gets 1 once finger 0 is
  // lifted. When WRAPS_TO_5 is lifted and pressed again, ids 1, 2 and 4 are in use, so it gets 3
  // back.
  const Step steps[] = {
      {SDL_FINGERDOWN, 0, true, 1},           // not the mouse contact's 0
      {SDL_FINGERDOWN, -1, true, 2},          // not a released contact's -1
      {SDL_FINGERDOWN, WRAPS_TO_5, true, 3},  // not the same finger as 5
      {SDL_FINGERDOWN, 5, true, 4},          {SDL_FINGERMOTION, -1, true, 2},       {SDL_FINGERUP, 0, true, 1},
      {SDL_FINGERMOTION, 0, false, 0},                                      // a lifted finger moves nothing
      {SDL_FINGERUP, 0, false, 0},           {SDL_FINGERDOWN, 7, true, 1},  // the freed id serves the next finger
      {SDL_FINGERUP, WRAPS_TO_5, true, 3},   {SDL_FINGERDOWN, WRAPS_TO_5, true, 3},  // a finger used again
      {SDL_FINGERMOTION, 5, true, 4},
  };
  WindowMessageQueue queue;
  queue.setPlacement({0, 0, 800, 600});
  for (const Step& step : steps) {
    SDL_Event event{};
    event.type = step.type;
    event.tfinger.windowID = windowId;
    event.tfinger.fingerId = step.finger;
    queue.translate(event, windowId);
    // Drained after each step, so that an event which should post nothing is caught at its own
    // step.
    auto messages = drain(queue);
    ASSERT_EQ(messages.size(), step.bPosted ? 1u : 0u) << step.type << " " << step.finger;
    if (step.bPosted) {
      EXPECT_EQ(messages[0].touch.dwID, step.id) << step.type << " " << step.finger;
    }
  }
}

TEST(WindowMessageQueue, PostedMessagesKeepTheirOrder) {
  WindowMessageQueue queue;
  // Two closes in a row come out as one, so four posts give three messages.
  queue.post(WindowMessage{.message = WM_CLOSE});
  queue.post(WindowMessage{.message = WM_CLOSE});
  queue.post(WindowMessage{.message = WM_DESTROY});
  WindowMessage quit{.message = WM_QUIT};
  // The exit code must travel with the quit message to whoever reads it.
  quit.exitCode = 3;
  queue.post(quit);
  auto messages = drain(queue);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].message, WM_CLOSE);
  EXPECT_EQ(messages[1].message, WM_DESTROY);
  EXPECT_EQ(messages[2].message, WM_QUIT);
  EXPECT_EQ(messages[2].exitCode, 3);
}
