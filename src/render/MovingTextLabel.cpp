/*
 * Moves a label by its velocity scaled by dt each tick, so the drift per second does not depend on
 * the frame rate.
 */
#include "render/MovingTextLabel.h"

MovingTextLabel::MovingTextLabel(FontQuad* font, const Vector3f& position, const UString& text, UColor colour,
                                 const Vector3f& velocity, double lifetimeIn)
    : TextLabel(position, text, font, colour), velocity(velocity) {
  lifetime = lifetimeIn;
  fadeOutTime = FADE_OUT_TIME;
  bShadow = false;
  flags = TEXT_HCENTRE | TEXT_BASELINE;
}

void MovingTextLabel::tick(double time, double dt) {
  TextLabel::tick(time, dt);
  setPosition(position + velocity * static_cast<float>(dt));
}
