/*
 * Turns the raw pointer events stored in a contact into screen position, velocity and one state
 * step per tick. The frame numbers of the events drive the steps, and each state entered rebuilds
 * the pressed, down and released flags.
 */
#include "runtime/TouchContact.h"

#include "runtime/XafInput.h"
#include "runtime/XafInputHost.h"

TouchContact::TouchContact(XafInput& input) : serial(input.nextContactSerial++), input(input) {}

TouchContact::~TouchContact() {}

void TouchContact::tick(double time, double dt) {
  XafBase::tick(time, dt);

  const PointerMapping mapping = input.host.getPointerMapping();
  const std::int32_t frame = input.host.getFrameNumber();
  const Vector3f before = position;
  position = mapping.windowToScreen(rawPosition);
  delta = position - before;

  if (moveFrame == frame && moveFrame != downFrame && moveFrame != upFrame) {
    const double elapsed = eventTime - previousEventTime;
    if (elapsed > 0.0) {
      // Both ends go through the current mapping; 30 units in 0.02 s give 1500 units per second.
      velocity = (position - mapping.windowToScreen(previousRawPosition)) * static_cast<float>(1.0 / elapsed);
      if (velocity.length() < MIN_VELOCITY) velocity = Vector3f();
    }
  }
  // A move in frame 100 keeps its velocity through frame 110; frame 111 clears it.
  if (moveFrame + 10 < frame) velocity = Vector3f();

  const bool bUpReached = upFrame >= 0 && upFrame <= frame;
  switch (state) {
    case STATE_IDLE:
      if (downFrame >= 0 && downFrame <= frame) setState(STATE_PRESSED, 0.0);
      break;
    case STATE_PRESSED:
      // A release that has already arrived skips held, yet pressed still lasts one turn.
      setState(bUpReached ? STATE_RELEASED : STATE_HELD, 0.0);
      break;
    case STATE_HELD:
      // Latched: moving back does not make it a click again.
      if (!bMoved && pressRawPosition.distance(rawPosition) > CLICK_DISTANCE) bMoved = 1;
      if (bUpReached) setState(STATE_RELEASED, 0.0);
      break;
    case STATE_RELEASED:
      bDeleted = true;
      break;
    default:
      break;
  }
}

void TouchContact::onStateChange() {
  bPressed = bReleased = bDown = 0;
  switch (state) {
    case STATE_PRESSED:
      pressPosition = position;
      // Drops the jump from the position held before the press.
      delta = Vector3f();
      bPressed = bDown = 1;
      break;
    case STATE_HELD:
      bDown = 1;
      break;
    case STATE_RELEASED:
      bReleased = 1;
      if (!bMoved) bClicked = 1;
      break;
    default:
      break;
  }
}
