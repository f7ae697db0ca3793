#pragma once
// A ring of hazard tape ("warningStrip:0") around a circular zone of the playfield, slowly turning,
// with a short text in its middle. It fades in over half a second, shows, fades out over the last
// half second of its three and marks itself deleted; its label fades in step. SafeZoneStrip and
// DangerZoneStrip preset the text and colour. A local effect.

#include "core/UColor.h"
#include "core/UString.h"
#include "core/Vector3f.h"
#include "core/WatchedPointer.h"
#include "render/Renderable.h"
#include "render/TextLabel.h"

class SegmentedQuad;

class WarningStrip : public Renderable {
 public:
  static constexpr double FADE_TIME = 0.5;

  // The tape centred on radius around position, repeating once per 256 units of circumference in
  // quarter steps (none below a radius of about 10.2); 64 segments, 32 on the Low detail level.
  // The text in "fontSmallOutline", centred both ways, in the colour.
  WarningStrip(const Vector3f& position, float radius, UColor colour, const UString& text);

  // The label's tick, a turn of 0.125 radians per second, the ring's alpha from the timer before
  // this tick's advance; deleted in the tick in which the timer passes the lifetime.
  void tick(double time, double dt) override;
  // The ring, then the label.
  void render() override;

  // The texture repeats of a ring of that radius.
  static float textureRepeats(float radius);

  double lifetime = 3.0;
  double timer = 0.0;   // seconds shown so far
  SegmentedQuad* ring;  // the owned pSkin
  // The one child; null once it has ended (it deletes itself at the end of its lifetime).
  WatchedPointerTo<TextLabel> label{this};
};
