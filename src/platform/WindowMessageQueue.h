#pragma once
// Turns SDL events into the window messages the engine handles and hands them out in order.
//
// Typed characters are queued, not dropped: at most one WM_CHAR is handed out per pass over the
// queue, a pass ending when next() reports the queue empty (the engine turn runs then and takes
// the character). Keys that Windows turns into characters without text (Backspace 8, Tab 9,
// Return 13, Escape 27) become WM_CHAR as well; the keypad's Enter types 13 as an extended key.
//
// Each character belongs to the key press that typed it (a held key's repeats to its press). When
// a screen comes up the typing so far is forgotten: a key held down across the change (a fire key
// that skipped a story, the chat key) types nothing into the new screen, and neither does anything
// still queued; the next press of any key does.
//
// SDL names a finger with a 64-bit id, while a touch message carries 32 bits and the engine gives
// ids 0 (the mouse contact) and -1 (a released contact) meanings of their own: each finger that is
// down gets the smallest free id from 1 instead, free again once the finger is lifted.

#include <SDL_events.h>

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <utility>

#include "platform/ClientMapping.h"
#include "platform/WindowMessage.h"

namespace platform {

class WindowMessageQueue {
 public:
  // The window's placement on the screen, needed for touch positions in screen pixels.
  struct Placement {
    int x, y, width, height;
  };

  WindowMessageQueue() = default;

  // Where the window is and how window coordinates map to client pixels.
  void setPlacement(const Placement& placement) { windowPlacement = placement; }
  void setClientMapping(const ClientMapping& mapping) { clientMapping = mapping; }
  const ClientMapping& mapping() const { return clientMapping; }
  const Placement& placement() const { return windowPlacement; }

  // Translates one event of the window (windowId) into messages; events of other windows and
  // events the engine does not handle are ignored.
  void translate(const SDL_Event& event, std::uint32_t windowId);
  // Queues a message as PostMessage does. A WM_CLOSE while another is still queued is dropped.
  void post(const WindowMessage& message);
  // The next message, or false when the queue is empty for this pass.
  bool next(WindowMessage& message);
  // True when messages or typed characters wait.
  bool hasPending() const { return !messages.empty() || !characters.empty(); }
  // Drops the queued characters and those still to come of every key press made so far.
  void forgetTyping();

 private:
  void postMouse(WindowMessageId id, float windowX, float windowY, bool fromTouch);
  void postCharacter(char16_t character, bool extendedKey = false);
  void postText(const char* utf8);
  // The finger's id for a touch message, given on its press; 0 for a finger that is not down.
  std::uint32_t fingerIdOf(SDL_TouchID device, SDL_FingerID finger, bool bPress);

  Placement windowPlacement{0, 0, 1, 1};
  ClientMapping clientMapping;
  std::deque<WindowMessage> messages;
  // WM_CHAR messages, handed out one per pass.
  std::deque<WindowMessage> characters;
  bool characterHandedOut = false;
  // Key presses are numbered from 1 as they come; a repeat keeps its press's number.
  std::uint32_t keyPresses = 0;
  std::array<std::uint32_t, SDL_NUM_SCANCODES> pressOfKey{};  // the last press of each key; 0 none seen
  std::uint32_t typingPress = 0;                              // the press whose characters come now
  std::uint32_t firstTypingPress = 0;                         // the characters of earlier presses are dropped
  std::map<std::pair<SDL_TouchID, SDL_FingerID>, std::uint32_t> fingerIds;
};

}  // namespace platform
