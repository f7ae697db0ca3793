#pragma once
// One character of an animated message line: a font glyph that pops up after its delay, growing
// past full size and settling about its bottom centre, stays, and fades out in the last quarter
// second of its duration, then marks itself deleted. A glyph without a skin (a character the
// font cannot show) never draws and ends on time all the same. Its age is its time in state.

#include "core/Vector3f.h"
#include "render/Renderable.h"

class Skin;

class MessengerGlyph : public Renderable {
 public:
  // The pop-up lasts this long, and so does the fade-out.
  static constexpr double POP_TIME = 0.25;
  static constexpr double FADE_TIME = 0.25;
  // The scale the pop-up passes through on its way to about 1.
  static constexpr float POP_PEAK = 1.414f;

  // skin (not owned; may be null) with its left edge at the pen position, which stands on the
  // line's baseline; glyphHeight is the font's cell height, about whose bottom the glyph scales.
  MessengerGlyph(Skin* skin, const Vector3f& penPosition, float glyphHeight, double delay, double duration);

  // Ends the glyph after delay + duration; otherwise scales and fades it for its age.
  void tick(double time, double dt) override;

  Vector3f basePoint;  // the glyph's bottom centre
  double delay;        // seconds after creation at which the pop-up starts
  double duration;     // seconds from the pop-up's start to the glyph's end
  float glyphHeight;
};
