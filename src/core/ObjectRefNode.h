#pragma once
// A list node that refers to an engine object without owning it: its pointer becomes null when the
// object is destroyed, so a list of these never holds a dangling object. The node stays in its
// list with an empty target; the list's owner drops such nodes as it walks them. Not registered,
// never replicated.

#include "core/WatchedPointer.h"
#include "core/XafBase.h"

class ObjectRefNode : public XafBase {
 public:
  explicit ObjectRefNode(XafBase* object) : target(this) { target.set(object); }

  // The node owns the pointer, not the object.
  WatchedPointerTo<XafBase> target;
};
