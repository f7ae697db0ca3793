#pragma once
// The watched pointers aimed at one engine object, as the children of this link.

#include "core/BasicLink.h"

class WatcherList : public BasicLink {
 public:
  WatcherList() = default;
  // Sets each watched pointer in the list to null, one after the other, until none is left.
  ~WatcherList() override;
};
