/*
 * Sorts incoming SDL events into two queues, one for typed characters and one for everything else,
 * and drains them through next. Positions are converted when the event is translated, using the
 * mapping and placement held at that moment, so later changes don't alter queued messages.
 * Key-down events also number the presses, and that number decides whether the characters that
 * follow are kept or dropped. The caller has to call next until it returns false, since that
 * result is what lets another character through.
 */
#include "platform/WindowMessageQueue.h"

#include <SDL_mouse.h>
#include <SDL_touch.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A zero on either side matches: windowId 0 turns filtering off, and an event with window 0
// belongs to no particular window.
bool isOurs(std::uint32_t eventWindow, std::uint32_t windowId) {
  return windowId == 0 || eventWindow == 0 || eventWindow == windowId;
}

// Decodes one UTF-8 sequence at text; returns its length, 0 at the end, and sets codePoint to
// 0xFFFFFFFF for a malformed sequence (whose first byte is then skipped).
int decodeUtf8(const unsigned char* text, std::uint32_t& codePoint) {
  unsigned char lead = text[0];
  if (lead == 0) return 0;
  // The lead byte's high bits give the length: 110 means 2, 1110 means 3, 11110 means 4. A stray
  // continuation byte gives 0 and is skipped alone.
  int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  codePoint = 0xFFFFFFFF;
  if (length == 0) return 1;
  std::uint32_t value = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    // The terminating zero fails this test too, so a sequence cut short never reads past the end
    // of the text.
    if ((text[i] & 0xC0) != 0x80) return 1;
    // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
    value = (value << 6) | (text[i] & 0x3F);
  }
  static constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // Overlong forms, surrogates and values above 0x10FFFF are rejected but consumed whole; C0 80
  // decodes to 0, below the 0x80 minimum for two bytes.
  if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return length;
  codePoint = value;
  return length;
}

}  // namespace

void WindowMessageQueue::translate(const SDL_Event& event, std::uint32_t windowId) {
  switch (event.type) {
    case SDL_QUIT:
      post(WindowMessage{.message = WM_CLOSE});
      break;
    case SDL_WINDOWEVENT:
      if (!isOurs(event.window.windowID, windowId)) break;
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          post(WindowMessage{.message = WM_ACTIVATE, .active = true});
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          post(WindowMessage{.message = WM_ACTIVATE, .active = false});
          break;
        case SDL_WINDOWEVENT_CLOSE:
          post(WindowMessage{.message = WM_CLOSE});
          break;
        case SDL_WINDOWEVENT_MOVED:
          windowPlacement.x = event.window.data1;
          windowPlacement.y = event.window.data2;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          windowPlacement.width = std::max(1, event.window.data1);
          windowPlacement.height = std::max(1, event.window.data2);
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEMOTION:
      if (!isOurs(event.motion.windowID, windowId)) break;
      postMouse(WM_MOUSEMOVE, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y),
                event.motion.which == SDL_TOUCH_MOUSEID);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (!isOurs(event.button.windowID, windowId)) break;
      bool down = event.type == SDL_MOUSEBUTTONDOWN;
      WindowMessageId id;
      switch (event.button.button) {
        case SDL_BUTTON_LEFT:
          id = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
          break;
        case SDL_BUTTON_RIGHT:
          id = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
          break;
        case SDL_BUTTON_MIDDLE:
          id = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
          break;
        default:
          return;
      }
      postMouse(id, static_cast<float>(event.button.x), static_cast<float>(event.button.y),
                event.button.which == SDL_TOUCH_MOUSEID);
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (!isOurs(event.wheel.windowID, windowId) || event.wheel.y == 0) break;
      // A flipped wheel reports the opposite sign, which is undone here: a flipped y of -2 becomes
      // 2 notches, a distance of 240.
      int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      WindowMessage message{.message = WM_MOUSEWHEEL, .wheelDelta = notches * WHEEL_DELTA};
      if (event.wheel.which == SDL_TOUCH_MOUSEID) message.extraInfo = MI_WP_SIGNATURE | MI_WP_TOUCH;
      post(message);
      break;
    }
    case SDL_TEXTINPUT:
      if (!isOurs(event.text.windowID, windowId)) break;
      postText(event.text.text);
      break;
    case SDL_KEYDOWN: {
      if (!isOurs(event.key.windowID, windowId)) break;
      const auto scancode = static_cast<std::size_t>(event.key.keysym.scancode);
      // This must run before any character is posted, as postCharacter checks typingPress. If key
      // A was press 5 and key B press 6, a repeat of A sets typingPress back to 5, so its
      // characters still count as the older press.
      if (scancode < pressOfKey.size())
        typingPress = event.key.repeat ? pressOfKey[scancode] : (pressOfKey[scancode] = ++keyPresses);
      switch (event.key.keysym.sym) {
        case SDLK_BACKSPACE:
          postCharacter(8);
          break;
        case SDLK_TAB:
          postCharacter(9);
          break;
        case SDLK_RETURN:
          postCharacter(13);
          break;
        case SDLK_KP_ENTER:
          postCharacter(13, true);
          break;
        case SDLK_ESCAPE:
          postCharacter(27);
          break;
        default:
          break;
      }
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (!isOurs(event.tfinger.windowID, windowId)) break;
      const std::uint32_t id = fingerIdOf(event.tfinger.touchId, event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
      // A finger that went down before the window saw it moves and lifts no contact.
      if (id == 0) break;
      // The id was read above, so the lift message still carries it while the number becomes free
      // for the next finger.
      if (event.type == SDL_FINGERUP) fingerIds.erase({event.tfinger.touchId, event.tfinger.fingerId});
      // Finger positions are fractions of the window; Windows gives hundredths of screen pixels.
      double screenX = windowPlacement.x + static_cast<double>(event.tfinger.x) * windowPlacement.width;
      // With the window at x 100 and 800 wide, a finger at 0.25 is at screen pixel 300 and is sent
      // as 30000.
      double screenY = windowPlacement.y + static_cast<double>(event.tfinger.y) * windowPlacement.height;
      std::uint32_t flags = event.type == SDL_FINGERDOWN ? TOUCHEVENTF_DOWN
                            : event.type == SDL_FINGERUP ? TOUCHEVENTF_UP
                                                         : TOUCHEVENTF_MOVE;
      WindowMessage message{.message = WM_TOUCH};
      message.touch = TOUCHINPUT{static_cast<std::int32_t>(std::lround(screenX * 100.0)),
                                 static_cast<std::int32_t>(std::lround(screenY * 100.0)), id, flags};
      post(message);
      break;
    }
    default:
      break;
  }
}

