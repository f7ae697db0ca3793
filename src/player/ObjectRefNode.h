#pragma once
// A node of the game controller's circle lists: one watched pointer to a collision circle. When
// the circle dies the node stays in its list with a null target until the controller's tick
// removes it. Each machine builds its own nodes; they are neither registered nor replicated.

#include "core/WatchedPointer.h"
#include "core/XafBase.h"

class ObjectRefNode : public XafBase {
 public:
  explicit ObjectRefNode(XafBase* referenced = nullptr) { target.set(referenced); }

  WatchedPointer target{this};
};
