#pragma once
// The small box a key-binding item opens: the binding's caption over a prompt, no buttons and no
// pointer. It waits for the first newly pressed input code and writes it to the caller's int,
// then closes one tick later. Being buttonless it is skippable, so the screen stack may close it
// in the capture's own tick (Escape, a fire key or button, a pointer press); the code is written
// before the stack looks, and a pointer press, which the per-code state never holds, leaves 0.

#include <cstdint>

#include "core/UString.h"
#include "frontend/ContextMessageBox.h"

class ContextKeyCapture : public ContextMessageBox {
 public:
  // Builds the box; 0 into *captured, which the caller keeps alive while the box is on the stack.
  ContextKeyCapture(std::int32_t* captured, const UString& title, const UString& text);

  // The box's tick, then the scan of the input codes 0 to 455 in increasing order.
  void tickContents(double time, double dt) override;
};
