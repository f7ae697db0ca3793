/*
 * Keeps each node's children in a doubly linked list whose ends the parent holds. Insertion and
 * removal must update the neighbours, or the parent's firstChild and lastChild where there is no
 * neighbour; a null parent marks a node as free to insert.
 */
#include "core/BasicLink.h"

#include "core/ErrorManager.h"

XAF_REGISTER_CLASS(BasicLink, BasicLink)

BasicLink::~BasicLink() {
  if (parent) parent->removeChild(this);
  // Clearing parent keeps a child that outlives this node from unlinking itself from a dead parent
  // in its own destructor.
  for (BasicLink* child = firstChild; child; child = child->next) child->parent = nullptr;
}

void BasicLink::destroy() { delete this; }

void BasicLink::addChild(BasicLink* child) {
  XAF_ASSERT(child->parent == nullptr);
  child->parent = this;
  child->next = nullptr;
  child->prev = lastChild;
  if (lastChild)
    lastChild->next = child;
  else
    firstChild = child;
  lastChild = child;
}

void BasicLink::insertChildBefore(BasicLink* child, BasicLink* before) {
  if (!before) {
    addChild(child);
    return;
  }
  XAF_ASSERT(child->parent == nullptr && before->parent == this);
  child->parent = this;
  child->next = before;
  child->prev = before->prev;
  if (before->prev)
    before->prev->next = child;
  else
    firstChild = child;
  before->prev = child;
}

void BasicLink::removeChild(BasicLink* child) {
  XAF_ASSERT(child->parent == this);
  if (child->prev)
    child->prev->next = child->next;
  else
    firstChild = child->next;
  if (child->next)
    child->next->prev = child->prev;
  else
    lastChild = child->prev;
  child->parent = nullptr;
}

void BasicLink::destroyChildren() {
  while (BasicLink* child = lastChild) {
    // Unlinking first clears the child's parent, so its destructor does not remove it again.
    removeChild(child);
    delete child;
  }
}

int BasicLink::countChildren() const {
  int count = 0;
  for (const BasicLink* child = firstChild; child; child = child->next) ++count;
  return count;
}
