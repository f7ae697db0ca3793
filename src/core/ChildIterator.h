#pragma once
// A walk over one child list that survives the visited child marking itself deleted or leaving
// the list: the following sibling is taken before a child is handed out. The visited child must
// not delete itself, or its following sibling, directly during the walk.
//
//   for (ChildIterator it(parent, ChildIterator::DESTROY_DELETED); !it.bDone; it.next())
//     visit(it.current);

#include "core/BasicLink.h"

class ChildIterator {
 public:
  enum Flags : int {
    // Walk from the last child to the first.
    BACKWARD = 1,
    // Destroy children marked deleted as the walk passes them (after their turn, or instead of it).
    DESTROY_DELETED = 2,
  };

  // Starts the walk and moves to the first child it hands out.
  ChildIterator(BasicLink* container, int flags)
      : current(nullptr),
        flags(flags),
        container(container),
        following((flags & BACKWARD) ? container->lastChild : container->firstChild) {
    next();
  }

  // Moves to the next child that is not marked deleted, destroying marked ones with DESTROY_DELETED.
  void next() {
    if (bDone) return;
    for (;;) {
      if (current && (flags & DESTROY_DELETED) && current->bDeleted) {
        BasicLink* doomed = current;
        current = nullptr;
        doomed->destroy();
      }
      current = following;
      if (!current) {
        bDone = true;
        return;
      }
      following = (flags & BACKWARD) ? current->prev : current->next;
      if (!current->bDeleted) return;
    }
  }

  bool bDone = false;
  // The child handed out last; null once the walk has ended.
  BasicLink* current;
  int flags;
  BasicLink* container;
  BasicLink* following;
};
