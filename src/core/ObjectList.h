#pragma once
// The list of all engine objects, in creation order. Every engine object adds its entry when it is
// constructed (while coreServices().objectList is set) and removes it when it is destroyed. The
// engine main object owns the list; tests may make their own.

#include <cstdint>

#include "core/ChildIterator.h"
#include "core/XafObjectLink.h"

class XafBase;

class ObjectList {
 public:
  ObjectList() = default;
  // Objects still listed stay alive and simply leave the list.
  ~ObjectList() = default;
  ObjectList(const ObjectList&) = delete;
  ObjectList& operator=(const ObjectList&) = delete;

  void append(XafObjectLink* link) { head.addChild(link); }
  int count() const { return head.countChildren(); }
  // The 0-based position of an object in the list; -1 when it is not listed here.
  int indexOf(const XafBase* object) const;

  // Calls visit(object) on every listed object in list order. A visited object may destroy itself,
  // never the one after it.
  template <typename Visit>
  void forEach(Visit&& visit) {
    for (ChildIterator it(&head, 0); !it.bDone; it.next()) visit(static_cast<XafObjectLink*>(it.current)->owner);
  }

  // The three notifications every object of the list receives, in list order.
  void notifyXAFmodeChange(std::int32_t oldMode, std::int32_t newMode);
  void notifyInputModeChange();
  void notifyPresentationRestored();

  XafObjectLink head;
};
