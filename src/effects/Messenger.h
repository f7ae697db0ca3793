#pragma once
// One line of on-screen message text centred on a point: either animated, one MessengerGlyph per
// character popping up one after another within a second and fading out at the end, or plain, one
// fading TextLabel. A new text replaces the old line at once. The glyphs or the label are the
// messenger's children; it ticks and draws them as any engine object does.
//
// The owner sets the four fields right after construction. Message texts may come from other
// players (names, ready texts of a server): colour mark-up in them is read by the text lines'
// rules and takes no room; the line shows in one colour, and malformed or cut-short mark-up is
// dropped rather than drawn.

#include "core/UString.h"
#include "core/Vector3f.h"
#include "core/XafBase.h"

class FontQuad;

class Messenger : public XafBase {
 public:
  // A plain line lives this much longer than the duration it is given, fading in and out over it.
  static constexpr double PLAIN_EXTRA_TIME = 1.0;
  static constexpr double PLAIN_FADE_TIME = 1.0;
  // The pop-ups of an animated line start within this time, glyph i at i / n of it.
  static constexpr double POP_IN_TIME = 1.0;

  Messenger() = default;

  // The children's tick; then, once the line has ended, the deleted mark when bRemoveWhenEmpty.
  void tick(double time, double dt) override;

  // Destroys the current line at once (the last child first), then shows text for duration
  // seconds; an empty text leaves the messenger empty.
  void setText(const UString& text, double duration);

  // --- fields, set by the owner ---
  bool bRemoveWhenEmpty = true;
  FontQuad* pFont = nullptr;  // not owned
  Vector3f position;          // the line's horizontal centre, on its baseline
  bool bAnimated = false;     // one glyph per character, else one text label

 private:
  void showPlain(const UString& text, double duration);
  void showAnimated(const UString& text, double duration);
};
