#pragma once
// A progress bar of two skins of one texture: the background is the bar's own skin, and a fill
// cut from the fill skin grows from the fill skin's left edge with the value (0 to 1). The fill
// follows the bar's transform. The HUD's heat and progress bars are made as these.

#include <cstdint>

#include "player/HudBar.h"

class Quad;
class Texture;

class PercentageBar : public HudBar {
 public:
  // backgroundSkin below 0: no background. Starts empty.
  PercentageBar(Texture* texture, std::int32_t backgroundSkin, std::int32_t fillSkin);
  ~PercentageBar() override;

  // The value clamped to [0, 1], and the fill cut to it.
  void setValue(float v) override;
  float getValue() const override { return value; }

  // Nothing while hidden; the background, then the fill in the bar's colour.
  void render() override;
  // The bar's transform and bounds, then the fill placed by them.
  void updateXform() override;

  Texture* texture;  // not owned
  std::int32_t fillSkin;
  float value = 0.0f;
  Renderable fill;  // owns its quad; anchored at its left middle
};
