#pragma once
// A member pointer from one engine object (its owner) to another (its target). When the target is
// destroyed the pointer becomes null and the owner receives an event of type
// EVENT_WATCHED_POINTER_CLEARED. While it has a target, the watched pointer is listed in the
// target's watcher list.

#include "core/BasicLink.h"

class XafBase;

class WatchedPointer : public BasicLink {
 public:
  explicit WatchedPointer(XafBase* owner) : owner(owner) {}
  // Leaves the target's watcher list without telling the owner, which is going away with it.
  ~WatchedPointer() override;

  // Points at another object or at null. Clearing a pointer that had a target tells the owner;
  // setting it to its current target moves it to the end of the target's watcher list.
  void set(XafBase* object);
  XafBase* get() const { return target; }

  XafBase* target = nullptr;
  // The object holding this member, fixed at construction.
  XafBase* const owner;
};

// A watched pointer that hands out its target as a T.
template <typename T>
class WatchedPointerTo : public WatchedPointer {
 public:
  using WatchedPointer::WatchedPointer;

  void set(T* object) { WatchedPointer::set(object); }
  T* get() const { return static_cast<T*>(target); }
  T* operator->() const { return get(); }
  explicit operator bool() const { return target != nullptr; }
};
