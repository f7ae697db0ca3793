#pragma once
// A text that pops up, drifts at a constant velocity and fades out over its last quarter second,
// such as a score change: no shadow, centred and standing on its baseline.

#include "render/TextLabel.h"

class MovingTextLabel : public TextLabel {
 public:
  static constexpr double FADE_OUT_TIME = 0.25;

  // velocity in units per second; the label is deleted when its lifetime is over.
  MovingTextLabel(FontQuad* font, const Vector3f& position, const UString& text, UColor colour,
                  const Vector3f& velocity, double lifetime);

  // Ages like a label, then moves by velocity × dt.
  void tick(double time, double dt) override;

  Vector3f velocity;
};
