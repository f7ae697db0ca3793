#pragma once
// The one-line chat input of a network game: a frame along the bottom of the screen with a text
// field that takes every typed character while it is open. The session root opens it when the
// chat key is released, runs and draws it over the game, and deletes it once it has finished.
// Return sends the line as the local player's chat message (nothing for an empty line), Escape
// closes it without sending; the keypad's Enter does nothing. The line is not kept.
//
// Return and Escape act through the characters they type, which the window queues behind the
// text typed before them: a machine that draws fewer frames than the player types hands them out
// one a frame, long after the keys themselves went up, and the whole line still goes. The entry
// then waits for the key to be up before it finishes, so the player's controls, read again once
// it has gone, do not take a Return still held for the missile key.

#include <cstdint>

#include "core/UString.h"
#include "render/Context.h"

class ContextChatEntry : public Context {
  XAF_DECLARE_CLASS(ContextChatEntry)

 public:
  // The longest line, well within what a chat message may carry.
  static constexpr std::int32_t MAX_CHAT_LENGTH = 25;
  // The frame is this much narrower than the screen and this tall.
  static constexpr std::int32_t FRAME_MARGIN = 100;
  static constexpr std::int32_t FRAME_HEIGHT = 140;
  // The text field's centre, from the screen's centre and bottom edge.
  static constexpr std::int32_t FIELD_X = 75;
  static constexpr std::int32_t FIELD_RISE = 30;

  // The frame and the text field, captioned in the current language.
  ContextChatEntry();

  // --- Context operations replaced ---
  // The frame and the field (the character typed in this frame); then Return's character sends a
  // line that is not empty and Escape's ends the entry, which finishes once that key is up.
  void tickContents(double time, double dt) override;

  // --- fields ---
  UString chatText;  // the line typed so far
  // The key whose character ended the line (Return or Escape), 0 while the line is open.
  std::int32_t endingKey = 0;
};
