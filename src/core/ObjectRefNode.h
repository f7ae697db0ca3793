#pragma once
// A list node that refers to an engine object without owning it: its pointer becomes null when the
// object is destroyed, so a list of these never holds a dangling object. The node stays in its
// list with an empty target; the list's owner drops such nodes as it walks them. Not registered,
// never replicated.

#include <cstdint>

#include "core/WatchedPointer.h"
#include "core/XafBase.h"

class ObjectRefNode : public XafBase {
 public:
  explicit ObjectRefNode(XafBase* object) : target(this) {
    target.set(object);
    ++listStamp;
  }
  ~ObjectRefNode() override { ++listStamp; }

  // The node owns the pointer, not the object.
  WatchedPointerTo<XafBase> target;

  // Raised by every node made or destroyed: an index over a list of nodes is rebuilt after it.
  static inline std::uint64_t listStamp = 0;
};
