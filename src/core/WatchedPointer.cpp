/*
 * Keeps the target and the membership in its watcher list in step: the old list is left before a
 * new one is joined.
 */
#include "core/WatchedPointer.h"

#include "core/CoreServices.h"
#include "core/ObjectEvent.h"
#include "core/XafBase.h"

WatchedPointer::~WatchedPointer() {
  // The owner is being destroyed with its member: it is not told.
  if (target) target->watchers.removeChild(this);
  target = nullptr;
}

void WatchedPointer::set(XafBase* object) {
  XafBase* old = target;
  if (old) old->watchers.removeChild(this);
  target = object;
  if (object) {
    object->watchers.addChild(this);
    return;
  }
  // The target is already null here, so the owner's hooks see the cleared pointer; param tells
  // which one.
  if (old && owner) {
    ObjectEvent event;
    event.type = EVENT_WATCHED_POINTER_CLEARED;
    event.target = owner;
    event.manager = coreServices().focusManager;
    event.param = this;
    XafBase::deliverEvent(&event);
  }
}
