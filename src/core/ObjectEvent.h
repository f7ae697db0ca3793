#pragma once
// The record handed to the event operations of engine objects.

#include <cstdint>

#include "core/FocusInterface.h"

class XafBase;

// A watched pointer owned by the target lost its object; param is that watched pointer.
inline constexpr std::int32_t EVENT_WATCHED_POINTER_CLEARED = 0;

struct ObjectEvent {
  // EVENT_WATCHED_POINTER_CLEARED, or one of the focus manager's event codes (2 to 7).
  std::int32_t type = 0;
  // The sender; null for a cleared watched pointer.
  XafBase* source = nullptr;
  // The object the event is for.
  XafBase* target = nullptr;
  FocusInterface* manager = nullptr;
  // The cleared watched pointer for EVENT_WATCHED_POINTER_CLEARED; otherwise null.
  void* param = nullptr;
  // For focus lost: the object that receives the focus; otherwise null.
  XafBase* param2 = nullptr;
};
