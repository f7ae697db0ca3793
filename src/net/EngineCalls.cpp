/*
 * Supplies the predicates that decide whether a peer's call may run, and the few bodies that are
 * not methods of the target. The predicates only answer; the bodies change state, two of them
 * through the current role, which must exist by then.
 */
#include "net/EngineCalls.h"

#include "core/BasicLink.h"
#include "net/NetRole.h"
#include "net/RootObject.h"

bool isAdoptableChild(const XafBase& target, const XafBase* child) {
  return child && !child->parent && target.mayAdoptFromPeer(child);
}

bool isRemovableChild(const XafBase& target, const XafBase* child) {
  return child && child->parent == &target && !child->bPinned && !target.isWithinHeldApart();
}

bool hasDeletableChildren(const XafBase& target) {
  if (target.isWithinHeldApart()) return false;
  const NetRole* role = THEROLE;
  // Without a current role or root object this veto is skipped, and the pinned scan below decides.
  if (role && role->rootObject && !role->rootObject->mayPeerDeleteChildrenOf(target)) return false;
  for (const BasicLink* child = target.firstChild; child; child = child->next)
    if (static_cast<const XafBase*>(child)->bPinned) return false;
  return true;
}

bool isDestroyableObject(const XafBase& /*root*/, const XafBase* object) {
  if (!object || !object->isValidUID() || object->bPinned) return false;
  // The question goes to the enclosing object, so an object with none above it passes.
  const XafBase* above = object->getEnclosingObject();
  return !above || !above->isWithinHeldApart();
}

bool isStateFromPeer(const XafBase& target, std::int32_t state) { return target.mayTakeStateFromPeer(state); }

bool isStateChangeFromPeer(const XafBase& target, std::int32_t state, double /*delay*/) {
  return target.mayTakeStateFromPeer(state);
}

void syncState(XafBase& target, std::int32_t state) {
  target.state = state;
  target.timeInState = 0.0;
}

void destroyObject(XafBase& /*root*/, XafBase* object) {
  THEROLE->unregisterObject(object);
  object->bDestroying = true;
  delete object;
}

void seedSharedRandom(XafBase& /*root*/, std::uint32_t seed) { THEROLE->netRandom.seed(seed); }
