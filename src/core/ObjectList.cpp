/*
 * Finds objects in a linked list and passes engine changes on to its objects through forEach.
 */
#include "core/ObjectList.h"

#include "core/XafBase.h"

// Counts from 0 at the first link, comparing addresses; -1 when absent. The cast requires the
// links to be XafObjectLinks.
int ObjectList::indexOf(const XafBase* object) const {
  int index = 0;
  for (const BasicLink* link = head.firstChild; link; link = link->next, ++index)
    if (static_cast<const XafObjectLink*>(link)->owner == object) return index;
  return -1;
}

void ObjectList::notifyXAFmodeChange(std::int32_t oldMode, std::int32_t newMode) {
  forEach([=](XafBase* object) { object->onXAFmodeChange(oldMode, newMode); });
}

void ObjectList::notifyInputModeChange() {
  forEach([](XafBase* object) { object->onInputModeChange(); });
}

void ObjectList::notifyPresentationRestored() {
  forEach([](XafBase* object) { object->onPresentationRestored(); });
}
