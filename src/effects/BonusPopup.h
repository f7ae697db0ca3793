#pragma once
// A bonus notice on the HUD: the plate "hud:4" in the bonus's colour slides in from its side of the
// screen over half a second, with the bonus's name and its value in "fontSmall" on it. The name
// stands at the screen-edge end (past 96 units kept clear in narrow mode) and the value at the
// inner end; a name too long for the room beside its value is squeezed to fit. The HUD writes the
// anchor before each tick and removes the notice.

#include <cstdint>

#include "core/UColor.h"
#include "core/UString.h"
#include "player/BonusNotice.h"

class BonusPopup : public BonusNotice {
 public:
  // Room for name and value: from the name's start to the value's end.
  static constexpr float WIDE_ROOM = 208.0f;
  static constexpr float NARROW_ROOM = 112.0f;
  // Units kept clear at the screen-edge end in narrow mode.
  static constexpr float NARROW_MARGIN = 96.0f;
  // The name's distance from the plate's edge, and its least gap to the value.
  static constexpr float TEXT_INSET = 2.0f;
  static constexpr UColor TEXT_COLOUR{0x80ffffffu};

  // side: -1 slides in from the left, +1 from the right (the plate mirrored).
  BonusPopup(UColor colour, std::int32_t side, bool bNarrow, const UString& label, const UString& value);

  // Slides from one plate width outside the anchor to the anchor, decelerating.
  void tick(double time, double dt) override;
  // The plate, then the name and the value.
  void render() override;

  // The horizontal factor of a name measured labelWidth wide beside a value valueWidth wide:
  // 1 when it fits, less when it must be squeezed (0 when no room is left at all).
  static float labelSqueeze(float labelWidth, float valueWidth, bool bNarrow);

  std::int32_t side;
  UString label;
  UString value;
  bool bNarrow;

 private:
  // The texts' widths in "fontSmall", measured at the first draw; negative until then.
  float labelWidth = -1.0f;
  float valueWidth = -1.0f;
};
