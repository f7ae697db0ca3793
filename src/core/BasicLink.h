#pragma once
// The intrusive tree link under every engine object: a node with its siblings, its children and its
// parent. The tree is the ownership structure; linking and unlinking allocate nothing and take
// constant time.

#include "core/RuntimeClass.h"

class BasicLink {
  XAF_DECLARE_ROOT_CLASS(BasicLink)

 public:
  // Objects of the link family are created by name as BasicLinks.
  using RegistryRoot = BasicLink;

  BasicLink() = default;
  // Leaves the parent's child list; children still listed lose their parent but are not deleted.
  virtual ~BasicLink();
  BasicLink(const BasicLink&) = delete;
  BasicLink& operator=(const BasicLink&) = delete;

  // Deletes the link; engine objects replace it with their network-aware deletion.
  virtual void destroy();

  // Appends a child that is in no list.
  void addChild(BasicLink* child);
  // Inserts a child that is in no list right before a child of this list (as the only child of an
  // empty list).
  void insertChildBefore(BasicLink* child, BasicLink* before);
  // Unlinks a child of this list; it keeps stale sibling pointers until it is inserted again.
  void removeChild(BasicLink* child);
  // Unlinks and deletes the last child until the list is empty.
  void destroyChildren();
  int countChildren() const;

  BasicLink* prev = nullptr;
  BasicLink* next = nullptr;
  BasicLink* firstChild = nullptr;
  BasicLink* lastChild = nullptr;
  BasicLink* parent = nullptr;
  // The deletion mark: the next pass that walks past the link destroys it.
  bool bDeleted = false;
};
