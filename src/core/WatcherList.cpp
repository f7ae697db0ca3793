/*
 * Empties itself by clearing its first pointer repeatedly, as each clearing unlinks that pointer.
 */
#include "core/WatcherList.h"

#include "core/WatchedPointer.h"

WatcherList::~WatcherList() {
  while (firstChild) static_cast<WatchedPointer*>(firstChild)->set(nullptr);
}
