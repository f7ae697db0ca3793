#pragma once
// The state machine every engine object carries: one integer state, the time spent in it, and at
// most one pending switch with a delay. Subclasses react to a switch in onStateChange.

#include <cstdint>

class PropertyContainer;

class StateBase {
 public:
  StateBase() = default;
  virtual ~StateBase() = default;

  // Advances the clock and performs a pending switch whose delay has run out. Inline: every
  // object's tick runs it.
  virtual void tick(double /*time*/, double dt) {
    timeInState += dt;
    if (stateLeft > 0.0) {
      stateLeft -= dt;
      if (stateLeft <= 0.0) {
        state = stateGoto;
        timeInState = 0.0;
        onStateChange();
      }
    }
  }
  // Called after each switch, with state and timeInState already updated.
  virtual void onStateChange() {}
  // Appends "state", "timeInState", "stateLeft" and "stateGoto".
  virtual void addPropertiesTo(PropertyContainer* container);

  // Requests a state at once (delay 0 or below) or after the delay. A request for the state
  // requested last is ignored, also while its switch is pending.
  void setState(std::int32_t newState, double delay);
  // A new container "StateBase" holding this machine's properties.
  PropertyContainer* buildStateProperties();

  // The two integers side by side, then the two clocks: the machine takes 32 bytes and leaves no
  // hole that would push an engine object into a larger allocation.
  std::int32_t state = 0;
  // The state requested last; equals state when no switch is pending.
  std::int32_t stateGoto = 0;
  double timeInState = 0.0;
  // Time before the pending switch; 0 or below when none is pending.
  double stateLeft = 0.0;
};
