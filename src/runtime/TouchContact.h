#pragma once
// One pointer contact: a mouse press or a touch point from the moment it is made until the turn
// after its release. Its state machine runs idle → pressed → held → released, one step per engine
// turn, and the flags of the turn's step (pressed, released, down, clicked) are what menus read.

#include <cstdint>

#include "core/Vector3f.h"
#include "core/XafBase.h"

class XafInput;

class TouchContact : public XafBase {
 public:
  enum ContactState : std::int32_t { STATE_IDLE = 0, STATE_PRESSED = 1, STATE_HELD = 2, STATE_RELEASED = 3 };
  // A press that moves the pointer further than this (client pixels) is no click.
  static constexpr float CLICK_DISTANCE = 20.0f;
  // Slower than this (screen units per second) counts as standing still.
  static constexpr float MIN_VELOCITY = 10.0f;

  // Takes the next serial; the input service feeds it and appends it to its contact list.
  explicit TouchContact(XafInput& input);
  ~TouchContact() override;

  // Maps the raw position to the screen, updates the velocity and steps the state machine.
  void tick(double time, double dt) override;
  // Sets the flags of the state entered.
  void onStateChange() override;

  std::int32_t serial;
  Vector3f pressRawPosition;     // client pixels when made
  Vector3f rawPosition;          // latest client pixels
  Vector3f previousRawPosition;  // client pixels before the latest move frame
  Vector3f pressPosition;        // screen units on entering pressed
  Vector3f position;             // screen units, recomputed by every tick
  Vector3f delta;                // change of position during the last tick
  Vector3f velocity;             // screen units per second
  double eventTime = 0.0;        // engine clock of the latest event
  double previousEventTime = 0.0;
  XafBase* userObject = nullptr;
  std::int32_t userTag = 0;
  // 0 the mouse, a touch point's id, -1 once released.
  std::int32_t touchId = -1;
  std::int32_t downFrame = -1;
  std::int32_t upFrame = -1;
  std::int32_t moveFrame = -1;
  std::uint8_t bPressed = 0;
  std::uint8_t bReleased = 0;
  std::uint8_t bDown = 0;
  std::uint8_t bClicked = 0;
  std::uint8_t bMoved = 0;

 private:
  XafInput& input;
};
