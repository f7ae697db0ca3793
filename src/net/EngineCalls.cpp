#include "net/EngineCalls.h"

#include "core/BasicLink.h"
#include "net/NetRole.h"

bool isAdoptableChild(const XafBase& target, const XafBase* child) {
  return child && !child->parent && target.mayAdoptFromPeer(child);
}

bool isRemovableChild(const XafBase& target, const XafBase* child) {
  return child && child->parent == &target && !child->bPinned;
}

bool hasNoPinnedChild(const XafBase& target) {
  for (const BasicLink* child = target.firstChild; child; child = child->next)
    if (static_cast<const XafBase*>(child)->bPinned) return false;
  return true;
}

bool isDestroyableObject(const XafBase& /*root*/, const XafBase* object) {
  return object && object->isValidUID() && !object->bPinned;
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