void WindowMessageQueue::post(const WindowMessage& message) {
  // Posted characters join the typed ones and so obey the same limit per pass, but they skip the
  // key press check in postCharacter.
  if (message.message == WM_CHAR) {
    characters.push_back(message);
    return;
  }
  // Closing the last window makes SDL send both a window close event and SDL_QUIT; this folds the
  // two into one request while the first is still queued.
  if (message.message == WM_CLOSE &&
      std::any_of(messages.begin(), messages.end(), [](const auto& queued) { return queued.message == WM_CLOSE; }))
    return;
  messages.push_back(message);
}

bool WindowMessageQueue::next(WindowMessage& message) {
  if (!messages.empty()) {
    message = messages.front();
    messages.pop_front();
    return true;
  }
  // With "ab" typed and nothing else queued, successive calls give a, false, b, false. Other
  // messages go first and have no such limit.
  if (!characterHandedOut && !characters.empty()) {
    message = characters.front();
    characters.pop_front();
    characterHandedOut = true;
    return true;
  }
  characterHandedOut = false;
  return false;
}

void WindowMessageQueue::forgetTyping() {
  characters.clear();
  // After 6 presses the limit becomes 7, so a held key's repeats, numbered 6 or lower, are refused
  // while the next new press passes.
  firstTypingPress = keyPresses + 1;
}

void WindowMessageQueue::postMouse(WindowMessageId id, float windowX, float windowY, bool fromTouch) {
  WindowMessage message{.message = id};
  clientMapping.windowToClient(windowX, windowY, &message.x, &message.y);
  if (fromTouch) message.extraInfo = MI_WP_SIGNATURE | MI_WP_TOUCH;
  messages.push_back(message);
}

std::uint32_t WindowMessageQueue::fingerIdOf(SDL_TouchID device, SDL_FingerID finger, bool bPress) {
  const auto key = std::make_pair(device, finger);
  if (auto found = fingerIds.find(key); found != fingerIds.end()) return found->second;
  if (!bPress) return 0;
  // Searches upward for a number no finger holds: with 1 and 3 in use, the new finger gets 2.
  std::uint32_t id = 1;
  while (std::any_of(fingerIds.begin(), fingerIds.end(), [id](const auto& entry) { return entry.second == id; })) ++id;
  fingerIds.emplace(key, id);
  return id;
}

void WindowMessageQueue::postCharacter(char16_t character, bool extendedKey) {
  if (typingPress < firstTypingPress) return;
  characters.push_back(WindowMessage{.message = WM_CHAR, .character = character, .extendedKey = extendedKey});
}

void WindowMessageQueue::postText(const char* utf8) {
  const auto* text = reinterpret_cast<const unsigned char*>(utf8);
  std::uint32_t codePoint;
  while (int length = decodeUtf8(text, codePoint)) {
    text += length;
    if (codePoint == 0xFFFFFFFF) continue;
    if (codePoint < 0x10000) {
      postCharacter(static_cast<char16_t>(codePoint));
    } else {
      // Splits the value into a surrogate pair: 0x1F600 leaves 0xF600, giving 0xD83D and 0xDE00.
      // Both halves see the same typingPress, so they are kept or dropped together.
      codePoint -= 0x10000;
      postCharacter(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
      postCharacter(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
    }
  }
}

}  // namespace platform
