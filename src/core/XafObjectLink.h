#pragma once
// An engine object's entry in the list of all objects. The head of the list is a link without
// owner (see ObjectList).

#include "core/BasicLink.h"

class XafBase;

class XafObjectLink : public BasicLink {
 public:
  explicit XafObjectLink(XafBase* owner = nullptr) : owner(owner) {}

  XafBase* owner;
};
