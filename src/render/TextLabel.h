#pragma once
// A renderable that shows one text with a font, alignment flags and its colour. It can wait for a
// delay, live for a lifetime after it, fade in and out, cast a drop shadow, stand on a plate of its
// own and mark itself deleted at the end. Its children are neither ticked nor drawn.

#include <cstdint>

#include "core/UColor.h"
#include "core/UString.h"
#include "core/Vector3f.h"
#include "render/Renderable.h"
#include "render/TextAlignFlags.h"

class FontQuad;

// A plate behind a text drawn with the font at the renderable with the flags: a rectangle a little
// larger than the text in the colour, rimmed in rimColour unless that is 0, so that a text whose
// colour reads badly on what lies behind it reads on the plate instead.
void drawTextPlate(FontQuad& font, const Renderable& at, std::int32_t flags, const UString& text, UColor colour,
                   UColor rimColour = UColor(0u));

class TextLabel : public Renderable {
 public:
  // The shadow falls this far from the text, in the text's alpha × 64 / 255.
  static constexpr float SHADOW_DROP = -4.0f;

  TextLabel(const Vector3f& position, const UString& text, FontQuad* font, UColor colour);

  // Waits out the delay (the tick in which it runs out already ages the label by its whole dt),
  // then ages the label up to its lifetime and sets the alpha of the fades, if it has any.
  void tick(double time, double dt) override;
  // The plate when it has one, then the text, with its shadow while the device's text shadows are
  // on; nothing while hidden, waiting or over.
  void render() override;

  // Squeezes the label horizontally so that its text is at most maxWidth wide.
  void fitWidth(std::int32_t maxWidth);

  // Whether the delay has run out and the lifetime not.
  bool isLiving() const { return delay <= 0.0 && age < lifetime; }

  // --- fields, in their documented order ---
  bool bDeleteWhenDone = true;
  bool bShadow = true;
  double delay = 0.0;
  double lifetime = 999999.0;
  double fadeInTime = 0.0;
  double fadeOutTime = 0.0;
  std::int32_t flags = TEXT_TOP | TEXT_HCENTRE;
  FontQuad* pFont;  // not owned
  UString text;
  double age = 0.0;  // seconds since the delay ran out
  // The plate drawn behind the text (drawTextPlate), at the text's alpha; none while 0.
  UColor plateColour{0u};
  UColor plateRimColour{0u};
};
