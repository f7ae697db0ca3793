#pragma once
// A short text, word-wrapped, in a stretchable frame of "gui-game-speechBubble" whose tail points
// down-left from its bottom-left corner at the position. A scale of (-1, 1, 1) mirrors the frame so
// that the tail points down-right; the text is never mirrored. The bubble shows a text for its
// duration and hides itself when the time runs out, deleting itself then unless its owner keeps
// it (bRemoveWhenDone cleared). It is drawn as a soft shadow (with the device's effects on), the
// frame, then the text centred in the frame's body.
//
// Texts may come from other players (chat): colour mark-up is read by the text lines' rules, and
// malformed or cut-short mark-up is dropped rather than drawn.

#include <cstdint>

#include "core/UColor.h"
#include "core/UString.h"
#include "render/Renderable.h"

class FontQuad;
class NinePatchFrame;
class TextBlock;

class SpeechBubble : public Renderable {
 public:
  // The frame's unstretched borders (the tail lies in the bottom-left corner) and its smallest side.
  static constexpr std::int32_t BORDER_LEFT = 25;
  static constexpr std::int32_t BORDER_TOP = 15;
  static constexpr std::int32_t BORDER_RIGHT = 25;
  static constexpr std::int32_t BORDER_BOTTOM = 15;
  static constexpr std::int32_t MIN_SIDE = 40;
  // The frame is this much wider and taller than the wrapped text.
  static constexpr float PADDING = 20.0f;
  // A text without a duration shows for 0.1 s a character, at least 2.5 s.
  static constexpr double SECONDS_PER_CHARACTER = 0.1;
  static constexpr double MIN_AUTOMATIC_DURATION = 2.5;

  // style 0 or any other value: skin 0 or 1 of "gui-game-speechBubble"; the text in "fontSmall".
  // Either missing ends the program through the resource registry. Hidden until setText.
  explicit SpeechBubble(std::int32_t style);
  // Deletes the text block; the frame goes with the renderable.
  ~SpeechBubble() override;

  // Counts the time left down and, once it has run out, sets the deleted mark when bRemoveWhenDone.
  void tick(double time, double dt) override;
  // Nothing while hidden or while no time is left; otherwise the shadow, the frame and the text.
  void render() override;

  // Shows text wrapped to maxWidth (0 or less: a third of the logical screen's width) for duration
  // seconds (0 or less: by its length). An empty text only hides the bubble; its text block stays.
  void setText(float maxWidth, const UString& text, double duration);

  // The frame mesh, owned as the skin.
  NinePatchFrame* getFrame() const;

  // --- fields, in their documented order ---
  bool bRemoveWhenDone = true;
  std::int32_t style;
  FontQuad* pFont;
  TextBlock* pTextBlock = nullptr;  // owned; null until the first text
  UColor textColour{0xffff8080u};   // for text without its own colour mark-up
  double timeLeft = 0.0;            // seconds the bubble stays shown; 0 or less hides it

 private:
  void drawText();
};
