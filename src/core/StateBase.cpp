/*
 * Performs a switch without delay at once and leaves a delayed one in stateGoto and stateLeft for
 * tick to finish. The same fields are exposed as properties.
 */
#include "core/StateBase.h"

#include "core/PropertyContainer.h"
#include "core/PropertyDouble.h"
#include "core/PropertyInt.h"

void StateBase::setState(std::int32_t newState, double delay) {
  if (newState == stateGoto) return;
  stateGoto = newState;
  // Overwrites a pending switch: while waiting for 5, a request for 7 means 5 is not entered.
  stateLeft = delay;
  if (delay <= 0.0) {
    timeInState = 0.0;
    state = newState;
    onStateChange();
  }
}

void StateBase::addPropertiesTo(PropertyContainer* container) {
  container->addChild(new PropertyInt(u"state", 0, &state));
  container->addChild(new PropertyDouble(u"timeInState", PROPERTY_FLOAT16, &timeInState));
  container->addChild(new PropertyDouble(u"stateLeft", PROPERTY_SKIP_FILTER1, &stateLeft));
  container->addChild(new PropertyInt(u"stateGoto", PROPERTY_SKIP_FILTER1, &stateGoto));
}

PropertyContainer* StateBase::buildStateProperties() {
  auto* container = new PropertyContainer(u"StateBase", 0);
  // The qualified call bypasses overrides, so a subclass's own properties stay out.
  StateBase::addPropertiesTo(container);
  return container;
}
